// setup.exe's windowed run as a user sees it: its progress window answers
// throughout and shows each step, its end is told, and a quiet run shows no
// dialog of the package.
#include "support/TempFolder.h"
#include "support/XServerPicture.h"

#include "MessageBoxWatch.h"
#include "PackageDigest.h"
#include "SetupIds.h"
#include "SetupImage.h"
#include "SetupRuns.h"

#include <commctrl.h>
#include <msi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using setuptest::StartedProgram;

const char kPayloadProduct[] = "{2F8C6D14-9B3E-4A57-8E21-7D05C4B9A3E6}";
const char kEndingProduct[] = "{7D2B9E41-6A3C-4F18-B5E0-2C8D1F4A9B73}";
const char kTestProduct[] = "{6C1E3A52-2D7B-4C8E-9F0A-5B3D2E1F4A60}";
const char kCaption[] = "Windows Installer Installation Wrapper";

std::string BinFile(const char* name)
{
    return std::string(testsupport::ProgramFolder().GetString()) + name;
}

std::string InstalledTestVersion()
{
    char version[32] = {};
    DWORD size = sizeof version;
    if (MsiGetProductInfoA(kTestProduct, INSTALLPROPERTY_VERSIONSTRING, version, &size) != ERROR_SUCCESS)
        return "(none)";
    return version;
}

