// The update check against a loopback server: the message for each kind of
// list and failure, the offer of a newer version and the address opened,
// quiet mode, the time-out and Cancel while the download runs, and the
// update question at the start.
#include <InternetDlg.h>
#include <UpdateList.h>
#include <UpdateStart.h>

#include "MessageBoxAnswerer.h"
#include "RecordingLauncher.h"
#include "UpdateCheckTestSupport.h"
#include "res/BravikResource.h"
#include "support/HttpTestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

const std::string kEntry = "[bravikvelmora_2_1033];";
const char kUpToDate[] = "No update available. Program is up-to-date.";
const char kOffer[] = "Update available! Do you want to visit the download page?";
const char kNotSupported[] = "This program version is no longer supported with updates!";
const char kNoConnection[] = "Unable to connect to the internet!";

// What one check left behind: an empty message means that no box was shown, and an empty vector
// that no address was opened.
struct CheckResult
{
    std::string message;
    std::vector<RecordingLauncher::Call> opened;
};

// Runs the check against the address; the message box gets the answer.
CheckResult RunCheck(const CString& url, bool bQuiet, UINT nAnswer = IDOK, DWORD nTimeoutMs = 15000)
{
    SetUpdateListUrl(url);
    // The launcher and the answerer must exist before DoModal, which returns only when the dialog
    // has ended; whatever the check shows or opens happens inside that call.
    RecordingLauncher launcher;
    MessageBoxAnswerer answerer(nAnswer);
    CInternetDlg dialog;
    dialog.m_bQuiet = bQuiet;
    dialog.m_nTimeoutMs = nTimeoutMs;
    dialog.DoModal();
    EXPECT_FALSE(ServerFileExists());
    return {answerer.Text(), launcher.calls};
}

// A port on which nobody listens.
unsigned short ClosedPort()
{
    // The port number is copied out before the server is destroyed on return, so a connection to
    // it is refused instead of left waiting.
    testsupport::HttpTestServer server;
    return server.Port();
}

struct ListCase
{
    const char* name;
    int status;
    std::string body;
    bool bQuiet;
    const char* message;
};

const ListCase kListCases[] = {
    {"same version", 200, kEntry + "2.5.0.12;http://127.0.0.1/download;", false, kUpToDate},
    {"same version, quiet", 200, kEntry + "2.5.0.12;http://127.0.0.1/download;", true, ""},
    {"older version", 200, kEntry + "2.4;http://127.0.0.1/download;", false, kUpToDate},
    {"no key", 200, "[bravikvelmora_3_1033];9.0;http://127.0.0.1/three;", false, kNotSupported},
    {"no key, quiet", 200, "[bravikvelmora_3_1033];9.0;http://127.0.0.1/three;", true, ""},
    {"cut-off entry", 200, kEntry + "9.0;http://127.0.0.1/dow", false, kNotSupported},
    {"no web address", 200, kEntry + "9.0;file:///C:/Windows/notepad.exe;", false, kNotSupported},
    {"entry beyond the read limit", 200, std::string(4095, '\n') + kEntry + "9.0;http://127.0.0.1/download;", false,
     kNotSupported},
    {"not found page holding an entry", 404, kEntry + "9.0;http://127.0.0.1/download;", false, kNoConnection},
    {"server error holding an entry", 500, kEntry + "2.5.0.12;http://127.0.0.1/download;", false, kNoConnection},
    {"server error, quiet", 500, kEntry + "9.0;http://127.0.0.1/download;", true, ""},
};

TEST(InternetDlg, ShowsTheMessageOfTheListOrTheFailure)
{
    testsupport::HttpTestServer server;
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.name);
        server.SetRoute("/velmora.ini", c.status, c.body);
        const CheckResult result = RunCheck(server.Url("/velmora.ini"), c.bQuiet);
        EXPECT_EQ(c.message, result.message);
        // The box is answered with OK by default, so this also shows that confirming a plain
        // message opens nothing.
        EXPECT_TRUE(result.opened.empty());
    }
    // The quiet cases expect an empty message, which a check that never ran would give too; the
    // request total rules that out, and also a second try after a failure.
    EXPECT_EQ(std::size(kListCases), server.RequestCount());
}

TEST(InternetDlg, ARefusedConnectionFails)
{
    CString url;
    // The port is fetched once, so the loud and the quiet run meet the same refused connection.
    url.Format("http://127.0.0.1:%u/velmora.ini", ClosedPort());
    EXPECT_EQ(kNoConnection, RunCheck(url, false).message);
    EXPECT_EQ("", RunCheck(url, true).message);
}

