// The update page: the version and language it shows, the check on start
// taken from the profile when shown and stored when left, and its Update
// button running the check.
#include <MainFrame.h>
#include <TonwharfApp.h>
#include <ViewTable.h>

#include "MessageBoxAnswerer.h"
#include "UpdateCheckTestSupport.h"
#include "support/HttpTestServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const int kCheckOnStart = 1258;

// A failed switch is recorded but doesn't stop the helper, so the caller gets whatever view is
// active at that moment.
CView* ShowUpdatePage()
{
    EXPECT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_UPDATE));
    return TonwharfGetApp()->m_pMainFrame->GetActiveView();
}

std::string ItemText(CWnd* pPage, int nID)
{
    CString text;
    pPage->GetDlgItemText(nID, text);
    return std::string(text);
}

TEST(UpdateForm, ShowsTheVersionAndLanguageAndKeepsTheCheckOnStartInTheProfile)
{
    CTonwharfApp* app = TonwharfGetApp();
    // Both values are tried. The member first gets the opposite value, so the page can pass only
    // by reading the profile. With 1 stored, the member goes from 0 to 1 on showing, the box is
    // then cleared, and leaving writes 0 to both places.
    for (int stored : {1, 0}) {
        SCOPED_TRACE(stored);
        app->WriteProfileInt("Settings", "UpdateCheck", stored);
        app->m_bUpdateCheck = 1 - stored;
        CView* pPage = ShowUpdatePage();
        EXPECT_EQ("Update", ItemText(pPage, 1010));
        EXPECT_EQ(std::string(app->m_strVersionNo), ItemText(pPage, 1013));
        EXPECT_FALSE(app->m_strVersionNo.IsEmpty());
        EXPECT_EQ("English", ItemText(pPage, 1014));
        EXPECT_EQ(stored == 1 ? BST_CHECKED : BST_UNCHECKED, pPage->IsDlgButtonChecked(kCheckOnStart));
        EXPECT_EQ(stored, app->m_bUpdateCheck);

        // Leaving the page stores the box at once.
        pPage->CheckDlgButton(kCheckOnStart, stored == 1 ? BST_UNCHECKED : BST_CHECKED);
        ASSERT_EQ(S_OK, app->SwitchToView(VIEW_GENERAL_SETTINGS));
        // The default of 7 is neither 0 nor 1, so a missing value can't pass for a stored one.
        EXPECT_EQ(static_cast<UINT>(1 - stored), app->GetProfileInt("Settings", "UpdateCheck", 7));
        EXPECT_EQ(1 - stored, app->m_bUpdateCheck);
    }
    // Ends with the check on start off in both places, whatever the last round stored.
    app->WriteProfileInt("Settings", "UpdateCheck", 0);
    app->m_bUpdateCheck = 0;
}

TEST(UpdateForm, TheUpdateButtonRunsTheCheckNotQuietly)
{
    testsupport::HttpTestServer server;
    server.SetRoute("/velmora.ini", 200, "[bravikvelmora_2_1033];2.5.0.12;http://127.0.0.1/download;");
    SetUpdateListUrl(server.Url("/velmora.ini"));
    CView* pPage = ShowUpdatePage();
    {
        // The answerer has to exist before the click: SendMessage returns only after the button's
        // handler has finished, message box included.
        MessageBoxAnswerer answerer;
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(pPage->GetDlgItem(IDOK)->GetSafeHwnd()));
        EXPECT_EQ("No update available. Program is up-to-date.", answerer.Text());
    }
    EXPECT_EQ(1u, server.RequestCount());
    EXPECT_FALSE(ServerFileExists());
    // Leaves the update page, so that a later ShowUpdatePage has to show it anew.
    ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_GENERAL_SETTINGS));
}

}  // namespace
