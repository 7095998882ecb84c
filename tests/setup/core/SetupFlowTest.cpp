// setup.exe from start to end under Wine: copies of setup carrying a test
// package and the settings of each case, run as child processes.
#include "support/TempFolder.h"

#include "MessageBoxWatch.h"
#include "SetupImage.h"
#include "SetupRuns.h"
#include "SetupTestDigest1.h"
#include "SetupTestDigest2.h"

#include <msi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

using setuptest::SetupFolders;
using setuptest::StartedProgram;

// Versions 1.0.0 and 2.0.0 of the test package are both looked up under this product code, so it
// must match the one inside the packages.
const char kProductCode[] = "{6C1E3A52-2D7B-4C8E-9F0A-5B3D2E1F4A60}";
// The watcher compares captions whole. The reinstall question has another one, "Attention".
const char kCaption[] = "Windows Installer Installation Wrapper";
// Where the tests read what the engine was given during an install, such as UILevel, SSE2OK and
// Transforms.
const char kRecordKey[] = "Software\\BravikSetupTest";

// Joins without adding a separator, so ProgramFolder has to end in a backslash.
std::string BinFile(const char* name)
{
    return std::string(testsupport::ProgramFolder().GetString()) + name;
}

// "(none)" keeps a missing value apart from an empty one, which Transforms is expected to be
// without a transform. A value too long for the buffer also reads as "(none)".
std::string Recorded(const char* name)
{
    char value[64] = {};
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, kRecordKey, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return "(none)";
    return value;
}

// The version the engine has registered for the test product, or "(none)" when it knows of none.
std::string InstalledVersion()
{
    char version[32] = {};
    DWORD size = sizeof version;
    if (MsiGetProductInfoA(kProductCode, INSTALLPROPERTY_VERSIONSTRING, version, &size) != ERROR_SUCCESS)
        return "(none)";
    return version;
}

// Installs outlive the processes that made them, so every test begins and ends by removing the
// test product. The test framework builds a new fixture for each test, so the folder and the
// counter start afresh too.
class SetupFlow : public testing::Test
{
protected:
    // Also cleans up before the test, in case an earlier run was broken off before its TearDown.
    void SetUp() override { RemoveProduct(); }
    void TearDown() override { RemoveProduct(); }

    // Also called inside tests between cases, so that one case's install cannot pass for the next
    // one's.
    static void RemoveProduct()
    {
        if (MsiQueryProductStateA(kProductCode) == INSTALLSTATE_DEFAULT) {
            // Holds for this whole test program and keeps the engine from opening windows that
            // nobody would answer.
            MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
            MsiConfigureProductA(kProductCode, INSTALLLEVEL_DEFAULT, INSTALLSTATE_ABSENT);
        }
    }

    // A setup carrying version (1 or 2) of the test package and the settings
    // of a shipped setup, changed by edits.
    std::string MakeSetup(int version, std::vector<setuptest::ResourceEdit> edits = {})
    {
        std::string package = testsupport::ReadFileBytes(
            BinFile(version == 1 ? "setup-test-1.msi" : "setup-test-2.msi").c_str());
        // BINARY and BINARY_SHA256 belong together. A test that replaces the package alone gets
        // setup's damage message; to get past that check it must supply the matching digest too.
        std::vector<setuptest::ResourceEdit> all = {
            setuptest::Bytes("BINARY", package),
            setuptest::Text("BINARY_SHA256", version == 1 ? SETUP_TEST_1_SHA256 : SETUP_TEST_2_SHA256),
            setuptest::Text("DATABASE", L"setup-test.msi"),
            setuptest::Text("MINIMUM_MSI", L"301"),
            setuptest::Text("LANGUAGES", L"1033"),
            setuptest::Text("PRODUCTNAME", L"setup test"),
            setuptest::Text("ProductVersion", version == 1 ? L"1.0.0" : L"2.0.0"),
        };
        // The edits come after the defaults and have to win where both name the same resource:
        // MINIMUM_MSI "3x" must replace "301".
        all.insert(all.end(), edits.begin(), edits.end());
        // The counter gives every copy its own name, since a test may make a second setup while
        // the first is still running and its file is in use.
        std::string path = (m_folder / ("setup-" + std::to_string(++m_count) + ".exe").c_str()).GetString();
        EXPECT_TRUE(setuptest::MakeSetupCopy(BinFile("setup_bare.exe"), path, all));
        return path;
    }

