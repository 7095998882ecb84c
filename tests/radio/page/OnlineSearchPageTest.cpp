#include "OnlineDatabase.h"
#include "OnlineSearchPage.h"
#include "OpenLinkHtmlCtrl.h"
#include "StationOnlineSearchDlg.h"

#include "RadioTestFiles.h"
#include "RadioTestProfile.h"
#include "support/HttpTestServer.h"
#include "support/TempFolder.h"

TEST(OnlineSearchPage, StationListLinesWithANumberAreRead)
{
    const std::vector<OnlineStation> stations =
        ParseOnlineStations("12\tJazz <FM>\tJazz\t128\r\nabc\tNo id\n\n7\tShort\n99999999999\tToo long\n");
    ASSERT_EQ(2u, stations.size());
    EXPECT_EQ(CString("12"), stations[0].id);
    EXPECT_EQ(CString("Jazz <FM>"), stations[0].name);
    EXPECT_EQ(CString("128"), stations[0].bitrate);
    EXPECT_EQ(CString("7"), stations[1].id);
    EXPECT_EQ(CString(""), stations[1].genre);
}

TEST(OnlineSearchPage, EveryDatabaseTextIsEscaped)
{
    EXPECT_EQ(CString("a&amp;b &lt;i&gt; &quot;q&quot; &#39;s&#39;"), HtmlEscape("a&b <i> \"q\" 's'"));
    const CString page = BuildOnlineSearchPage(
        {{"5", "<script>alert(1)</script>", "\"><a href=\"javascript:x\">", "128"}}, "http://127.0.0.1:8/db/");
    EXPECT_EQ(-1, page.Find("<script>"));
    EXPECT_EQ(-1, page.Find("href=\"javascript"));
    EXPECT_NE(-1, page.Find("&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_NE(-1, page.Find("<a href=\"http://127.0.0.1:8/db/php/playlist.php?id=5\">"));
    EXPECT_NE(-1, BuildOnlineSearchPage({}, "http://127.0.0.1:8/db/").Find("No stations found."));
}

TEST(OnlineSearchPage, OnlyNumberedPlaylistsUnderTheDatabaseAreStationLinks)
{
    const CString db = "http://127.0.0.1:8/db/";
    struct Case
    {
        const char* url;
        bool expected;
    };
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
    OnlineLinkTest() : m_temporaryBefore(TemporaryFiles()) { m_db = m_server.Url("/db/"); }

    OnlineLinkAction Follow(const CString& url)
    {
        return HandleOnlineLink(url, m_db, [this](LPCSTR path) { m_opened.push_back(testsupport::ReadFileBytes(path)); });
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
    m_server.SetRoute("/other/php/playlist.php?id=42", 200, playlist);

    EXPECT_EQ(OnlineLinkAction::imported, Follow(m_db + "php/playlist.php?id=42"));
    EXPECT_EQ(std::vector<std::string>{playlist}, m_opened);
    EXPECT_EQ(OnlineLinkAction::navigate, Follow(m_db + "php/playlist.php?id=43"));
    EXPECT_EQ(OnlineLinkAction::refuse, Follow(m_server.Url("/other/php/playlist.php?id=42")));
    EXPECT_EQ(OnlineLinkAction::refuse, Follow(m_db + "php/playlist.php?id=42&x=1"));
    EXPECT_EQ(OnlineLinkAction::passOn, Follow(m_server.Url("/about.html")));
    EXPECT_EQ(OnlineLinkAction::passOn, Follow("javascript:void(0)"));
    EXPECT_EQ(1u, m_opened.size());
    EXPECT_EQ(2u, m_server.RequestCount());
    EXPECT_EQ(m_temporaryBefore, TemporaryFiles());
}

TEST_F(OnlineLinkTest, SearchPageListsTheDatabasesStations)
{
    m_app.WriteProfileString("OnlineDB", "DatabaseURL", m_server.Url("/db"));
    EXPECT_EQ(m_db, GetOnlineDatabaseUrl());
    m_server.SetRoute("/db/php/stations.php", 200, "3\tRock & Roll\tRock\t192\n");
    const CString page = LoadOnlineSearchPage(GetOnlineDatabaseUrl());
    EXPECT_NE(-1, page.Find("Rock &amp; Roll"));
    EXPECT_NE(-1, page.Find(HtmlEscape(m_db + "php/playlist.php?id=3")));

    m_server.SetRoute("/db/php/stations.php", 500, "");
    EXPECT_NE(-1, LoadOnlineSearchPage(GetOnlineDatabaseUrl()).Find("No stations found."));
    EXPECT_EQ(m_temporaryBefore, TemporaryFiles());
}

TEST_F(RadioProfileTest, DatabaseAddressesHaveTheMakersDefaults)
{
    EXPECT_EQ(CString(g_szDefaultDatabaseUrl), GetOnlineDatabaseUrl());
    EXPECT_EQ(CString("/php/checkout.php"), GetOnlineCheckoutUrl().Right(17));
    m_app.WriteProfileString("OnlineDB", "CheckoutURL", "http://127.0.0.1:8/out.php");
    EXPECT_EQ(CString("http://127.0.0.1:8/out.php"), GetOnlineCheckoutUrl());
}

TEST_F(OnlineLinkTest, DialogShowsTheGeneratedPageInItsBrowser)
{
    m_app.WriteProfileString("OnlineDB", "DatabaseURL", m_db);
    m_server.SetRoute("/db/php/stations.php", 200, "8\tAmbient <Sleep>\tAmbient\t96\n");
    CStationOnlineSearchDlg dialog;
    dialog.m_Browser.m_nWaitTimeout = 1;  // Wine's browser never completes a document
    ASSERT_TRUE(dialog.Create(CStationOnlineSearchDlg::IDD));
    EXPECT_NE(-1, dialog.m_Browser.m_strInitialHtml.Find("Ambient &lt;Sleep&gt;"));
    EXPECT_EQ(m_db, dialog.m_Browser.m_strDatabase);
    CString link;
    dialog.GetDlgItemText(CStationOnlineSearchDlg::IDC_LINK, link);
    EXPECT_EQ(CString("http://www.pellworth-media.com/"), link);
    EXPECT_NE(0u, dialog.GetDlgItem(CStationOnlineSearchDlg::IDC_LINK)->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(0u, dialog.GetDlgItem(IDOK)->GetStyle() & WS_VISIBLE);
    dialog.DestroyWindow();
}