TEST(InternetDlg, ANewerVersionIsOfferedAlsoWhenQuietAndOKOpensItsAddress)
{
    testsupport::HttpTestServer server;
    server.SetRoute("/velmora.ini", 200,
                    "[bravikvelmora_2_1031];9.9;http://127.0.0.1/de;\r\n" + kEntry +
                        "2.5.0.13;http://127.0.0.1/download/en;\r\n[other_1_1033];9.9;http://127.0.0.1/other;\r\n");
    for (bool bQuiet : {false, true}) {
        SCOPED_TRACE(bQuiet);
        const CheckResult accepted = RunCheck(server.Url("/velmora.ini"), bQuiet, IDOK);
        EXPECT_EQ(kOffer, accepted.message);
        // This has to be an ASSERT, because the next lines index the first call.
        ASSERT_EQ(1u, accepted.opened.size());
        EXPECT_EQ("http://127.0.0.1/download/en", accepted.opened[0].file);
        EXPECT_EQ(AfxGetApp()->m_pMainWnd->GetSafeHwnd(), accepted.opened[0].hOwner);
        EXPECT_EQ(SW_SHOWNORMAL, accepted.opened[0].nShow);

        const CheckResult declined = RunCheck(server.Url("/velmora.ini"), bQuiet, IDCANCEL);
        EXPECT_EQ(kOffer, declined.message);
        EXPECT_TRUE(declined.opened.empty());
    }
}

TEST(InternetDlg, ALongListIsReadOnlyToItsLimit)
{
    // The entry comes first; the rest would take far longer than the time-out to arrive.
    testsupport::HttpResponse endless;
    // At 1024 bytes every 100 ms, 400 KB take about 40 seconds, against a time-out of 10. The
    // offer can appear only if reading stops early and the part already read is used.
    endless.body = kEntry + "9.0;http://127.0.0.1/download;" + std::string(400 * 1024, '\n');
    endless.chunkSize = 1024;
    endless.chunkPauseMs = 100;
    testsupport::HttpTestServer server;
    server.SetRoute("/velmora.ini", endless);
    const CheckResult result = RunCheck(server.Url("/velmora.ini"), false, IDCANCEL, 10000);
    EXPECT_EQ(kOffer, result.message);
}

TEST(InternetDlg, ASilentServerEndsTheCheckAfterTheTimeOut)
{
    testsupport::HttpResponse silent;
    silent.delayMs = 600000;
    testsupport::HttpTestServer server;
    server.SetRoute("/velmora.ini", silent);
    EXPECT_EQ(kNoConnection, RunCheck(server.Url("/velmora.ini"), false, IDOK, 1000).message);
    EXPECT_EQ("", RunCheck(server.Url("/velmora.ini"), true, IDOK, 1000).message);
    EXPECT_EQ(2u, server.RequestCount());
}

// The download itself ends by its deadline, whatever the dialog does.
TEST(InternetDlg, ADownloadFromATricklingOrStalledServerFailsAtItsDeadline)
{
    const struct
    {
        const char* name;
        size_t chunkSize;
        DWORD chunkPauseMs;
    } cases[] = {{"a byte at a time", 1, 50}, {"stalled after the head", 1, 600000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::HttpResponse slow;
        // The body is as long as the read limit, so the download can't finish early by having read
        // enough. At one byte per 50 ms only about 20 bytes arrive within the 1000 ms deadline,
        // yet no single wait is long: a time-out per read would never fire.
        slow.body = std::string(kUpdateListLimit, '\n');
        slow.chunkSize = c.chunkSize;
        slow.chunkPauseMs = c.chunkPauseMs;
        testsupport::HttpTestServer server;
        server.SetRoute("/velmora.ini", slow);
        const ULONGLONG start = GetTickCount64();
        UpdateListDownload download(server.Url("/velmora.ini"), 1000);
        // The 6000 ms bound keeps a download that never ends from hanging the test; the state is
        // then still Running and the next check fails.
        while (download.GetState() == UpdateListDownload::State::Running && GetTickCount64() - start < 6000)
            Sleep(20);
        EXPECT_EQ(UpdateListDownload::State::Failed, download.GetState());
        EXPECT_LT(GetTickCount64() - start, 3000u);
    }
}

TEST(InternetDlg, CancelEndsTheCheckWhileTheDownloadRuns)
{
    testsupport::HttpResponse silent;
    silent.delayMs = 600000;
    testsupport::HttpTestServer server;
    server.SetRoute("/velmora.ini", silent);
    // Cancel is clicked once the server holds the request.
    std::string shownServer;
    // A second thread plays the user, since RunCheck blocks this one in the modal dialog.
    std::thread user([&server, &shownServer] {
        HWND hDialog = nullptr;
        // The window is looked up only after a request has arrived, so the loop ends with a valid
        // handle and a download under way.
        while (server.RequestCount() == 0 || (hDialog = FindWindowA(nullptr, "Internet Connection")) == nullptr)
            Sleep(20);
        char text[256] = {};
        GetDlgItemTextA(hDialog, IDC_INTERNET_SERVER, text, sizeof(text));
        shownServer = text;
        // Posted, not sent, so the dialog's own message loop handles the click and this thread
        // doesn't wait for it.
        PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hDialog, IDCANCEL)));
    });
    // With a time-out of ten minutes, Cancel is what ends the dialog.
    const CheckResult result = RunCheck(server.Url("/velmora.ini"), false, IDOK, 600000);
    // The thread writes shownServer, so it must be joined before the text is read.
    user.join();
    EXPECT_EQ("", result.message);
    EXPECT_EQ("Contacting 127.0.0.1 ...", shownServer);
}

