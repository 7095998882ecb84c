/*
 * Checks how CWinApp::ParseCommandLine and CCommandLineInfo turn program arguments into a shell
 * command, file and printer names and flags. The parser reads the global __argc and __argv, so
 * FakeArguments replaces them for its lifetime and has to exist before the parse call.
 * RecordingInfo notes each ParseParam call and then passes it to the base class. One table covers
 * the meaning of the arguments; two further tests cover how the parser hands them over.
 */
#include <afxwin.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>
#include <vector>

namespace {

// Makes ParseCommandLine see the given arguments after the program name.
class FakeArguments
{
public:
    // Only pointers to the arguments are kept, so the strings must outlive this object; the tests
    // pass literals.
    explicit FakeArguments(std::vector<const char*> args) : m_savedArgc(__argc), m_savedArgv(__argv)
    {
        // Element 0 stands for the program name, which parsing skips. The cast is there because
        // __argv holds non-const pointers.
        m_argv.push_back(const_cast<char*>("bravik.exe"));
        for (const char* a : args)
            m_argv.push_back(const_cast<char*>(a));
        // The closing null follows the usual argv layout and isn't counted: two arguments make
        // four entries and an __argc of 3.
        m_argv.push_back(nullptr);
        __argc = static_cast<int>(m_argv.size() - 1);
        // __argv points into the vector's buffer, so m_argv must not change after this.
        __argv = m_argv.data();
    }
    // Puts the old globals back before the vector is freed, so __argv isn't left pointing at
    // released memory.
    ~FakeArguments()
    {
        __argc = m_savedArgc;
        __argv = m_savedArgv;
    }

private:
    int m_savedArgc;
    char** m_savedArgv;
    std::vector<char*> m_argv;
};

class RecordingInfo : public CCommandLineInfo
{
public:
    void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override
    {
        // Each call adds one entry ending in a space, such as "flag:play " or "param:song.mp3 ",
        // so a single string comparison checks number, order and kind of the calls.
        calls += std::string(bFlag ? "flag:" : "param:") + pszParam + (bLast ? "(last)" : "") + " ";
        CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
    }
    std::string calls;
};

}  // namespace

TEST(CCommandLineInfo, StartsAsANewFileWithSplash)
{
    CCommandLineInfo info;
    EXPECT_EQ(CCommandLineInfo::FileNew, info.m_nShellCommand);
    EXPECT_TRUE(info.m_bShowSplash);
    EXPECT_FALSE(info.m_bRunEmbedded);
    EXPECT_FALSE(info.m_bRunAutomated);
}

TEST(CCommandLineInfo, ParsesShellCommandsFlagsAndFileNames)
{
    struct Case
    {
        std::vector<const char*> args;
        int command;
        const char* file;
        const char* printer;
        const char* driver;
        const char* port;
        BOOL splash, embedded, automated;
    };
    // The print and DDE flags depend on case: "/P" and "/DDE" are ignored like unknown flags, so a
    // file given with "/P" is simply opened. The embedding, automation and registration flags
    // match in other cases too. A flag may follow the file name, as in "list.m3u -p", and of two
    // file names the first is kept.
    const Case cases[] = {
        {{}, CCommandLineInfo::FileNew, "", "", "", "", TRUE, FALSE, FALSE},
        {{"C:\\Music\\song.mp3"}, CCommandLineInfo::FileOpen, "C:\\Music\\song.mp3", "", "", "", TRUE, FALSE, FALSE},
        {{"a.mp3", "b.mp3"}, CCommandLineInfo::FileOpen, "a.mp3", "", "", "", TRUE, FALSE, FALSE},
        {{"/p", "list.m3u"}, CCommandLineInfo::FilePrint, "list.m3u", "", "", "", TRUE, FALSE, FALSE},
        {{"list.m3u", "-p"}, CCommandLineInfo::FilePrint, "list.m3u", "", "", "", TRUE, FALSE, FALSE},
        {{"-pt", "list.m3u", "Printer", "Driver", "LPT1:"},
         CCommandLineInfo::FilePrintTo,
         "list.m3u",
         "Printer",
         "Driver",
         "LPT1:",
         TRUE,
         FALSE,
         FALSE},
        {{"/P", "x.mp3"}, CCommandLineInfo::FileOpen, "x.mp3", "", "", "", TRUE, FALSE, FALSE},
        {{"/dde"}, CCommandLineInfo::FileDDE, "", "", "", "", TRUE, FALSE, FALSE},
        {{"/DDE"}, CCommandLineInfo::FileNew, "", "", "", "", TRUE, FALSE, FALSE},
        {{"/Embedding"}, CCommandLineInfo::FileNew, "", "", "", "", FALSE, TRUE, FALSE},
        {{"-AUTOMATION"}, CCommandLineInfo::FileNew, "", "", "", "", FALSE, FALSE, TRUE},
        {{"/regserver"}, CCommandLineInfo::AppRegister, "", "", "", "", TRUE, FALSE, FALSE},
        {{"-Register"}, CCommandLineInfo::AppRegister, "", "", "", "", TRUE, FALSE, FALSE},
        {{"/UNREGSERVER"}, CCommandLineInfo::AppUnregister, "", "", "", "", TRUE, FALSE, FALSE},
        {{"/unregister"}, CCommandLineInfo::AppUnregister, "", "", "", "", TRUE, FALSE, FALSE},
        {{"/unknown", "x.mp3"}, CCommandLineInfo::FileOpen, "x.mp3", "", "", "", TRUE, FALSE, FALSE},
    };
    CWinApp app("Command Line Test");
    for (const Case& c : cases) {
        std::string label;
        for (const char* a : c.args)
            label += std::string(a) + " ";
        // Adds the arguments to each failure message, since the expectations themselves don't say
        // which row they belong to.
        SCOPED_TRACE(label);
        // Created anew for each row and destroyed at the end of the iteration, so the globals are
        // restored before the next row replaces them.
        FakeArguments args(c.args);
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(c.command, info.m_nShellCommand);
        EXPECT_STREQ(c.file, info.m_strFileName);
        EXPECT_STREQ(c.printer, info.m_strPrinterName);
        EXPECT_STREQ(c.driver, info.m_strDriverName);
        EXPECT_STREQ(c.port, info.m_strPortName);
        EXPECT_EQ(c.splash, info.m_bShowSplash);
        EXPECT_EQ(c.embedded, info.m_bRunEmbedded);
        EXPECT_EQ(c.automated, info.m_bRunAutomated);
    }
}

TEST(CCommandLineInfo, ParseCommandLineStripsTheFlagCharacterAndMarksTheLastParameter)
{
    CWinApp app("Command Line Test");
    FakeArguments args({"-play", "/Queue", "song.mp3", "/", "-"});
    RecordingInfo info;
    app.ParseCommandLine(info);
    // The lone "/" and "-" arrive as flags with an empty name, and only the final argument carries
    // the last mark.
    EXPECT_EQ("flag:play flag:Queue param:song.mp3 flag: flag:(last) ", info.calls);
}

TEST(CCommandLineInfo, ParseCommandLineWithoutArgumentsCallsNothing)
{
    CWinApp app("Command Line Test");
    FakeArguments args({});
    RecordingInfo info;
    app.ParseCommandLine(info);
    // The argument count is 1 here, just the program name, so there is nothing to hand to
    // ParseParam and the defaults stay.
    EXPECT_EQ("", info.calls);
    EXPECT_EQ(CCommandLineInfo::FileNew, info.m_nShellCommand);
}
