// How the task pane's commands find the players: the registered command
// lines, the "Player" folder, the audio CD handler and the fall-back to
// Windows Media Player, with a registry root and program folder of the test.
#include "ProgramLocator.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A quoted program ends at its closing quote, so blanks in the path and switches after it do no
// harm. An unquoted line loses only a trailing %1, quoted or not: "C:\Players\cdplay.exe %1" gives
// the bare path, while "cdplay.exe /play" keeps its switch. A line that is only a placeholder, or
// empty, names no program.
TEST(ProgramLocator, TheProgramOfARegisteredCommandLine)
{
    const struct
    {
        const char* command;
        const char* program;
    } cases[] = {
        {"\"C:\\Program Files\\Disc Player\\cdplay.exe\" /play \"%1\"", "C:\\Program Files\\Disc Player\\cdplay.exe"},
        {"C:\\Players\\cdplay.exe %1", "C:\\Players\\cdplay.exe"},
        {"C:\\Players\\cdplay.exe \"%1\"", "C:\\Players\\cdplay.exe"},
        {"  \"C:\\Stand In\\dummy.exe\"  ", "C:\\Stand In\\dummy.exe"},
        {"\"C:\\Media\\wmplayer.exe\" /prefetch:1", "C:\\Media\\wmplayer.exe"},
        {"C:\\Players\\cdplay.exe /play", "C:\\Players\\cdplay.exe /play"},
        {"%1", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.program), std::string(HandlerProgram(c.command))) << c.command;
}