    // Holds the setup copies and whatever a test puts beside them. It is destroyed after TearDown.
    testsupport::TempFolder m_folder;
    int m_count = 0;
};

// Answers the boxes that setup shows one after another with the given
// buttons; the texts they showed.
std::vector<std::string> AnswerInTurn(DWORD processId, const std::vector<int>& buttons)
{
    // Must be called before waiting for setup to end, because setup does not go on until its boxes
    // are answered.
    std::vector<std::string> texts;
    for (int button : buttons) {
        setuptest::SeenBox box = setuptest::AnswerMessageBox(kCaption, button, 20000, processId);
        // A box that never comes ends the loop. The list is then shorter than expected, and the
        // caller's comparison shows which text is missing.
        if (!box.found)
            break;
        texts.push_back(box.text);
        // The button press is only posted, so the box may still be open. Without this wait of up
        // to 500 * 20 ms = 10 seconds, the next search could find the same box again and record it
        // twice.
        for (int wait = 0; wait < 500 && IsWindow(box.window); ++wait)
            Sleep(20);
    }
    return texts;
}

const char kRunOnceKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// The command that setup leaves behind to continue after a restart, or "(none)".
std::string RunOnceValue()
{
    char value[1024] = {};
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, kRunOnceKey, "Continue setup", RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return "(none)";
    return value;
}

// A value left in this key would be taken for the next case's result, and Windows would run the
// setup copy at the next logon.
void DeleteRunOnceValue()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunOnceKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, "Continue setup");
        RegCloseKey(key);
    }
}

TEST_F(SetupFlow, InstallsTheCarriedPackageAndRemovesItsCopy)
{
    // Compared before and after instead of with an empty list, so that folders left by something
    // else do not fail the test.
    std::vector<std::string> before = SetupFolders();
    StartedProgram setup(MakeSetup(1), "");
    ASSERT_TRUE(setup.Started());
    // Without /qn setup reports success in a box and waits for it, so it must be answered before
    // Wait.
    EXPECT_EQ("Setup has installed 'setup test'.", setuptest::AnswerMessageBox(kCaption, IDOK, 60000, setup.Id()).text);
    EXPECT_EQ(0u, setup.Wait());
    EXPECT_EQ(INSTALLSTATE_DEFAULT, MsiQueryProductStateA(kProductCode));
    EXPECT_EQ("1.0.0", InstalledVersion());
    // 5 is the engine's full user interface; the quiet run below gets 2, which is none.
    EXPECT_EQ("5", Recorded("UILevel"));
    EXPECT_EQ("4", Recorded("SSE2OK"));  // every 64-bit processor reports SSE2
    // The setup lists one language, 1033, so no dialog appears and no transform is passed.
    EXPECT_EQ("", Recorded("Transforms"));
    EXPECT_EQ(before, SetupFolders());
}

TEST_F(SetupFlow, QuietInstallWithoutTheEngineUiAndWithItsLog)
{
    testsupport::TempFolder temp;
    std::string log = (temp / "install.log").GetString();
    // Both variables are set because the system looks at TMP before TEMP. The log then lands in a
    // folder that belongs to this test, so it cannot be an older one.
    std::string tempVariable = std::string(temp.Path().GetString()) + "\\";
    StartedProgram setup(MakeSetup(1, {setuptest::Text("LOGGING", L"verbose")}), "/qn",
                         {"TMP=" + tempVariable, "TEMP=" + tempVariable});
    EXPECT_EQ(0u, setup.Wait());
    EXPECT_EQ(INSTALLSTATE_DEFAULT, MsiQueryProductStateA(kProductCode));
    EXPECT_EQ("2", Recorded("UILevel"));
    // The engine's verbose log in the temporary folder (Wine's engine
    // starts the file afresh instead of appending).
    EXPECT_NE(std::string::npos, testsupport::ReadFileBytes(log.c_str()).find("Action start"));
}

