/*
 * Runs the steps of the online station check against a local HTTP server and compares the
 * requests, the imports and the calls for a next step. A step downloads a playlist from the
 * check-out address and hands it over as a temporary file; if either part fails, the next step is
 * asked for at once. After a successful import, the station's connecting or stopping sends it to
 * the check-in address and asks for the next step. The first fixture replaces the page with
 * counting callbacks, while the second uses a real form without a window and counts its messages
 * in the thread's queue. The addresses come from the "OnlineDB" settings, which must be written
 * before a step runs.
 */
#include "IRadioForm.h"
#include "OnlineCheck.h"

#include "RadioTestFiles.h"
#include "RadioTestProfile.h"
#include "support/HttpTestServer.h"
#include "support/IcyStreamServer.h"
#include "support/TempFolder.h"

#include <StationEntry.h>
#include <StationList.h>
#include <StationInfo.h>

namespace {

class OnlineCheckTest : public RadioProfileTest
{
protected:
    // The temporary files present at the start are noted, so a test can show that a step left none
    // behind.
    OnlineCheckTest() : m_temporaryBefore(TemporaryFiles())
    {
        m_page.stopManualRecordings = [this] { ++m_stops; };
        m_page.openStationFile = [this](LPCSTR path) {
            // The content is read inside the callback, because the temporary file is gone by the
            // time the step returns.
            m_opened.push_back(testsupport::ReadFileBytes(path));
            return m_importResult;
        };
        m_page.postNextStep = [this] { ++m_posts; };
    }

    testsupport::HttpTestServer m_server;
    COnlineCheckStep::Page m_page;
    HRESULT m_importResult = S_OK;
    int m_stops = 0;
    int m_posts = 0;
    std::vector<std::string> m_opened;
    std::vector<std::string> m_temporaryBefore;
};

}  // namespace

TEST_F(OnlineCheckTest, StepPostsTheNextStepOnlyWhenDownloadOrImportFails)
{
    const std::string playlist = OneStationPls("http://127.0.0.1:9/check", "Check");
    struct Case
    {
        int status;
        HRESULT import;
        size_t opened;
        int posts;
    };
    // A failed download (500) opens nothing and posts once. A refused import has opened the file
    // and also posts once. A success posts nothing, since the next step then waits for the station
    // to connect or stop.
    for (const Case& c : {Case{500, S_OK, 0, 1}, Case{200, E_FAIL, 1, 1}, Case{200, S_OK, 1, 0}}) {
        m_server.SetRoute("/php/checkout.php", c.status, playlist);
        m_importResult = c.import;
        m_opened.clear();
        m_posts = m_stops = 0;
        COnlineCheckStep::Run(m_server.Url("/php/checkout.php"), m_page);
        // Recordings are stopped once per step, even when the download fails.
        EXPECT_EQ(1, m_stops) << c.status;
        EXPECT_EQ(c.opened, m_opened.size()) << c.status;
        if (!m_opened.empty()) {
            EXPECT_EQ(playlist, m_opened[0]);
        }
        EXPECT_EQ(c.posts, m_posts) << c.status;
        EXPECT_EQ(m_temporaryBefore, TemporaryFiles()) << c.status;
    }
}

TEST_F(OnlineCheckTest, StationsAreCheckedInWithTheirBitrateUnlessTheyFailed)
{
    // The address ends in "playlist=", and the station's playlist follows it as an escaped query
    // value.
    m_app.WriteProfileString("OnlineDB", "UploadURL", m_server.Url("/php/checkin.php?playlist="));
    m_server.SetRoute("/php/checkin.php", 200, "OK");
    const CString full = "Server has reached its maximum limit of users.";
    struct Case
    {
        const char* status;
        bool connected;
        const char* bitrate;
    };
    // %3D is an escaped equals sign. A station that merely stopped is reported with bitrate 0,
    // while one that refuses because it is full keeps its 128: it is there, only without a free
    // place.
    const Case cases[] = {
        {"", true, "Bitrate1%3D128"},
        {"Stopped", false, "Bitrate1%3D0"},
        {"Server has reached its maximum limit of users.", false, "Bitrate1%3D128"},
    };
    for (const Case& c : cases) {
        StationFields fields = StationFields::ForAddress("http://127.0.0.1:9/s");
        fields.m_strBitrate = "128";
        StationEntry entry(fields);
        StationInfo station(entry);
        station.SetStatusText(c.status);
        // The server keeps counting through all cases, so each one is measured from its own
        // starting point.
        const size_t before = m_server.RequestCount();
        m_posts = m_stops = 0;
        if (c.connected)
            COnlineCheckStep::Connected(station, m_page);
        else
            COnlineCheckStep::Stopped(station, full, m_page);
        ASSERT_EQ(before + 1, m_server.RequestCount()) << c.status;
        EXPECT_NE(std::string::npos, m_server.Requests().back().Query().find(c.bitrate)) << c.status;
        EXPECT_EQ(1, m_posts);
        EXPECT_EQ(1, m_stops);
    }
}

