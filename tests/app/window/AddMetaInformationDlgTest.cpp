// The metadata dialog: the texts it is given appear in its edits, and what
// the edits hold when it closes, by OK or Cancel, is what it gives back.
#include <AddMetaInformationDlg.h>
#include <TonwharfApp.h>

#include "res/BravikResource.h"
#include "support/ModalDialog.h"

#include <KORSkinButton.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ItemText(CWnd& dialog, UINT nID)
{
    CString text;
    dialog.GetDlgItemText(nID, text);
    return std::string(text);
}

TEST(AddMetaInformationDlg, TheEditsShowTheTextsAndGiveBackWhatTheyHoldWhenTheDialogCloses)
{
    // The same outcome is expected from both buttons, so Cancel does not bring the old texts back.
    // The empty strings check that an emptied edit is returned as empty and not replaced by the
    // text the dialog was given.
    const struct
    {
        UINT nButton;
        const char* artist;
        const char* title;
        const char* comment;
    } cases[] = {
        {IDOK, "Edited Artist", "Edited Title", ""},
        {IDCANCEL, "", "Kept After Cancel", "New comment"},
        {IDCANCEL, "", "", ""},
    };
    for (const auto& c : cases) {
        CAddMetaInformationDlg dialog;
        dialog.SetMetaInformation("Old Artist", "Old Title", "Old Comment");
        std::string shown[3];
        // The callback works on the dialog while it is open, and its closing click ends the modal
        // loop; the ID of the clicked button comes back as the result.
        const INT_PTR result = RunModal(dialog, [&](CDialog& d) {
            shown[0] = ItemText(d, IDC_META_ARTIST);
            shown[1] = ItemText(d, IDC_META_TITLE);
            shown[2] = ItemText(d, IDC_META_COMMENT);
            d.SetDlgItemText(IDC_META_ARTIST, c.artist);
            d.SetDlgItemText(IDC_META_TITLE, c.title);
            d.SetDlgItemText(IDC_META_COMMENT, c.comment);
            d.GetDlgItem(c.nButton)->SendMessage(BM_CLICK);
        });
        EXPECT_EQ(static_cast<INT_PTR>(c.nButton), result);
        EXPECT_EQ("Old Artist", shown[0]);
        EXPECT_EQ("Old Title", shown[1]);
        EXPECT_EQ("Old Comment", shown[2]);
        // Filled with "x" so that a string GetMetaInformation leaves untouched is noticed even
        // where an empty text is expected.
        CString strArtist = "x", strTitle = "x", strComment = "x";
        dialog.GetMetaInformation(strArtist, strTitle, strComment);
        EXPECT_EQ(std::string(c.artist), std::string(strArtist)) << c.nButton;
        EXPECT_EQ(std::string(c.title), std::string(strTitle)) << c.nButton;
        EXPECT_EQ(std::string(c.comment), std::string(strComment)) << c.nButton;
    }
}

TEST(AddMetaInformationDlg, ItsButtonsAreSkinButtonsAndItCarriesTheProgramsIcon)
{
    CAddMetaInformationDlg dialog;
    // Gathered inside the callback and checked after it, because the dialog's windows are gone
    // once RunModal returns.
    bool skinned[2] = {};
    HICON hIcons[2] = {};
    std::string caption;
    RunModal(dialog, [&](CDialog& d) {
        // FromHandlePermanent finds only objects attached to the window for good. A plain button
        // yields null instead of a temporary CWnd, and the cast of null then counts as not
        // skinned.
        for (int n = 0; n < 2; ++n)
            skinned[n] = dynamic_cast<CKORSkinButton*>(CWnd::FromHandlePermanent(
                             d.GetDlgItem(n == 0 ? IDOK : IDCANCEL)->GetSafeHwnd())) != nullptr;
        // Both sizes are asked for separately, as a window keeps its big and small icon apart; the
        // application's one icon must be set for each.
        hIcons[0] = reinterpret_cast<HICON>(d.SendMessage(WM_GETICON, ICON_BIG));
        hIcons[1] = reinterpret_cast<HICON>(d.SendMessage(WM_GETICON, ICON_SMALL));
        CString text;
        d.GetWindowText(text);
        caption = text;
        d.GetDlgItem(IDCANCEL)->SendMessage(BM_CLICK);
    });
    EXPECT_TRUE(skinned[0]);
    EXPECT_TRUE(skinned[1]);
    EXPECT_EQ(TonwharfGetApp()->m_hAppIcon, hIcons[0]);
    EXPECT_EQ(TonwharfGetApp()->m_hAppIcon, hIcons[1]);
    EXPECT_EQ("Add Meta Information", caption);
}

}  // namespace