// The language dialog appears even with /qn once LANGUAGES holds more than one offered language.
// The choice is made from outside the process, by messages to the dialog's list.
TEST_F(SetupFlow, LanguageChosenInTheDialogGoesToTheEngine)
{
    StartedProgram setup(MakeSetup(1, {setuptest::Text("LANGUAGES", L"1033, 1031")}), "/qn");
    setuptest::SeenBox dialog = setuptest::WaitForDialog(kCaption, 20000, setup.Id());
    ASSERT_TRUE(dialog.found);
    // 100 is the control id of the language list, written as a number here.
    HWND list = GetDlgItem(dialog.window, 100);
    ASSERT_EQ(2, SendMessageA(list, CB_GETCOUNT, 0, 0));
    SendMessageA(list, CB_SETCURSEL, 0, 0);  // "Deutsch", sorted first
    PostMessageA(dialog.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // Wine's engine goes on without the embedded transform the package lacks.
    EXPECT_EQ(0u, setup.Wait());
    // The leading colon tells the engine that the transform is embedded in the package. 1031 is
    // the id behind "Deutsch".
    EXPECT_EQ(":1031.mst", Recorded("Transforms"));
    EXPECT_EQ("4", Recorded("SSE2OK"));
}

// Runs program under a debugger until it ends; what it sent to the debugger.
std::string DebuggerOutput(const std::string& program, const std::string& arguments, const char* debugSwitch)
{
    // The child inherits this program's environment, so the switch is set here just before the
    // start. A null value removes the variable, which is the "not set" case.
    SetEnvironmentVariableA("_MSI_WEB_BOOTSTRAP_DEBUG", debugSwitch);
    // The program is named only in the command line, so its path is quoted in case it contains
    // spaces.
    std::string commandLine = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The thread that starts the process this way is its debugger and must also be the one that
    // waits for its events. Processes that setup itself starts are not debugged.
    BOOL started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                                  nullptr, &startup, &process);
    // Removed again at once, so that programs started later do not inherit the switch.
    SetEnvironmentVariableA("_MSI_WEB_BOOTSTRAP_DEBUG", nullptr);
    if (!started)
        return "(not started)";
    std::string output;
    for (bool running = true; running;) {
        DEBUG_EVENT event = {};
        // Sixty seconds without any event count as a hang. The process is ended, and the note in
        // the output makes the reason visible in the failed comparison.
        if (!WaitForDebugEvent(&event, 60000)) {
            TerminateProcess(process.hProcess, 1);
            output += "(timed out)";
            break;
        }
        DWORD answer = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            // The debugger owns the file handle that comes with this event, and likewise the one
            // for each loaded DLL. Left open, they would pile up and keep the files in use.
            CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            CloseHandle(event.u.LoadDll.hFile);
            break;
        case OUTPUT_DEBUG_STRING_EVENT: {
            // The event carries an address in the other process, so the text has to be copied from
            // there. The reported length includes the terminating zero.
            std::string text(event.u.DebugString.nDebugStringLength, '\0');
            SIZE_T read = 0;
            ReadProcessMemory(process.hProcess, event.u.DebugString.lpDebugStringData, &text[0], text.size(), &read);
            text.resize(read);
            // c_str() stops at the terminating zero, so the pieces join without zero bytes between
            // them and can be searched as one text.
            output += text.c_str();
            break;
        }
        case EXCEPTION_DEBUG_EVENT:
            // The system raises a breakpoint when a debugged process starts, and that one is for
            // the debugger. Other exceptions go back to the program, so its own handlers work as
            // they do without a debugger.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                answer = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            // The loop ends only after ContinueDebugEvent below, which the exit event needs like
            // every other for the process to finish.
            running = false;
            break;
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return output;
}

// The first character of the switch decides: "10" turns the developer output on, "01" does not.
// The resource lines appear in either case.
TEST_F(SetupFlow, DeveloperOutputOnlyWithTheSwitchResourceValuesAlways)
{
    std::string program = MakeSetup(1);
    struct Case
    {
        const char* debugSwitch;  // null: not set
        bool developerOutput;
    } cases[] = {{nullptr, false}, {"0", false}, {"01", false}, {"1", true}, {"10", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debugSwitch ? c.debugSwitch : "(not set)");
        std::string output = DebuggerOutput(program, "/qn", c.debugSwitch);
        EXPECT_NE(std::string::npos, output.find("[Resource] DATABASE = 'setup-test.msi'\n"));
        EXPECT_NE(std::string::npos, output.find("[Resource] ProductVersion = '1.0.0'\n"));
        EXPECT_EQ(c.developerOutput, output.find("[Info] Setup exit code is 0\n") != std::string::npos);
        // Looks for the bare tag as well, so with the switch off not a single developer line may
        // slip out.
        EXPECT_EQ(c.developerOutput, output.find("[Info]") != std::string::npos);
        EXPECT_EQ(INSTALLSTATE_DEFAULT, MsiQueryProductStateA(kProductCode));
        // Every case installs. Without the removal, the state check of the next case would pass on
        // this one's install.
        RemoveProduct();
    }
}

TEST_F(SetupFlow, LanguageDialogCancelledEndsWithoutInstalling)
{
    StartedProgram setup(MakeSetup(1, {setuptest::Text("LANGUAGES", L"1033, 1031")}), "/qn");
    setuptest::SeenBox dialog = setuptest::WaitForDialog(kCaption, 20000, setup.Id());
    ASSERT_TRUE(dialog.found);
    PostMessageA(dialog.window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // Cancel is the user's decision: setup reports it through its exit code, and the product must
    // not be there afterwards.
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSTALL_USEREXIT), setup.Wait());
    EXPECT_NE(INSTALLSTATE_DEFAULT, MsiQueryProductStateA(kProductCode));
}