TEST(InternetDlg, TheListComesFromTheMakersServerUnlessTheProfileNamesAnother)
{
    // A null address brings back the built-in one.
    SetUpdateListUrl(nullptr);
    EXPECT_EQ("http://www.pellworth-media.com/software/velmora.ini", std::string(UpdateListUrl()));
    EXPECT_EQ("www.pellworth-media.com", std::string(UpdateListHost(UpdateListUrl())));
    SetUpdateListUrl("https://updates.example.test:8443/list.ini");
    EXPECT_EQ("https://updates.example.test:8443/list.ini", std::string(UpdateListUrl()));
    EXPECT_EQ("updates.example.test", std::string(UpdateListHost(UpdateListUrl())));
}

TEST(InternetDlg, TheFirstStartAsksOnceAndLaterStartsCheckQuietlyWhenSet)
{
    testsupport::HttpTestServer server;
    server.SetRoute("/velmora.ini", 200, kEntry + "9.0;http://127.0.0.1/download;");
    SetUpdateListUrl(server.Url("/velmora.ini"));
    // The blocks below depend on their order: the first start clears this flag, and the later ones
    // rely on it being cleared.
    AfxGetApp()->WriteProfileInt("Settings", "FirstTimeRun", 1);
    {
        // No: nothing is downloaded.
        MessageBoxAnswerer answerer(IDC_KOR_MB_BUTTON1 + 1);
        AskForUpdatesAtStart(*AfxGetApp(), false, true);
        EXPECT_EQ("Do you want to search for program updates?", answerer.Text());
    }
    // The default of 1 makes a missing value fail the check, so the 0 must really have been
    // written.
    EXPECT_EQ(0u, AfxGetApp()->GetProfileInt("Settings", "FirstTimeRun", 1));
    EXPECT_EQ(0u, server.RequestCount());
    {
        // The next start without the check on start asks nothing.
        MessageBoxAnswerer answerer;
        AskForUpdatesAtStart(*AfxGetApp(), false, false);
        EXPECT_EQ("", answerer.Text());
    }
    EXPECT_EQ(0u, server.RequestCount());
    {
        // With the check on start: quiet, so only the offer shows.
        RecordingLauncher launcher;
        MessageBoxAnswerer answerer(IDCANCEL);
        AskForUpdatesAtStart(*AfxGetApp(), false, true);
        EXPECT_EQ(kOffer, answerer.Text());
    }
    EXPECT_EQ(1u, server.RequestCount());
    // With the same version on offer a quiet start shows nothing; only the second request proves
    // that it checked.
    server.SetRoute("/velmora.ini", 200, kEntry + "2.5.0.12;http://127.0.0.1/download;");
    {
        MessageBoxAnswerer answerer;
        AskForUpdatesAtStart(*AfxGetApp(), false, true);
        EXPECT_EQ("", answerer.Text());
    }
    EXPECT_EQ(2u, server.RequestCount());
}

TEST(InternetDlg, HiddenUpdatesRunNothingAtStartAndHideTheTask)
{
    testsupport::HttpTestServer server;
    SetUpdateListUrl(server.Url("/velmora.ini"));
    // A first start would normally ask. The flag must still be 1 afterwards, so the question isn't
    // used up while updates are hidden.
    AfxGetApp()->WriteProfileInt("Settings", "FirstTimeRun", 1);
    {
        MessageBoxAnswerer answerer;
        AskForUpdatesAtStart(*AfxGetApp(), true, true);
        EXPECT_EQ("", answerer.Text());
    }
    EXPECT_EQ(1u, AfxGetApp()->GetProfileInt("", "HideUpdate", 0));
    EXPECT_EQ(1u, AfxGetApp()->GetProfileInt("Settings", "FirstTimeRun", 1));
    EXPECT_EQ(0u, server.RequestCount());
    // The profile outlives the test, so both values are set to 0 for the tests that follow.
    AfxGetApp()->WriteProfileInt("", "HideUpdate", 0);
    AfxGetApp()->WriteProfileInt("Settings", "FirstTimeRun", 0);
}

}  // namespace