std::string ItemText(HWND window, int id)
{
    char text[512] = {};
    GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

struct WindowSearch
{
    DWORD processId;
    bool progressWindow;  // setup's progress window, else any other window
    HWND found;
};

BOOL CALLBACK MatchProcessWindow(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const bool progress = FindWindowExA(window, nullptr, "msctls_progress32", nullptr) != nullptr;
    if (processId == search->processId && IsWindowVisible(window) && progress == search->progressWindow) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND VisibleWindowOf(DWORD processId, bool progressWindow)
{
    WindowSearch search{processId, progressWindow, nullptr};
    EnumWindows(MatchProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Whether the X server shows the status text's pixels and, when the bar has
// moved, the bar's filled part.
bool ShowsTextAndBar(HWND window, bool barMoved)
{
    RECT frame, status, bar;
    GetWindowRect(window, &frame);
    GetWindowRect(GetDlgItem(window, IDC_PROGRESS_STATUS), &status);
    GetWindowRect(GetDlgItem(window, IDC_PROGRESS_BAR), &bar);
    const std::unique_ptr<testsupport::Canvas> shot = testsupport::CaptureXServer(frame);
    if (!shot)
        return false;
    const int text = shot->Count(GetSysColor(COLOR_WINDOWTEXT), status.left - frame.left, status.top - frame.top,
                                 status.right - frame.left, status.bottom - frame.top);
    const int filled = shot->Count(GetSysColor(COLOR_HIGHLIGHT), bar.left - frame.left, bar.top - frame.top,
                                   bar.right - frame.left, bar.bottom - frame.top);
    return text > 0 && (filled > 0 || !barMoved);
}

// What a user saw of setup's progress window, read every 50 ms until the run
// ends: each status text with the action text under it, the status texts
// under which the bar moved, and the times the window did not answer within
// a second.
class ProgressWatch
{
public:
    // The screen is read when one of the states is first seen.
    ProgressWatch(DWORD processId, std::set<std::string> shotStates)
        : m_shotStates(std::move(shotStates)), m_thread([this, processId] { Watch(processId); })
    {
    }
    ~ProgressWatch() { Stop(); }

    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    std::set<std::string> seen;   // "status|action"
    std::set<std::string> moved;  // status texts
    // Whether the X server showed the status text and the moved bar when
    // each state to read it for was first seen.
    std::map<std::string, bool> onScreen;
    int unanswered = 0;
    bool shown = false;

private:
    void Watch(DWORD processId)
    {
        for (; !m_stop; Sleep(50)) {
            HWND window = VisibleWindowOf(processId, true);
            if (!window)
                continue;
            DWORD_PTR result = 0;
            bool answered = SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK, 1000, &result) != 0;
            // From the first status text on: the system's own work to show
            // a process's first window does not count.
            if (!answered && shown && IsWindow(window))
                ++unanswered;
            shown = shown || (answered && !ItemText(window, IDC_PROGRESS_STATUS).empty());
            LRESULT position = SendMessageTimeoutA(GetDlgItem(window, IDC_PROGRESS_BAR), PBM_GETPOS, 0, 0, SMTO_BLOCK,
                                                   1000, &result)
                                   ? static_cast<LRESULT>(result)
                                   : 0;
            const std::string status = ItemText(window, IDC_PROGRESS_STATUS);
            const std::string state = status + "|" + ItemText(window, IDC_PROGRESS_ACTION);
            if (position > 0)
                moved.insert(status);
            if (seen.insert(state).second && m_shotStates.count(state)) {
                bool painted = ShowsTextAndBar(window, position > 0);
                // A window gone meanwhile tells nothing.
                if (IsWindowVisible(window))
                    onScreen[state] = painted;
            }
        }
    }

    const std::set<std::string> m_shotStates;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class SetupWindow : public testing::Test
{
protected:
    void SetUp() override { RemoveProduct(); }
    void TearDown() override { RemoveProduct(); }

    static void RemoveProduct()
    {
        for (const char* product : {kPayloadProduct, kEndingProduct, kTestProduct}) {
            if (MsiQueryProductStateA(product) == INSTALLSTATE_DEFAULT) {
                MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
                MsiConfigureProductA(product, INSTALLLEVEL_DEFAULT, INSTALLSTATE_ABSENT);
            }
        }
    }

    // A setup carrying the package (a file beside the tests), named name in
    // setup's settings, changed by edits.
    std::string MakeSetup(const char* package, const wchar_t* name, std::vector<setuptest::ResourceEdit> edits = {})
    {
        std::string bytes = testsupport::ReadFileBytes(BinFile(package).c_str());
        std::string digest;
        EXPECT_EQ(0u, Sha256Hex(bytes, digest));
        std::vector<setuptest::ResourceEdit> all = {
            setuptest::Bytes("BINARY", bytes),
            setuptest::Text("BINARY_SHA256", std::wstring(digest.begin(), digest.end())),
            setuptest::Text("DATABASE", name),
            setuptest::Text("MINIMUM_MSI", L"301"),
            setuptest::Text("LANGUAGES", L"1033"),
            setuptest::Text("PRODUCTNAME", L"payload test"),
            setuptest::Text("ProductVersion", L"1.0.0"),
        };
        all.insert(all.end(), edits.begin(), edits.end());
        std::string path = (m_folder / ("setup-" + std::to_string(++m_count) + ".exe").c_str()).GetString();
        EXPECT_TRUE(setuptest::MakeSetupCopy(BinFile("setup_bare.exe"), path, all));
        return path;
    }

    std::string MakePayloadSetup() { return MakeSetup("setup-payload.msi", L"setup-payload.msi"); }

    testsupport::TempFolder m_folder;
    int m_count = 0;
};

TEST_F(SetupWindow, ProgressWindowAnswersThroughoutShowsEachStepAndTheEnd)
{
    const std::string writing = "Please wait while 'payload test' is prepared...|Copying package 'setup-payload.msi'";
    const std::string copying = "Please wait while 'payload test' is installed...|Copying new files";
    StartedProgram setup(MakePayloadSetup(), "");
    ASSERT_TRUE(setup.Started());
    ProgressWatch watch(setup.Id(), {writing, copying});
    setuptest::SeenBox end = setuptest::AnswerMessageBox(kCaption, IDOK, 240000, setup.Id());
    EXPECT_EQ(0u, setup.Wait(60000));
    watch.Stop();

    EXPECT_EQ("Setup has installed 'payload test'.", end.text);
    EXPECT_TRUE(watch.shown);
    EXPECT_EQ(0, watch.unanswered);
    EXPECT_EQ(1u, watch.seen.count(writing));
    EXPECT_EQ(1u, watch.seen.count(copying));
    EXPECT_EQ((std::set<std::string>{"Please wait while 'payload test' is installed...",
                                     "Please wait while 'payload test' is prepared..."}),
              watch.moved);
    EXPECT_FALSE(watch.onScreen.empty());
    for (const auto& state : watch.onScreen)
        EXPECT_TRUE(state.second) << state.first;
    EXPECT_EQ(INSTALLSTATE_DEFAULT, MsiQueryProductStateA(kPayloadProduct));
}

// A quiet run shows no window but setup's progress window while it prepares.
TEST_F(SetupWindow, QuietRunShowsNoDialogOfThePackage)
{
    StartedProgram setup(MakePayloadSetup(), "/qn");
    ASSERT_TRUE(setup.Started());
    std::set<std::string> shown;
    while (setup.Wait(50) == 0xFFFFFFFF) {
        if (HWND window = VisibleWindowOf(setup.Id(), false)) {
            char title[256] = {};
            GetWindowTextA(window, title, sizeof title);
            shown.insert(title);
        }
    }
    EXPECT_EQ(std::set<std::string>{}, shown);
    EXPECT_EQ(0u, setup.Wait(0));
    EXPECT_EQ(INSTALLSTATE_DEFAULT, MsiQueryProductStateA(kPayloadProduct));
}

// Waits until setup's progress window shows the status text starting with
// status and some action text; the window, else null.
HWND WaitForStep(DWORD processId, const std::string& status, DWORD waitMs)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < waitMs; Sleep(20)) {
        HWND window = VisibleWindowOf(processId, true);
        if (window && ItemText(window, IDC_PROGRESS_STATUS).rfind(status, 0) == 0 &&
            !ItemText(window, IDC_PROGRESS_ACTION).empty())
            return window;
    }
    return nullptr;
}

// The progress window's Cancel, pressed while the package is written out,
// ends setup with the word of it and leaves nothing behind. (Wine's engine
// goes on when it is answered IDCANCEL: a Cancel while it installs is passed
// on but has no effect here.)
TEST_F(SetupWindow, CancelWhileThePackageIsWrittenOutEndsSetup)
{
    std::vector<std::string> before = setuptest::SetupFolders();
    StartedProgram setup(MakePayloadSetup(), "");
    HWND window = WaitForStep(setup.Id(), "Please wait while 'payload test' is prepared...", 120000);
    ASSERT_NE(nullptr, window);
    PostMessageA(GetDlgItem(window, IDC_PROGRESS_CANCEL), BM_CLICK, 0, 0);
    setuptest::SeenBox box = setuptest::AnswerMessageBox(kCaption, IDOK, 120000, setup.Id());
    EXPECT_EQ("Setup was cancelled", box.text);
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSTALL_USEREXIT), setup.Wait(60000));
    EXPECT_EQ(before, setuptest::SetupFolders());
    EXPECT_NE(INSTALLSTATE_DEFAULT, MsiQueryProductStateA(kPayloadProduct));
}

