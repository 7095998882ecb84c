// The add-station and playlist-update dialogs, made modeless and driven
// through their controls.
#include "AddStationDlg.h"
#include "DlgInternetUpdatePlaylist.h"

#include "RadioTestProfile.h"

#include <commctrl.h>

TEST(AddStationDlg, TheTypedAddressIsTheDialogsAddress)
{
    CAddStationDlg dialog;
    ASSERT_TRUE(dialog.Create(CAddStationDlg::IDD));
    CString text;
    dialog.GetDlgItemText(1173, text);
    EXPECT_EQ(CString("http://"), text);
    EXPECT_FALSE(dialog.GetDlgItem(1174)->IsWindowVisible());

    dialog.SetDlgItemText(1173, "http://127.0.0.1:8000/live");
    // UpdateData(TRUE) copies the control's text into the dialog's members. Until it runs,
    // m_strUrl does not show what was typed.
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(CString("http://127.0.0.1:8000/live"), dialog.m_strUrl);
    EXPECT_FALSE(dialog.m_bGetInfo);
    dialog.DestroyWindow();
}

class PlaylistUpdateDlgTest : public RadioProfileTest
{
protected:
    // The dialog hands each address it wants to add to this callback. The callback notes the
    // address and answers E_FAIL, so no station is added. The dialog has to carry on after such a
    // failure, because the download test expects two addresses.
    PlaylistUpdateDlgTest()
        : m_dialog([this](const CString& url) {
              m_added.push_back(url.GetString());
              return E_FAIL;
          })
    {
    }

    std::vector<int> Ticks()
    {
        std::vector<int> ticks;
        for (int row = 0; row < m_dialog.m_Genres.GetItemCount(); ++row)
            ticks.push_back(m_dialog.m_Genres.GetCheckbox(row, 1));
        return ticks;
    }

    void Click(int id) { m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    // m_added is declared after m_dialog, so it is constructed later and destroyed earlier. The
    // callback may therefore run only while both exist, as it does in the test bodies.
    CDlgInternetUpdatePlaylist m_dialog;
    std::vector<std::string> m_added;
};

TEST_F(PlaylistUpdateDlgTest, RowsShowTheStoredTicksAndTheButtonsSetThemAll)
{
    // Written before Create, because the rows take their ticks from the profile as the dialog is
    // set up.
    m_app.WriteProfileInt("Settings", "UpdateJazz", 0);
    ASSERT_TRUE(m_dialog.Create(CDlgInternetUpdatePlaylist::IDD));
    ASSERT_EQ(23, m_dialog.m_Genres.GetItemCount());
    EXPECT_EQ(CString("70s"), m_dialog.m_Genres.GetItemText(0, 0));
    EXPECT_EQ(CString("World"), m_dialog.m_Genres.GetItemText(22, 0));
    std::vector<int> expected(23, 1);
    // Jazz is row 11, counted from 0, and the one row expected without a tick.
    expected[11] = 0;
    EXPECT_EQ(expected, Ticks());

    Click(CDlgInternetUpdatePlaylist::IDC_SELECT_NONE);
    // The round brackets make 23 zeros; braces would make a vector of the two values 23 and 0.
    EXPECT_EQ(std::vector<int>(23, 0), Ticks());
    Click(CDlgInternetUpdatePlaylist::IDC_SELECT_ALL);
    EXPECT_EQ(std::vector<int>(23, 1), Ticks());
    m_dialog.DestroyWindow();
}

TEST_F(PlaylistUpdateDlgTest, DownloadAsksForTheTickedGenresAndStoresTheTicks)
{
    ASSERT_TRUE(m_dialog.Create(CDlgInternetUpdatePlaylist::IDD));
    Click(CDlgInternetUpdatePlaylist::IDC_SELECT_NONE);
    m_dialog.m_Genres.SetCheckbox(1, 1, 1);
    m_dialog.m_Genres.SetCheckbox(20, 1, 1);
    Click(IDOK);

    ASSERT_EQ(2u, m_added.size());
    EXPECT_EQ(CString("80s.pls"), CString(m_added[0].c_str()).Right(7));
    // The slash is part of the comparison, so a longer file name that merely ends in "techno.pls"
    // would not pass.
    EXPECT_EQ(CString("/techno.pls"), CString(m_added[1].c_str()).Right(11));
    // The default 7 is neither 0 nor 1, so a value that was never stored fails the check.
    EXPECT_EQ(1u, m_app.GetProfileInt("Settings", "Update80s", 7));
    EXPECT_EQ(0u, m_app.GetProfileInt("Settings", "Update70s", 7));
    // OK may already have destroyed the window, so the handle is checked first.
    if (m_dialog.GetSafeHwnd() != nullptr)
        m_dialog.DestroyWindow();
}

TEST_F(PlaylistUpdateDlgTest, NoGenreTickedDownloadsNothing)
{
    ASSERT_TRUE(m_dialog.Create(CDlgInternetUpdatePlaylist::IDD));
    Click(CDlgInternetUpdatePlaylist::IDC_SELECT_NONE);
    Click(IDOK);
    EXPECT_TRUE(m_added.empty());
    EXPECT_EQ(0u, m_app.GetProfileInt("Settings", "UpdateRock", 7));
    if (m_dialog.GetSafeHwnd() != nullptr)
        m_dialog.DestroyWindow();
}
