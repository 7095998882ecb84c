// The crash report of a program that faults on purpose: Errorlog.txt,
// Crash.dmp and Faultpost started with the program's name in quotes.
#include "ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace processtests {
namespace {

// The probe and the crash-report program in a folder of their own.
class CrashReport : public testing::Test
{
protected:
    void SetUp() override
    {
        // Child processes inherit the environment, so this must be set before the probe starts.
        SetEnvironmentVariableA("BRAVIK_FAULTPOST_QUIET", "1");
        // The probe is started in its own folder, so its reports land beside these copies and not
        // among the built programs.
        for (LPCSTR file : {"CrashProbe.exe", "Faultpost.exe"})
            ASSERT_TRUE(CopyFileA(testsupport::ProgramFolder() + file, folder / file, FALSE));
    }

    std::string Read(LPCSTR name) const { return testsupport::ReadFileBytes(folder / name); }
    // The Crash.dmp line follows the one for Errorlog.txt, so once it is there both results can be
    // read.
    bool FaultpostFinished() const { return Read("Faultpost.log").find("Crash.dmp:") != std::string::npos; }

    testsupport::TempFolder folder;
};

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares as unequal, so an empty log simply gives false.
    return text.compare(0, prefix.size(), prefix) == 0;
}

TEST_F(CrashReport, AFaultWritesTheReportAndTheDumpAndStartsFaultpost)
{
    ChildProcess probe(folder / "CrashProbe.exe", "fault");
    ASSERT_TRUE(probe.Started());
    // The fault is handled inside the probe, so it ends with 0 and not with the exception code.
    EXPECT_EQ(0u, probe.WaitForExit(180000));

    std::string log = Read("Errorlog.txt");
    EXPECT_TRUE(StartsWith(log, "CrashProbe caused an Access Violation (0xc0000005) \r\nin module CrashProbe.exe at "))
        << log;
    // Location 00000010 is the address the probe writes to; the EDI and EIP entries belong to a
    // 32-bit program.
    for (const char* line : {"Exception handler called in ExceptionAttacher - AfxWinMain.\r\n",
                             "Write to location 00000010 caused an access violation.\r\n", "\r\nContext:\r\nEDI:    0x",
                             "\r\nBytes at CS:EIP:\r\n", "\r\n\r\nStack:\r\n0x", "Module 1\r\n",
                             "Version Information:\r\n   Company:    "}) {
        EXPECT_NE(std::string::npos, log.find(line)) << line;
    }
    EXPECT_NE(std::string::npos, log.find(" processor(s), type "));
    EXPECT_NE(std::string::npos, log.find(" MBytes physical memory.\r\n"));
    EXPECT_NE(std::string::npos, log.find("\\CrashProbe.exe\r\n"));
    // The closing line with its breaks is 37 characters long. The size check comes first because a
    // shorter log would make substr throw.
    EXPECT_TRUE(log.size() > 40 && log.substr(log.size() - 37) == "\r\n===== [end of Errorlog.txt] =====\r\n");
    EXPECT_FALSE(Read("Crash.dmp").empty());

    // Faultpost is a process of its own and may still be writing after the probe has ended.
    ASSERT_TRUE(WaitUntil([this] { return FaultpostFinished(); }, 60000));
    std::string faultpost = Read("Faultpost.log");
    CString quotedCommand = "command line: \"" + folder / "Faultpost.exe" + "\" \"CrashProbe.exe\"\r\n";
    EXPECT_NE(std::string::npos, faultpost.find(quotedCommand.GetString())) << faultpost;
    EXPECT_NE(std::string::npos, faultpost.find("arguments: 1\r\nprogram: CrashProbe.exe\r\n")) << faultpost;
    EXPECT_NE(std::string::npos, faultpost.find("Errorlog.txt: found\r\nCrash.dmp: found\r\n")) << faultpost;
}

TEST_F(CrashReport, OnlyTheFirstExceptionOfAProcessIsReported)
{
    ChildProcess probe(folder / "CrashProbe.exe", "twice");
    ASSERT_TRUE(probe.Started());
    // The probe returns first * 10 + second, so 10 means the first report was written and the
    // second refused; 11 would mean both were written.
    EXPECT_EQ(10u, probe.WaitForExit(180000));
    EXPECT_TRUE(StartsWith(Read("Errorlog.txt"), "CrashProbe caused an Unknown exception type (0xe0000001) "));
    // Nothing is read afterwards; the wait lets Faultpost finish before the fixture and its folder
    // object go.
    ASSERT_TRUE(WaitUntil([this] { return FaultpostFinished(); }, 60000));
}

}  // namespace
}  // namespace processtests