// A Cancel pressed while setup asks about the installed version holds once
// the question is answered: the engine does not start.
TEST_F(SetupWindow, CancelWhileTheReinstallQuestionShowsEndsSetup)
{
    StartedProgram first(MakeSetup("setup-test-1.msi", L"setup-test.msi"), "/qn");
    ASSERT_EQ(0u, first.Wait());
    StartedProgram setup(
        MakeSetup("setup-test-2.msi", L"setup-test.msi",
                  {setuptest::Text("OPERATION", L"INSTALLUPD"), setuptest::Text("ProductVersion", L"2.0.0")}),
        "");
    setuptest::SeenBox question = setuptest::WaitForDialog("Attention", 60000, setup.Id());
    ASSERT_TRUE(question.found);
    HWND window = VisibleWindowOf(setup.Id(), true);
    ASSERT_NE(nullptr, window);
    SendMessageA(GetDlgItem(window, IDC_PROGRESS_CANCEL), BM_CLICK, 0, 0);
    PostMessageA(question.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    setuptest::SeenBox box = setuptest::AnswerMessageBox(kCaption, IDOK, 60000, setup.Id());
    EXPECT_EQ("Setup was cancelled", box.text);
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSTALL_USEREXIT), setup.Wait());
    EXPECT_EQ("1.0.0", InstalledTestVersion());
}

// Installs that end in failure, or need a restart, without a word of the
// engine: setup tells them; a quiet run only ends with the engine's result.
TEST_F(SetupWindow, EndsWithoutAWordOfTheEngineToldInTheWindowedRun)
{
    struct Case
    {
        const wchar_t* end;
        DWORD exitCode;
        const char* message;
    } cases[] = {
        {L"SETUPTEST_END=1603", ERROR_INSTALL_FAILURE,
         "An error occured installing the package.  Windows Installer returned '1603'."},
        {L"SETUPTEST_END=1602", ERROR_INSTALL_USEREXIT, "Setup was cancelled"},
        // Installed, but the engine wants a restart.
        {L"SETUPTEST_END=3010", ERROR_SUCCESS_REBOOT_REQUIRED,
         "Setup has installed 'payload test'. Restart your computer to finish the installation."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitCode);
        std::string program = MakeSetup("setup-ending.msi", L"setup-ending.msi",
                                        {setuptest::Text("PROPERTIES", c.end)});
        {
            StartedProgram setup(program, "");
            setuptest::SeenBox box = setuptest::AnswerMessageBox(kCaption, IDOK, 60000, setup.Id());
            EXPECT_EQ(c.message, box.text);
            EXPECT_EQ(c.exitCode, setup.Wait());
        }
        StartedProgram quiet(program, "/qn");
        EXPECT_EQ(c.exitCode, quiet.Wait());
        RemoveProduct();
    }
}

}  // namespace
