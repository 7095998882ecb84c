// The task pane's commands that start programs or open the online station
// search: what they hand to the launcher, the message when Windows Media
// Player is missing, and the search dialog with its start page.
#include <MainFrame.h>
#include <StationOnlineSearchDlg.h>
#include <TasksPaneView.h>
#include <TonwharfApp.h>

#include "res/BravikResource.h"
#include "MessageBoxAnswerer.h"
#include "RecordingLauncher.h"
#include "support/LoopbackProxy.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The task pane looks for programs in a temporary program folder and a
// classes root of the test while it lives.
class TaskCommandsTest : public testing::Test
{
protected:
    TaskCommandsTest() : m_Saved(TaskPane().m_Programs)
    {
        m_strRootPath.Format("Software\\BravikTests\\TaskCommands-%lu", GetCurrentProcessId());
        RegCreateKeyExA(HKEY_CURRENT_USER, m_strRootPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_hRoot, nullptr);
        TaskPane().m_Programs = CProgramLocator(m_hRoot, m_Temp.Path() + "\\");
    }
    ~TaskCommandsTest() override
    {
        TaskPane().m_Programs = m_Saved;
        RegCloseKey(m_hRoot);
        RegDeleteTreeA(HKEY_CURRENT_USER, m_strRootPath);
    }

    static CTasksPaneView& TaskPane() { return *TonwharfGetApp()->m_pMainFrame->m_pTasksPaneView; }
    static void Command(UINT nID) { TonwharfGetApp()->m_pMainFrame->SendMessage(WM_COMMAND, nID); }
    void SetMediaPlayerCommand(const CString& strCommand)
    {
        RegSetKeyValueA(m_hRoot, "Applications\\wmplayer.exe\\shell\\open\\command", nullptr, REG_SZ,
                        static_cast<LPCSTR>(strCommand), strCommand.GetLength() + 1);
    }

    testsupport::TempFolder m_Temp;

private:
    CProgramLocator m_Saved;
    CString m_strRootPath;
    HKEY m_hRoot = nullptr;
};

TEST_F(TaskCommandsTest, ProgramsStartThroughTheLauncherOwnedByTheMainWindow)
{
    CreateDirectoryA(m_Temp / "Player", nullptr);
    testsupport::WriteFileBytes(m_Temp / "Player\\discplay.exe", "MZ");
    const std::string folder = std::string(m_Temp.Path()) + "\\";
    const struct
    {
        UINT nCommand;
        std::string file;
        std::string folder;
    } cases[] = {
        {ID_TASK_PLAYER, folder + "Player\\discplay.exe", folder + "Player\\"},
        {ID_TASK_LABEL_EDITOR, folder + "Tessvane.exe", folder},
        {ID_TASK_RADIO_PORTAL, "http://radio.pellworth-media.com/", ""},
    };
    for (const auto& c : cases) {
        RecordingLauncher launcher;
        Command(c.nCommand);
        ASSERT_EQ(1u, launcher.calls.size()) << c.nCommand;
        EXPECT_EQ(c.file, launcher.calls[0].file);
        EXPECT_EQ(c.folder, launcher.calls[0].folder);
        EXPECT_EQ("", launcher.calls[0].parameters);
        EXPECT_EQ(SW_SHOW, launcher.calls[0].nShow);
        EXPECT_EQ(TonwharfGetApp()->m_pMainFrame->m_hWnd, launcher.calls[0].hOwner);
    }
    // Without a player and without an audio CD handler nothing starts.
    DeleteFileA(m_Temp / "Player\\discplay.exe");
    RecordingLauncher launcher;
    Command(ID_TASK_PLAYER);
    EXPECT_TRUE(launcher.calls.empty());
}

TEST_F(TaskCommandsTest, WindowsMediaPlayerStartsWhenItsFileExistsAndIsReportedMissingOtherwise)
{
    const CString strFolder = m_Temp / "Media Player\\";
    CreateDirectoryA(strFolder, nullptr);
    SetMediaPlayerCommand("\"" + strFolder + "wmplayer.exe\" /prefetch:1");
    {
        RecordingLauncher launcher;
        MessageBoxAnswerer answerer;
        Command(ID_TASK_MEDIA_PLAYER);
        EXPECT_TRUE(launcher.calls.empty());
        EXPECT_EQ("Cannot start Windows Media Player.\nMaybe it is not installed.", answerer.Text());
    }
    testsupport::WriteFileBytes(strFolder + "wmplayer.exe", "MZ");
    RecordingLauncher launcher;
    MessageBoxAnswerer answerer;
    Command(ID_TASK_MEDIA_PLAYER);
    ASSERT_EQ(1u, launcher.calls.size());
    EXPECT_EQ(std::string(strFolder) + "wmplayer.exe", launcher.calls[0].file);
    EXPECT_EQ(std::string(strFolder), launcher.calls[0].folder);
    EXPECT_EQ("", answerer.Text());
}

// Finds the search dialog of this thread once it is up, notes its start
// page and the address its browser opens, and closes it.
struct SearchDialogSeen
{
    bool seen = false;
    std::string startUrl;
    std::string opened;
};
SearchDialogSeen* g_pSeen = nullptr;

BOOL CALLBACK FindSearchDialog(HWND hWnd, LPARAM)
{
    auto* pDialog = dynamic_cast<CStationOnlineSearchDlg*>(CWnd::FromHandlePermanent(hWnd));
    if (pDialog == nullptr)
        return TRUE;
    g_pSeen->seen = true;
    g_pSeen->startUrl = pDialog->m_strStartUrl;
    g_pSeen->opened = pDialog->GetStartAddress();
    // Wine's browser never completes a document: stop waiting for it.
    pDialog->m_Browser.m_nWaitTimeout = 0;
    pDialog->PostMessage(WM_COMMAND, IDCANCEL);
    return FALSE;
}

VOID CALLBACK WatchForSearchDialog(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), &FindSearchDialog, 0);
    if (g_pSeen->seen)
        KillTimer(nullptr, idEvent);
}

TEST_F(TaskCommandsTest, TheSearchCommandsRunTheOnlineSearchWithTheirStartPages)
{
    const struct
    {
        UINT nCommand;
        std::string startUrl;
        std::string opened;
    } cases[] = {
        {ID_TASK_STATION_PORTAL, "http://www.pellworth-media.com/stations/",
         "http://www.pellworth-media.com/stations/"},
        {ID_TASK_ONLINE_SEARCH, "", "http://radio.pellworth-media.com/stations.php?lang=english"},
    };
    // The start pages lie on the maker's hosts: the browser's request goes to the loopback address instead.
    testsupport::LoopbackProxy proxy;
    for (const auto& c : cases) {
        SearchDialogSeen seen;
        g_pSeen = &seen;
        const UINT_PTR timer = SetTimer(nullptr, 0, 1, &WatchForSearchDialog);
        Command(c.nCommand);
        KillTimer(nullptr, timer);
        g_pSeen = nullptr;
        EXPECT_TRUE(seen.seen) << c.nCommand;
        EXPECT_EQ(c.startUrl, seen.startUrl) << c.nCommand;
        EXPECT_EQ(c.opened, seen.opened) << c.nCommand;
    }
}

}  // namespace