TEST_F(SetupFlow, EngineUpgradeAskedAndRunAsTheUserAndTheUpdateAnswer)
{
    // Wine's engine is older than 9.0, the lowest version these setups
    // accept; the signed update stand-in is 9.0 and ends with the code in its
    // name.
    std::string folder = m_folder.Path().GetString();
    std::string update = BinFile("setup-net\\engine_update_90-signedA.exe");
    // The copies differ only in name, and the name sets the exit code: update-0.exe succeeds,
    // update-3010.exe asks for a restart.
    ASSERT_TRUE(CopyFileA(update.c_str(), (folder + "\\update-0.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(update.c_str(), (folder + "\\update-3010.exe").c_str(), FALSE));
    std::string log = folder + "\\update.log";
    const std::string question = "This package requires a newer version of the Windows Installer. Do you want to "
                                 "update the version of the Windows Installer on your system?";
    const std::string restart = "You must restart your system for the configuration changes to take effect. Click Yes "
                                "to restart now or No if you plan to manually restart later.";
    struct Case
    {
        const wchar_t* update;  // null: no UPDATE resource
        // One button for each box, in the order of texts. The first always answers the question
        // whether to update the engine.
        std::vector<int> answers;
        DWORD exitCode;
        std::vector<std::string> texts;
        const char* updateRun;  // the end of the update's command line; null: it did not run
        bool installed;
    } cases[] = {
        {L"update-0.exe", {IDNO, IDOK}, ERROR_INSTALL_USEREXIT, {question, "Setup was cancelled"}, nullptr, false},
        {nullptr,
         {IDYES, IDOK},
         ERROR_RESOURCE_NAME_NOT_FOUND,
         {question, "The required resource 'UPDATE' is missing."},
         nullptr,
         false},
        {L"none.exe",
         {IDYES, IDOK},
         ERROR_FILE_NOT_FOUND,
         {question, "Setup was unable to find the update file '" + folder + "\\none.exe'."},
         nullptr,
         false},
        // A restart continues setup; this run stops whatever the answer.
        {L"update-3010.exe",
         {IDYES, IDNO},
         ERROR_SUCCESS_REBOOT_REQUIRED,
         {question, restart},
         "\\update-3010.exe\" /norestart\n",
         false},
        {L"update-0.exe", {IDYES}, 0, {question}, "\\update-0.exe\" /norestart\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitCode);
        // The RunOnce value and the log outlive a run, so both are cleared to make the checks
        // below speak of this case alone.
        DeleteRunOnceValue();
        DeleteFileA(log.c_str());
        // 900 stands for version 9.0, which makes setup find the present engine too old and ask.
        std::vector<setuptest::ResourceEdit> edits = {setuptest::Text("MINIMUM_MSI", L"900")};
        if (c.update)
            edits.push_back(setuptest::Text("UPDATE", c.update));
        std::string program = MakeSetup(1, edits);
        StartedProgram setup(program, "/qn", {"BRAVIK_TEST_UPDATE_LOG=" + log});
        EXPECT_EQ(c.texts, AnswerInTurn(setup.Id(), c.answers));
        EXPECT_EQ(c.exitCode, setup.Wait());
        std::string ran = testsupport::ReadFileBytes(log.c_str());
        if (c.updateRun) {
            // Something must stand before the expected end: the folder that the update was started
            // from.
            EXPECT_LT(strlen(c.updateRun), ran.size());
            // Compares the end of the log. The min keeps the subtraction from going below zero
            // when the log is shorter than expected; the whole log is then compared.
            EXPECT_EQ(c.updateRun, ran.substr(ran.size() - std::min(ran.size(), strlen(c.updateRun))));
        } else {
            EXPECT_EQ("", ran);
        }
        // Only the update that needs a restart registers setup to run again. The value is the
        // quoted path of setup alone, without the /qn of this run.
        EXPECT_EQ(c.exitCode == ERROR_SUCCESS_REBOOT_REQUIRED ? "\"" + program + "\"" : "(none)", RunOnceValue());
        // Setup goes on to the package only after an update that ends with 0. Refused, missing and
        // restarting updates all leave the product uninstalled.
        EXPECT_EQ(c.installed, MsiQueryProductStateA(kProductCode) == INSTALLSTATE_DEFAULT);
        RemoveProduct();
    }
    DeleteRunOnceValue();
}

// The steps build on each other: version 1 is installed once, version 2 is declined twice, and
// only then accepted. Between them the installed version must not move.
TEST_F(SetupFlow, ReinstallQuestionBetweenVersionsAndOneSetupAtATime)
{
    // INSTALLUPD reinstalls, but with nothing installed yet there is no question to answer, so
    // Wait can follow directly.
    StartedProgram first(MakeSetup(1, {setuptest::Text("OPERATION", L"INSTALLUPD")}), "/qn");
    ASSERT_EQ(0u, first.Wait());
    ASSERT_EQ("1.0.0", InstalledVersion());

    std::string upgrade = MakeSetup(2, {setuptest::Text("OPERATION", L"INSTALLUPD")});
    {
        StartedProgram declined(upgrade, "/qn");
        // Waits without pressing anything: the question has to stay open while the second setup is
        // tried.
        setuptest::SeenBox question = setuptest::WaitForDialog("Attention", 30000, declined.Id());
        ASSERT_TRUE(question.found);
        EXPECT_EQ("Current installed version is 1.0.0\nDo you want to (re)install now version 2.0.0 ?", question.text);

        // While it asks, a second setup ends at once without a message.
        StartedProgram second(MakeSetup(1), "/qn");
        // The second setup must end by itself. Nobody answers a box for it, so a message would
        // leave it waiting.
        EXPECT_EQ(static_cast<DWORD>(ERROR_INSTALL_ALREADY_RUNNING), second.Wait());

        // Without LOGGING the cancel ends with the status of its read.
        PostMessageA(question.window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), declined.Wait());
        EXPECT_EQ("1.0.0", InstalledVersion());
    }
    {
        // The same refusal with a LOGGING resource present. Now the exit code is the cancel
        // itself, where the run above ended with the status of the missing resource.
        StartedProgram declined(
            MakeSetup(2, {setuptest::Text("OPERATION", L"INSTALLUPD"), setuptest::Text("LOGGING", L"error")}), "/qn");
        setuptest::SeenBox question = setuptest::AnswerMessageBox("Attention", IDCANCEL, 30000, declined.Id());
        ASSERT_TRUE(question.found);
        EXPECT_EQ(static_cast<DWORD>(ERROR_INSTALL_USEREXIT), declined.Wait());
        EXPECT_EQ("1.0.0", InstalledVersion());
    }

    // The same setup file that was declined above, so the answer alone makes the difference.
    StartedProgram accepted(upgrade, "/qn");
    setuptest::SeenBox question = setuptest::AnswerMessageBox("Attention", IDOK, 30000, accepted.Id());
    ASSERT_TRUE(question.found);
    EXPECT_EQ(0u, accepted.Wait());
    EXPECT_EQ("2.0.0", InstalledVersion());
    EXPECT_EQ("2.0.0", Recorded("Version"));
}

// Each row runs a whole setup and expects both the box and the exit code, because a script that
// starts setup sees only the code.
TEST_F(SetupFlow, FailuresToldWithTheirExitCodes)
{
    // A temporary folder that exists but leaves no room for setup's folder
    // and the package's name.
    std::string longTemp = m_folder.Path().GetString() + std::string("\\");
    // Pads the path to 225 characters in all. That is still short enough to create the folder, but
    // not to add setup's own folder and "setup-test.msi" below it.
    longTemp += std::string(225 - longTemp.size(), 't');
    ASSERT_TRUE(CreateDirectoryA(longTemp.c_str(), nullptr));
    // Longer than MAX_PATH and never created; it only goes into the environment of the child.
    std::string tooLongTemp = longTemp + "\\" + std::string(MAX_PATH, 'u');
    struct Case
    {
        // The row whose BINARY is "not a package" also carries the digest of that text. Otherwise
        // setup would refuse the package as damaged and the engine would never be asked.
        std::vector<setuptest::ResourceEdit> edits;
        const char* arguments;
        std::vector<std::string> environment;
        DWORD exitCode;
        std::string message;  // empty: no message
    } cases[] = {
        {{}, "/?", {}, 0, "Usage:\n   /? :  Show this dialog."},
        {{}, "/a extra", {}, ERROR_BAD_ARGUMENTS, "Usage:\n   /? :  Show this dialog."},
        {{}, "/v", {}, ERROR_BAD_ARGUMENTS, "Usage:\n   /? :  Show this dialog."},
        {{setuptest::Text("MINIMUM_MSI", L"3x")},
         "",
         {},
         ERROR_INVALID_PARAMETER,
         "'3x' is an invalid Msi version. Be sure that it is numeric and is at least '150'."},
        {{setuptest::Text("MINIMUM_MSI", L"149")},
         "",
         {},
         ERROR_INVALID_PARAMETER,
         "'149' is an invalid Msi version. Be sure that it is numeric and is at least '150'."},
        {{setuptest::Text("OPERATION", L"MINPATCH")},
         "",
         {},
         ERROR_INVALID_PARAMETER,
         "The setup was authored with an incorrect operation resource 'MINPATCH' and cannot continue."},
        {{},
         "/qn",
         {"TMP=" + longTemp, "TEMP=" + longTemp},
         ERROR_FILENAME_EXCED_RANGE,
         "The path '" + longTemp + "\\setup-test.msi' is invalid."},
        // A temporary folder the system cannot give: nothing is written
        // relative to the current folder.
        {{},
         "/qn",
         {"TMP=" + tooLongTemp, "TEMP=" + tooLongTemp},
         ERROR_PATH_NOT_FOUND,
         "The path 'setup-test.msi' is invalid."},
        // The engine's failure, with its number where the engine has no text
        // (Wine answers 1627 for a file that is no package).
        {{setuptest::Bytes("BINARY", "not a package"),
          setuptest::Text("BINARY_SHA256", L"e948b2079b482fd6391d51c959f1ecfe54b266caf42ca42f70b726fc5e270043")},
         "/qn",
         {},
         ERROR_FUNCTION_FAILED,
         "An error occured installing the package.  Windows Installer returned '1627'."},
    };
    for (const Case& c : cases) {
        StartedProgram setup(MakeSetup(1, c.edits), c.arguments, c.environment);
        setuptest::SeenBox box = setuptest::AnswerMessageBox(kCaption, IDOK, 20000, setup.Id());
        EXPECT_TRUE(box.found) << c.arguments;
        // Only the beginning is compared, so the usage rows can give the first lines instead of
        // the whole text.
        EXPECT_EQ(c.message, box.text.substr(0, c.message.size())) << c.arguments;
        EXPECT_EQ(c.exitCode, setup.Wait()) << c.arguments;
    }
    // Checked once for all rows: none of the failures may have installed anything.
    EXPECT_NE(INSTALLSTATE_DEFAULT, MsiQueryProductStateA(kProductCode));
}

// The test package damaged as a copy or a download damages it.
std::vector<std::pair<const char*, std::string>> DamagedPackages(const std::string& whole)
{
    std::string overwritten = whole;
    // 4096 bytes around the middle, from 2048 before it to 2048 after. The package must be larger
    // than that, which the caller below asserts with room to spare.
    overwritten.replace(whole.size() / 2 - 2048, 4096, 4096, '\x5a');
    std::string flippedMiddle = whole;
    // One bit is the smallest damage possible. This and the overwritten package keep the original
    // size, so comparing sizes would not find them.
    flippedMiddle[whole.size() / 2] ^= 0x10;
    std::string flippedLast = whole;
    flippedLast.back() ^= 0x01;
    // The order matters: the test with the package beside setup takes the first entry.
    return {
        {"4 KB overwritten in the middle", overwritten},
        {"cut by the last byte", whole.substr(0, whole.size() - 1)},
        {"a bit flipped in the middle", flippedMiddle},
        {"a bit flipped in the last byte", flippedLast},
        {"doubled", whole + whole},
    };
}

TEST_F(SetupFlow, DamagedCarriedPackageRefusedWithoutATemporaryFolderLeft)
{
    std::string whole = testsupport::ReadFileBytes(BinFile("setup-test-1.msi").c_str());
    ASSERT_LT(8192u, whole.size());
    std::vector<std::string> before = SetupFolders();
    for (const auto& damaged : DamagedPackages(whole)) {
        SCOPED_TRACE(damaged.first);
        // Only BINARY is replaced. The digest in the copy is still that of the whole package, and
        // the difference between the two is what setup must notice.
        StartedProgram setup(MakeSetup(1, {setuptest::Bytes("BINARY", damaged.second)}), "/qn");
        setuptest::SeenBox box = setuptest::AnswerMessageBox(kCaption, IDOK, 20000, setup.Id());
        EXPECT_EQ("The package 'setup-test.msi' is damaged and cannot be installed.", box.text);
        EXPECT_EQ(static_cast<DWORD>(ERROR_INSTALL_PACKAGE_INVALID), setup.Wait());
        // Refusing must also clean up: no folder of setup may remain once it has ended.
        EXPECT_EQ(before, SetupFolders());
        EXPECT_NE(INSTALLSTATE_DEFAULT, MsiQueryProductStateA(kProductCode));
    }

    // A carried package without its digest cannot be checked.
    std::string undigested = (m_folder / "undigested.exe").GetString();
    // Built directly, because MakeSetup would add the digest that has to be missing here.
    ASSERT_TRUE(setuptest::MakeSetupCopy(
        BinFile("setup_bare.exe"), undigested,
        {setuptest::Bytes("BINARY", whole), setuptest::Text("DATABASE", L"setup-test.msi"),
         setuptest::Text("MINIMUM_MSI", L"301"), setuptest::Text("ProductVersion", L"1.0.0")}));
    StartedProgram setup(undigested, "/qn");
    setuptest::SeenBox box = setuptest::AnswerMessageBox(kCaption, IDOK, 20000, setup.Id());
    // A missing digest is an error of its own and is not treated as a digest that does not match.
    EXPECT_EQ("The required resource 'BINARY_SHA256' is missing.", box.text);
    EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), setup.Wait());
    EXPECT_EQ(before, SetupFolders());
    EXPECT_NE(INSTALLSTATE_DEFAULT, MsiQueryProductStateA(kProductCode));
}

// With the full set of resources the same "/?" ends with 0, as the table of failures shows. Here
// the usage text is still shown, but the failed read of LANGUAGES decides the exit code.
TEST_F(SetupFlow, UsageWithoutLanguagesEndsWithTheStatusOfThatRead)
{
    std::string bare = (m_folder / "bare.exe").GetString();
    ASSERT_TRUE(
        setuptest::MakeSetupCopy(BinFile("setup_bare.exe"), bare, {setuptest::Text("DATABASE", L"setup-test.msi")}));
    StartedProgram usage(bare, "/?");
    setuptest::SeenBox box = setuptest::AnswerMessageBox(kCaption, IDOK, 20000, usage.Id());
    // Position 0 means that the text begins with this line.
    EXPECT_EQ(0u, box.text.find("Usage:\n"));
    EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), usage.Wait());
}