TEST(ProgramLocator, FoldersAndStandInPlayers)
{
    EXPECT_EQ(std::string("C:\\Media Player\\"), std::string(FolderOfPath("C:\\Media Player\\wmplayer.exe")));
    EXPECT_EQ(std::string(""), std::string(FolderOfPath("wmplayer.exe")));
    const struct
    {
        const char* program;
        bool dummy;
    } cases[] = {
        {"C:\\x\\dummy.exe", true},     {"C:\\x\\DUMMY.EXE", true},   {"dummy", true},
        {"C:\\dummy\\play.exe", false}, {"C:\\x\\dummy2.exe", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.dummy, IsDummyProgram(c.program)) << c.program;
}

// A classes root of the test's own under HKEY_CURRENT_USER, removed at the end.
class TestClassesRoot
{
public:
    // The process id in the path keeps test programs running at the same time out of each other's
    // keys.
    TestClassesRoot()
    {
        m_strPath.Format("Software\\BravikTests\\ProgramLocator-%lu", GetCurrentProcessId());
        RegCreateKeyExA(HKEY_CURRENT_USER, m_strPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_hKey, nullptr);
    }
    // The handle is closed before the tree goes, because a deleted key lingers while a handle to
    // it is open. The next root of this process uses the same path and must start empty.
    ~TestClassesRoot()
    {
        RegCloseKey(m_hKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, m_strPath);
    }
    HKEY Key() const { return m_hKey; }
    // RegSetKeyValueA creates the missing subkeys, and the null value name writes the key's
    // default value, where shell commands are kept. The length counts the terminating null.
    void SetCommand(LPCSTR lpszSubKey, const CString& strCommand)
    {
        RegSetKeyValueA(m_hKey, lpszSubKey, nullptr, REG_SZ, static_cast<LPCSTR>(strCommand),
                        strCommand.GetLength() + 1);
    }

private:
    CString m_strPath;
    HKEY m_hKey = nullptr;
};

const char kAudioCd[] = "AudioCD\\shell\\play\\command";
const char kMediaPlayer[] = "Applications\\wmplayer.exe\\shell\\open\\command";

TEST(ProgramLocator, ThePlayerComesFromItsFolderTheAudioCdHandlerOrTheMediaPlayer)
{
    testsupport::TempFolder temp;
    const CString strProgramFolder = temp.Path() + "\\";
    CreateDirectoryA(temp / "Player", nullptr);
    CreateDirectoryA(temp / "Disc Player", nullptr);
    const CString strDiscPlayer = temp / "Disc Player\\cdplay.exe";
    const CString strDummy = temp / "Disc Player\\Dummy.exe";
    testsupport::WriteFileBytes(strDiscPlayer, "MZ");
    testsupport::WriteFileBytes(strDummy, "MZ");
    // This folder is never created, yet rows expect a wmplayer.exe inside it: the media player's
    // command is taken without a look at the disk, unlike the handler's.
    const CString strMediaFolder = temp / "Media Player\\";

    const struct
    {
        const char* name;
        std::vector<const char*> playerFiles;
        CString audioCdCommand;  // empty: no value
        CString mediaPlayerCommand;
        CString program;
        CString folder;
    } cases[] = {
        {"one player in its folder",
         {"xplay.exe"},
         "\"" + strDiscPlayer + "\" \"%1\"",
         "",
         temp / "Player\\xplay.exe",
         temp / "Player\\"},
        {"two players: the handler",
         {"xplay.exe", "yplay.exe"},
         "\"" + strDiscPlayer + "\" /play \"%1\"",
         "",
         strDiscPlayer,
         temp / "Disc Player\\"},
        {"no player in the folder: the handler", {}, strDiscPlayer + " %1", "", strDiscPlayer, temp / "Disc Player\\"},
        {"a stand-in handler: the media player",
         {},
         "\"" + strDummy + "\" %1",
         "\"" + strMediaFolder + "wmplayer.exe\" /prefetch:1",
         strMediaFolder + "wmplayer.exe",
         strMediaFolder},
        {"a missing handler program: the media player",
         {},
         "\"" + (temp / "gone.exe") + "\"",
         strMediaFolder + "wmplayer.exe",
         strMediaFolder + "wmplayer.exe",
         strMediaFolder},
        {"a stand-in and no media player", {}, "\"" + strDummy + "\"", "", "", ""},
        {"no handler", {}, "", "\"" + strMediaFolder + "wmplayer.exe\"", "", ""},
    };
    for (const auto& c : cases) {
        TestClassesRoot root;
        // An empty command leaves its key out altogether, so the row tests an absent entry and not
        // an empty value.
        if (!c.audioCdCommand.IsEmpty())
            root.SetCommand(kAudioCd, c.audioCdCommand);
        if (!c.mediaPlayerCommand.IsEmpty())
            root.SetCommand(kMediaPlayer, c.mediaPlayerCommand);
        for (const char* file : c.playerFiles)
            testsupport::WriteFileBytes(temp / (CString("Player\\") + file), "MZ");

        const ProgramToStart player = CProgramLocator(root.Key(), strProgramFolder).FindPlayer();
        EXPECT_EQ(std::string(c.program), std::string(player.strProgram)) << c.name;
        EXPECT_EQ(std::string(c.folder), std::string(player.strFolder)) << c.name;

        // The rows share one Player folder. An xplay.exe left behind would be found by the later
        // rows that expect no player there.
        for (const char* file : c.playerFiles)
            DeleteFileA(temp / (CString("Player\\") + file));
    }
}

TEST(ProgramLocator, TheMediaPlayerAndTheLabelEditor)
{
    TestClassesRoot root;
    // The locator is built before the command is registered and still finds it below, so the
    // registry has to be read at each call and not in the constructor.
    const CProgramLocator locator(root.Key(), "C:\\Bravik\\");
    EXPECT_TRUE(locator.MediaPlayer().strProgram.IsEmpty());
    // Unquoted, with two switches and %L instead of %1, and still only the path up to .exe is
    // expected.
    root.SetCommand(kMediaPlayer, "C:\\Media\\wmplayer.exe /prefetch:1 /Open \"%L\"");
    EXPECT_EQ(std::string("C:\\Media\\wmplayer.exe"), std::string(locator.MediaPlayer().strProgram));
    EXPECT_EQ(std::string("C:\\Media\\"), std::string(locator.MediaPlayer().strFolder));

    // The label editor's path is the program folder plus a fixed file name; this test writes
    // neither such a file nor a registry entry for it.
    EXPECT_EQ(std::string("C:\\Bravik\\Tessvane.exe"), std::string(locator.LabelEditor().strProgram));
    EXPECT_EQ(std::string("C:\\Bravik\\"), std::string(locator.LabelEditor().strFolder));
}

}  // namespace