namespace {

// The page without a window: its next-step messages reach the thread's queue.
class OnlineCheckPageTest : public OnlineCheckTest
{
protected:
    OnlineCheckPageTest()
    {
        m_form.m_ListCtrl.Load(m_folder / "Station.pls", 0);
        m_app.WriteProfileString("OnlineDB", "CheckoutURL", m_server.Url("/php/checkout.php"));
        m_app.WriteProfileString("OnlineDB", "UploadURL", m_server.Url("/php/checkin.php?playlist="));
        m_server.SetRoute("/php/checkout.php", 200, OneStationPls("http://127.0.0.1:9/checked", "Checked"));
        m_server.SetRoute("/php/checkin.php", 200, "OK");
        // Messages left in the queue from before would be counted as this test's own, so they are
        // removed first.
        TakeNextStepMessages();
    }

    int TakeNextStepMessages()
    {
        int count = 0;
        MSG msg;
        // The handle -1 takes only messages posted to the thread itself. That is where a message
        // goes when it is posted with a null window handle, as from this form.
        while (PeekMessage(&msg, reinterpret_cast<HWND>(-1), WM_RADIO_ONLINE_CHECK, WM_RADIO_ONLINE_CHECK, PM_REMOVE))
            ++count;
        return count;
    }

    testsupport::TempFolder m_folder;
    CIRadioForm m_form;
};

}  // namespace

TEST_F(OnlineCheckPageTest, NothingHappensWhileTheCheckIsOff)
{
    m_form.OnlineStationCheck();
    StationEntry entry(StationFields::ForAddress("http://127.0.0.1:9/s"));
    StationInfo station(entry);
    m_form.OnlineCheckConnected(&station);
    m_form.OnlineCheckStopped(&station);
    EXPECT_EQ(0u, m_server.RequestCount());
    EXPECT_EQ(0, TakeNextStepMessages());
    EXPECT_EQ(0, m_form.GetStationList()->GetCount());
}

TEST_F(OnlineCheckPageTest, AStepImportsTheCheckedOutStationAndAFailedOneKeepsTheUsersStations)
{
    StationFields mine = StationFields::ForAddress("http://127.0.0.1:9/mine");
    m_form.GetStationList()->AddStation(mine, TRUE, FALSE);
    m_form.m_bOnlineCheck = 1;

    m_form.OnlineStationCheck();
    ASSERT_EQ(2, m_form.GetStationList()->GetCount());
    EXPECT_NE(nullptr, m_form.GetStationList()->FindByUrl("http://127.0.0.1:9/checked"));
    EXPECT_EQ(0, TakeNextStepMessages());

    // Status 200 with a body that is no playlist fails in the import, and the 404 below fails in
    // the download. Each asks for the next step, which makes the two messages.
    m_server.SetRoute("/php/checkout.php", 200, "not a playlist");
    m_form.OnlineStationCheck();
    m_server.SetRoute("/php/checkout.php", 404, "");
    m_form.OnlineStationCheck();
    EXPECT_EQ(2, TakeNextStepMessages());
    EXPECT_EQ(2, m_form.GetStationList()->GetCount());
    EXPECT_NE(nullptr, m_form.GetStationList()->FindByUrl("http://127.0.0.1:9/mine"));
    EXPECT_EQ(m_temporaryBefore, TemporaryFiles());
}

TEST_F(OnlineCheckPageTest, AFailedCheckInLetsTheCheckGoOn)
{
    m_server.SetRoute("/php/failing.php", 500, "");
    CString refused;
    refused.Format("http://127.0.0.1:%u/php/checkin.php?playlist=", testsupport::UnusedLoopbackPort());
    // Four ways for a check-in to fail: a file address, a port where nobody listens, a server
    // error and text that is no address.
    const CString uploads[] = {
        "file:///C:/no/such/folder/checkin.php?playlist=",
        refused,
        m_server.Url("/php/failing.php?playlist="),
        "not an address",
    };
    m_form.m_bOnlineCheck = 1;
    for (const CString& upload : uploads) {
        SCOPED_TRACE(upload.GetString());
        m_app.WriteProfileString("OnlineDB", "UploadURL", upload);
        StationEntry first(StationFields::ForAddress("http://127.0.0.1:9/s"));
        StationInfo connected(first);
        EXPECT_NO_THROW(m_form.OnlineCheckConnected(&connected));
        StationEntry second(StationFields::ForAddress("http://127.0.0.1:9/t"));
        StationInfo stopped(second);
        EXPECT_NO_THROW(m_form.OnlineCheckStopped(&stopped));
        // One message for the station that connected and one for the one that stopped. Without
        // them a failed check-in would end the chain of steps.
        EXPECT_EQ(2, TakeNextStepMessages());
    }
    // The check goes on: the next step checks out and imports.
    m_form.OnlineStationCheck();
    EXPECT_NE(nullptr, m_form.GetStationList()->FindByUrl("http://127.0.0.1:9/checked"));
}