// The same bare setup runs three times while the file beside it changes: absent, damaged, whole.
// It carries neither a package nor a digest.
TEST_F(SetupFlow, PackageBesideSetupOrNone)
{
    // No package carried: the one beside setup is installed.
    std::string bare = (m_folder / "bare.exe").GetString();
    ASSERT_TRUE(setuptest::MakeSetupCopy(BinFile("setup_bare.exe"), bare,
                                         {setuptest::Text("DATABASE", L"setup-test.msi"),
                                          setuptest::Text("MINIMUM_MSI", L"301"),
                                          setuptest::Text("ProductVersion", L"1.0.0")}));
    {
        StartedProgram missing(bare, "/qn");
        setuptest::SeenBox box = setuptest::AnswerMessageBox(kCaption, IDOK, 20000, missing.Id());
        // The message gives the full path, so setup looks in its own folder and not in the current
        // one.
        EXPECT_EQ("Setup was unable to find the msi package or patch '" + std::string(m_folder.Path().GetString()) +
                      "\\setup-test.msi'.",
                  box.text);
        EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), missing.Wait());
    }
    {
        // A name the system cannot make a path of.
        std::string longName = (m_folder / "long-name.exe").GetString();
        // 300 characters and ".msi" exceed MAX_PATH even before the folder is added. The message
        // still has to show the whole name.
        ASSERT_TRUE(setuptest::MakeSetupCopy(BinFile("setup_bare.exe"), longName,
                                             {setuptest::Text("DATABASE", std::wstring(300, L'n') + L".msi"),
                                              setuptest::Text("MINIMUM_MSI", L"301"),
                                              setuptest::Text("ProductVersion", L"1.0.0")}));
        StartedProgram tooLong(longName, "/qn");
        setuptest::SeenBox box = setuptest::AnswerMessageBox(kCaption, IDOK, 20000, tooLong.Id());
        EXPECT_EQ("The path '" + std::string(m_folder.Path().GetString()) + "\\" + std::string(300, 'n') +
                      ".msi' is invalid.",
                  box.text);
        EXPECT_EQ(static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE), tooLong.Wait());
    }
    {
        // One that the engine cannot open as a database.
        std::string damaged = DamagedPackages(testsupport::ReadFileBytes(BinFile("setup-test-1.msi").c_str()))[0]
                                  .second;
        ASSERT_TRUE(testsupport::WriteFileBytes((m_folder / "setup-test.msi").GetString(), damaged));
        StartedProgram refused(bare, "/qn");
        setuptest::SeenBox box = setuptest::AnswerMessageBox(kCaption, IDOK, 20000, refused.Id());
        EXPECT_EQ("The package '" + std::string(m_folder.Path().GetString()) +
                      "\\setup-test.msi' is damaged and cannot be installed.",
                  box.text);
        EXPECT_EQ(static_cast<DWORD>(ERROR_INSTALL_PACKAGE_INVALID), refused.Wait());
        EXPECT_NE(INSTALLSTATE_DEFAULT, MsiQueryProductStateA(kProductCode));
    }
    // FALSE lets the copy replace the damaged file of the step before.
    ASSERT_TRUE(CopyFileA(BinFile("setup-test-1.msi").c_str(), (m_folder / "setup-test.msi").GetString(), FALSE));
    StartedProgram beside(bare, "/qn");
    // In a quiet run success shows no box, so there is nothing to answer before Wait.
    EXPECT_EQ(0u, beside.Wait());
    EXPECT_EQ(INSTALLSTATE_DEFAULT, MsiQueryProductStateA(kProductCode));
    // This file is the user's own and not a temporary copy, so setup must leave it in place.
    EXPECT_TRUE(testsupport::FileExistsAt((m_folder / "setup-test.msi").GetString()));
}

}  // namespace
