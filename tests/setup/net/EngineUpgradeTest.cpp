// The engine version checks and the run of an engine update (stand-ins that
// end with the code in their name and log their command line).
#include "support/TempFolder.h"

#include "EngineUpgrade.h"
#include "MessageBoxWatcher.h"
#include "SetupIds.h"
#include "SetupNetFiles.h"
#include "SetupProgressUi.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::ReadFileBytes;

namespace {

std::string RunOnceValue()
{
    char value[1024] = "";
    DWORD size = sizeof(value);
    // A missing value, one of another type and one too long for the buffer all read as "", the
    // same as an empty value.
    if (RegGetValueA(HKEY_LOCAL_MACHINE, kRunOnceKey, kContinueSetupValue, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return "";
    return value;
}

void DeleteRunOnceValue()
{
    HKEY key = nullptr;
    // Without the key there is no value to delete, so a failed open needs no handling.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunOnceKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, kContinueSetupValue);
        RegCloseKey(key);
    }
}

class EngineUpdate : public testing::Test
{
protected:
    void SetUp() override
    {
        SetEnvironmentVariableA("BRAVIK_TEST_UPDATE_LOG", m_log.c_str());
        DeleteRunOnceValue();
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("BRAVIK_TEST_UPDATE_LOG", nullptr);
        DeleteRunOnceValue();
    }

    // The stand-in of that version and signer under a name that gives its exit code.
    std::string Update(const char* program, char signer, const char* name)
    {
        std::string path = std::string(m_temp / name);
        // Signer 0 takes the program as built, without a signature.
        EXPECT_TRUE(CopyTo(signer ? SignedProgram(program, signer) : BuiltProgram(program), path));
        return path;
    }
    std::string Log() const { return ReadFileBytes(m_log.c_str()); }

    // Must stay declared before m_log, whose initial value is made from this folder.
    testsupport::TempFolder m_temp;
    std::string m_log = std::string(m_temp / "update.log");
    SetupProgressUi m_progress;
};

TEST(EngineVersion, SystemEngineAgainstTheMinimum)
{
    DWORD versionMs = 0, versionLs = 0;
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    // The version of the system's msi.dll stands for the version of the installed engine.
    ASSERT_EQ(0u, GetFileVersionMs((std::string(system) + "\\msi.dll").c_str(), &versionMs, &versionLs));
    DWORD installed = EngineVersionOf(versionMs);
    // The fixed cases below need a machine with engine 3.1 or later. A minimum equal to the
    // installed version asks for no update; one higher does.
    ASSERT_GE(installed, 301u);
    struct Case
    {
        DWORD minimum;
        bool expected;
    } cases[] = {{150, false}, {301, false}, {installed, false}, {installed + 1, true}, {9999, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimum);
        EXPECT_EQ(c.expected, IsEngineUpgradeNeeded(c.minimum));
    }
}

TEST(EngineVersion, FileVersionOfTheUpdate)
{
    DWORD versionMs = 0, versionLs = 0;
    ASSERT_EQ(0u, GetFileVersionMs(BuiltProgram("engine_update_31").c_str(), &versionMs, &versionLs));
    EXPECT_EQ(0x00030001u, versionMs);
    EXPECT_EQ(0u, versionLs);
    // The high word 3 and the low word 1 become 3 * 100 + 1 = 301, the form in which minimums are
    // given.
    EXPECT_EQ(301u, EngineVersionOf(versionMs));
    // A file without a version resource, and no file at all.
    EXPECT_NE(0u, GetFileVersionMs(BuiltProgram("verify_mode_standin").c_str(), &versionMs, &versionLs));
    EXPECT_NE(0u, GetFileVersionMs("C:\\no such file.exe", &versionMs, &versionLs));

    // An update fits when its own version reaches the minimum: 301 does for 301 and 150 but not
    // for 310. A file without a version never fits, even for 150.
    struct Case
    {
        const char* program;
        DWORD minimum;
        bool expected;
    } cases[] = {
        {"engine_update_31", 301, true},  {"engine_update_31", 150, true},     {"engine_update_31", 310, false},
        {"engine_update_30", 301, false}, {"verify_mode_standin", 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + std::to_string(c.minimum));
        EXPECT_EQ(c.expected, IsUpdateProperVersion(BuiltProgram(c.program).c_str(), c.minimum));
    }
}

TEST_F(EngineUpdate, RunsTheUpdateQuotedAndGivesItsExitCode)
{
    // The names contain a space, so the logged line shows whether the path was quoted.
    // skipNoRestart set to true leaves the argument out.
    struct Case
    {
        const char* name;
        bool skipNoRestart;
        DWORD expected;
        const char* arguments;
    } cases[] = {
        {"msi update-0.exe", true, 0, ""},
        {"msi update-3010.exe", false, 3010, " /norestart"},
        {"msi update-1625.exe", false, 1625, " /norestart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the log of the case before could pass for this one's.
        DeleteFileA(m_log.c_str());
        std::string update = Update("engine_update_31", 0, c.name);
        EXPECT_EQ(c.expected, RunEngineUpdate(update.c_str(), c.skipNoRestart));
        EXPECT_EQ("\"" + update + "\"" + c.arguments + "\n", Log());
    }
}

TEST_F(EngineUpdate, ARestartLeavesSetupQuotedInRunOnce)
{
    const std::string setup = "C:\\Program Files\\Bravik setup\\setup.exe";
    // The minimum also shapes the command line: the 200 case runs with /norestart, the 301 cases
    // without. Only exit code 3010 leaves setup's path in RunOnce, in quotes because of its
    // spaces, and shows no box; 1625 shows the failure message and leaves no value.
    struct Case
    {
        const char* name;
        DWORD minimum;
        DWORD expected;
        const char* arguments;
        std::string runOnce;
        std::string message;
    } cases[] = {
        {"update-0.exe", 301, 0, "", "", ""},
        {"update-3010.exe", 200, 3010, " /norestart", "\"" + setup + "\"", ""},
        {"update-1625.exe", 301, 1625, "", "", SetupString(IDS_UPGRADE_FAILED)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(m_log.c_str());
        std::string update = Update("engine_update_31", 0, c.name);
        MessageBoxWatcher boxes;
        EXPECT_EQ(c.expected, ValidateAndRunEngineUpdate(m_progress, "Test", update.c_str(), setup.c_str(), c.minimum));
        EXPECT_EQ("\"" + update + "\"" + c.arguments + "\n", Log());
        EXPECT_EQ(c.runOnce, RunOnceValue());
        EXPECT_EQ(c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message}, boxes.Texts());
        // The 3010 case leaves a value behind, and the next case expects none.
        DeleteRunOnceValue();
    }
}

TEST_F(EngineUpdate, AnUpdateOfTooLowAVersionNeverRuns)
{
    // Had it run, this copy would have ended with 0 and written the log, so 87 with an empty log
    // shows it was refused before the start.
    std::string update = Update("engine_update_30", 0, "update-0.exe");
    MessageBoxWatcher boxes;
    EXPECT_EQ(87u, ValidateAndRunEngineUpdate(m_progress, "Test", update.c_str(), "C:\\setup.exe", 301));
    EXPECT_EQ("", Log());
    EXPECT_EQ(std::vector<std::string>{SetupStringWithInsert(IDS_INVALID_UPDATE, update)}, boxes.Texts());
}

TEST_F(EngineUpdate, ALocalUpdateRunsOnlyWhenSetupTrustsIt)
{
    // setup's "/v" mode signed by A, in a folder with the updates beside it.
    std::string setup = std::string(m_temp / "setup.exe");
    ASSERT_TRUE(CopyTo(SignedProgram("verify_mode_standin", 'A'), setup));
    // Both copies hold the same program and differ in the signature alone. Their names end in 0,
    // so the codes 4 and 2 below can only come from setup's own checks.
    Update("engine_update_31", 'A', "signed-0.exe");
    Update("engine_update_31", 0, "unsigned-0.exe");
    struct Case
    {
        // A bare file name: the update is looked for in the folder of the setup path passed along,
        // as the full paths in the messages show.
        const char* name;
        DWORD expected;
        bool runs;
        std::string message;
    } cases[] = {
        {"signed-0.exe", 0, true, ""},
        {"unsigned-0.exe", 4, false, SetupStringWithInsert(IDS_NOT_TRUSTED, std::string(m_temp / "unsigned-0.exe"))},
        {"missing-0.exe", 2, false, SetupStringWithInsert(IDS_UPDATE_NOT_FOUND, std::string(m_temp / "missing-0.exe"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(m_log.c_str());
        MessageBoxWatcher boxes;
        EXPECT_EQ(c.expected,
                  InstallLocalEngineUpdate(GetModuleHandleA(nullptr), m_progress, "Test", setup.c_str(), c.name, 301));
        EXPECT_EQ(c.runs, !Log().empty());
        EXPECT_EQ(c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message}, boxes.Texts());
    }
}

}  // namespace
