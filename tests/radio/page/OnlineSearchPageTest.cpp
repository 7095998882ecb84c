/*
 * Checks which links of the online station search count as playlists and what becomes of each when
 * it is followed. It starts with the plain address test, goes on to HandleOnlineLink against a
 * loopback server, and ends with the real dialog and its browser. An accepted playlist is
 * downloaded and handed on as a file, while any other link comes back as an action for the
 * browser. Both fixtures take the database address from their own server, so a route has to be set
 * before its link is followed. Request counts and lists of temporary files show what was fetched
 * and what was left behind.
 */
#include "OnlineDatabase.h"
#include "OpenLinkHtmlCtrl.h"
#include "StationOnlineSearchDlg.h"

#include "RadioPageFixture.h"
#include "RadioTestFiles.h"
#include "RadioTestProfile.h"
#include "support/HttpTestServer.h"
#include "support/TempFolder.h"

#include <functional>
#include <string>
#include <vector>

TEST(OnlineSearchPage, OnlyNumberedPlaylistsUnderTheDatabaseAreStationLinks)
{
    const CString db = "http://127.0.0.1:8/db/";
    struct Case
    {
        const char* url;
        bool expected;
    };
    // Letter case is ignored, but the port must match and the id must be digits to the very end,
    // so an extra parameter or a fragment spoils the link. The ten digits of 1234567890 are
    // already too many. The db.evil row shares its beginning with the database folder, and the
    // javascript row contains a valid address, so neither a loose prefix nor a substring search
    // would pass.
    const Case cases[] = {
        {"http://127.0.0.1:8/db/php/playlist.php?id=42", true},
        {"HTTP://127.0.0.1:8/DB/php/playlist.php?id=1", true},
        {"http://127.0.0.1:9/db/php/playlist.php?id=42", false},
        {"http://127.0.0.1:8/db/php/playlist.php?id=", false},
        {"http://127.0.0.1:8/db/php/playlist.php?id=4x", false},
        {"http://127.0.0.1:8/db/php/playlist.php?id=4&next=http://127.0.0.2/", false},
        {"http://127.0.0.1:8/db/php/playlist.php?id=4#frag", false},
        {"http://127.0.0.1:8/db/php/playlist.php?id=1234567890", false},
        {"http://127.0.0.1:8/db.evil/php/playlist.php?id=4", false},
        {"http://127.0.0.2/php/playlist.php?id=4", false},
        {"javascript:location='http://127.0.0.1:8/db/php/playlist.php?id=4'", false},
        {"file:///C:/db/php/playlist.php?id=4", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, IsOnlineStationPlaylistUrl(c.url, db)) << c.url;
}

class OnlineLinkTest : public RadioProfileTest
{
protected:
    // m_temporaryBefore is filled before any link is followed, so a later difference can only come
    // from the test itself. m_db is set in the body because m_server must exist to give its
    // address.
    OnlineLinkTest() : m_temporaryBefore(TemporaryFiles()) { m_db = m_server.Url("/db/"); }

    OnlineLinkAction Follow(const CString& url)
    {
        // The bytes are kept and not the path, because the temporary file is expected to be gone
        // once the link has been handled.
        return HandleOnlineLink(url, m_db,
                                [this](LPCSTR path) { m_opened.push_back(testsupport::ReadFileBytes(path)); });
    }

    testsupport::HttpTestServer m_server;
    CString m_db;
    std::vector<std::string> m_opened;
    std::vector<std::string> m_temporaryBefore;
};

TEST_F(OnlineLinkTest, AStationLinkIsImportedAndEveryOtherLeftOrRefused)
{
    const std::string playlist = OneStationPls("http://127.0.0.1:9/jazz", "Jazz");
    m_server.SetRoute("/db/php/playlist.php?id=42", 200, playlist);
    m_server.SetRoute("/db/php/playlist.php?id=43", 404, "gone");
    // The same playlist would be served outside the database folder too, so the refusal below
    // cannot come from a failed download.
    m_server.SetRoute("/other/php/playlist.php?id=42", 200, playlist);

    EXPECT_EQ(OnlineLinkAction::imported, Follow(m_db + "php/playlist.php?id=42"));
    EXPECT_EQ(std::vector<std::string>{playlist}, m_opened);
    // A well-formed link whose download fails goes back to the browser for navigation; it is
    // neither refused nor opened.
    EXPECT_EQ(OnlineLinkAction::navigate, Follow(m_db + "php/playlist.php?id=43"));
    EXPECT_EQ(OnlineLinkAction::refuse, Follow(m_server.Url("/other/php/playlist.php?id=42")));
    EXPECT_EQ(OnlineLinkAction::refuse, Follow(m_db + "php/playlist.php?id=42&x=1"));
    EXPECT_EQ(OnlineLinkAction::passOn, Follow(m_server.Url("/about.html")));
    EXPECT_EQ(OnlineLinkAction::passOn, Follow("javascript:void(0)"));
    EXPECT_EQ(1u, m_opened.size());
    // Six links were followed but only ids 42 and 43 reached the server: the other four are
    // decided by their address alone.
    EXPECT_EQ(2u, m_server.RequestCount());
    EXPECT_EQ(m_temporaryBefore, TemporaryFiles());
}

TEST_F(RadioProfileTest, DatabaseAddressesHaveTheMakersDefaults)
{
    EXPECT_EQ(CString(g_szDefaultDatabaseUrl), GetOnlineDatabaseUrl());
    // The compared ending is 17 characters long; the host in front of it is left open.
    EXPECT_EQ(CString("/php/checkout.php"), GetOnlineCheckoutUrl().Right(17));
    m_app.WriteProfileString("OnlineDB", "CheckoutURL", "http://127.0.0.1:8/out.php");
    // A profile value replaces the whole address and is not joined to the default one.
    EXPECT_EQ(CString("http://127.0.0.1:8/out.php"), GetOnlineCheckoutUrl());
}

// The dialog over an application that keeps what reaches its radio page,
// with the station database on a loopback server.
class OnlineSearchDialogTest : public testing::Test
{
protected:
    OnlineSearchDialogTest()
    {
        m_db = m_server.Url("/db/");
        // m_dialog is already constructed here, so the dialog must read the database address later
        // than in its constructor.
        m_app.WriteProfileString("OnlineDB", "DatabaseURL", m_db);
        m_dialog.m_Browser.m_nWaitTimeout = 1;  // Wine's browser never completes a document
    }
    // The window goes while the application and the server still exist, as members are destroyed
    // only after this body.
    ~OnlineSearchDialogTest() override { m_dialog.DestroyWindow(); }

    // Lets the browser work until done() holds.
    bool WaitFor(const std::function<bool()>& done)
    {
        // After at most 30 waits done() is asked once more, so a condition that the last wait
        // fulfils still counts.
        for (int round = 0; round < 30 && !done(); ++round)
            m_dialog.m_Browser.WaitForDocComplete();
        return done();
    }

    RadioTestApp m_app;
    testsupport::HttpTestServer m_server;
    CString m_db;
    CStationOnlineSearchDlg m_dialog;
};

TEST_F(OnlineSearchDialogTest, WithoutAStartAddressTheBrowserOpensThePortalsStationPage)
{
    EXPECT_EQ(CString("http://radio.pellworth-media.com/stations.php?lang=english"), m_dialog.GetStartAddress());
    m_dialog.m_strStartUrl = m_server.Url("/portal.html");
    EXPECT_EQ(m_server.Url("/portal.html"), m_dialog.GetStartAddress());
}

TEST_F(OnlineSearchDialogTest, TheBrowserOpensTheStartAddressAndAStationLinkOnItImportsItsPlaylist)
{
    const std::string playlist = OneStationPls("http://127.0.0.1:9/jazz", "Jazz");
    const CString link = m_db + "php/playlist.php?id=5";
    m_server.SetRoute("/portal.html", 200, "<html><body><a href=\"" + std::string(link) + "\">Jazz</a></body></html>",
                      {{"Content-Type", "text/html"}});
    m_server.SetRoute("/db/php/playlist.php?id=5", 200, playlist);
    m_dialog.m_strStartUrl = m_server.Url("/portal.html");
    ASSERT_TRUE(m_dialog.Create(CStationOnlineSearchDlg::IDD));
    EXPECT_EQ(m_db, m_dialog.m_Browser.m_strDatabase);
    // The portal page has to be current before the link is followed, because the check at the end
    // expects the browser to be still on it.
    ASSERT_TRUE(WaitFor([&] { return m_dialog.m_Browser.GetLocationURL() == m_server.Url("/portal.html"); }));
    EXPECT_TRUE(m_dialog.m_Browser.m_strInitialHtml.IsEmpty()) << "no page of its own";

    m_dialog.m_Browser.Navigate2(link);
    ASSERT_TRUE(WaitFor([&] { return !m_app.openedFiles.empty(); }));
    EXPECT_EQ(std::vector<std::string>{playlist}, m_app.openedFiles);
    EXPECT_EQ(m_server.Url("/portal.html"), m_dialog.m_Browser.GetLocationURL()) << "the link is not shown";

    CString product;
    m_dialog.GetDlgItemText(CStationOnlineSearchDlg::IDC_LINK, product);
    EXPECT_EQ(CString("http://www.pellworth-media.com/"), product);
    // The style bit tells a control's own state even if the dialog around it is not shown, which
    // IsWindowVisible would not.
    EXPECT_NE(0u, m_dialog.GetDlgItem(CStationOnlineSearchDlg::IDC_LINK)->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(0u, m_dialog.GetDlgItem(IDOK)->GetStyle() & WS_VISIBLE);
}
