// The shell started in this process with the radio page as its start page:
// the message loop's first turn makes it, and reading its station list lets
// messages run meanwhile. A second start's hand-over and the shell's DDE
// "open" that wait behind that turn arrive in the middle of the making: they
// wait for the page, in their order, and the page is made once.
#include <IRadioForm.h>
#include <KorHandOverQueue.h>
#include <MainFrame.h>
#include <StationList.h>
#include <TasksPaneView.h>
#include <TonwharfApp.h>
#include <ViewTable.h>

#include "support/IcyStreamServer.h"
#include "support/ProgramProfile.h"
#include "support/RadioTestStream.h"
#include "support/TempFolder.h"

#include <dde.h>
#include <gtest/gtest.h>

#include <string>

CTonwharfApp theApp;

namespace {

const char kProfileKey[] = "Software\\BravikTests\\StartTests";
const int kStationListId = 1098;
const int kUrlColumn = 2;

std::string Playlist(const std::string& title, const std::string& url, int number)
{
    const std::string n = std::to_string(number);
    return "File" + n + "=" + url + "\r\nTitle" + n + "=" + title + "\r\n";
}

// Serves the thread's messages until the condition holds.
template <class CONDITION>
bool ServeMessagesUntil(CONDITION condition, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (condition())
            return true;
        if (GetTickCount() - start >= milliseconds)
            return false;
        Sleep(20);
    }
}

bool FindUrl(CListCtrl& list, const std::string& url)
{
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (std::string(list.GetItemText(row, kUrlColumn)) == url)
            return true;
    }
    return false;
}

int RadioPageCount()
{
    CKORSplitterWnd& splitter = *theApp.m_pMainFrame->m_pSplitter;
    int count = 0;
    for (int i = 0; i < splitter.GetViewCount(); ++i) {
        if (dynamic_cast<CIRadioForm*>(splitter.GetView(i)) != nullptr)
            ++count;
    }
    return count;
}

TEST(StartWithTheRadioPage, AHandOverWhileTheRadioPageIsMadeWaitsForItAndThePageIsMadeOnce)
{
    testsupport::ResetProgramProfile(kProfileKey);
    const DWORD radioView = VIEW_RADIO;
    RegSetKeyValueA(HKEY_CURRENT_USER, kProfileKey, "LastProjectType", REG_DWORD, &radioView, sizeof(radioView));
    ASSERT_TRUE(theApp.InitApplication());

    testsupport::IcyStreamServer server;
    server.SetPlans({testsupport::TitledRadioStream()});
    const std::string url = server.Url("/stream").GetString();
    const std::string shellUrl = server.Url("/shell").GetString();
    testsupport::TempFolder folder;
    const CString playlist = folder / "handed.pls";
    ASSERT_TRUE(testsupport::WriteFileBytes(playlist, "[playlist]\r\nnumberofentries=1\r\n" +
                                                          Playlist("Handed", url, 1) + "Version=2\r\n"));
    const CString shellPlaylist = folder / "shell.pls";
    ASSERT_TRUE(testsupport::WriteFileBytes(shellPlaylist, "[playlist]\r\nnumberofentries=1\r\n" +
                                                               Playlist("Shell", shellUrl, 1) + "Version=2\r\n"));

    ASSERT_TRUE(theApp.InitInstance());
    // No page yet: the loop's first turn makes the start page, which reads the station list.
    ASSERT_EQ(0, theApp.m_pMainFrame->m_pSplitter->GetViewCount());
    const CString stationFile = CStationList::GetStationFilePath();
    const bool hadStations = testsupport::FileExistsAt(stationFile);
    const bool hadBackup = testsupport::FileExistsAt(stationFile + ".bak");
    const std::string stationsBefore = hadStations ? testsupport::ReadFileBytes(stationFile) : std::string();
    ASSERT_TRUE(testsupport::WriteFileBytes(
        stationFile, "[playlist]\r\nnumberofentries=3\r\n" + Playlist("Stored 1", "http://127.0.0.1:9/one", 1) +
                         Playlist("Stored 2", "http://127.0.0.1:9/two", 2) +
                         Playlist("Stored 3", "http://127.0.0.1:9/three", 3) + "Version=2\r\n"));
    // A second start queued the playlist and broadcast its activation.
    CKorHandOverQueue secondStart(CKorHandOverQueue::NameOfProgram(theApp.m_strExePath));
    ASSERT_TRUE(secondStart.Push(CString(playlist)));
    theApp.m_pMainFrame->PostMessage(KorGetActivationMessage(), KOR_ACTIVATION_QUEUED);
    // Then the shell asks to open the other one.
    CWnd client;
    ASSERT_TRUE(client.CreateEx(0, "STATIC", "dde client", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    const std::string command = "[open(\"" + std::string(shellPlaylist) + "\")]";
    HGLOBAL hCommand = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, command.size() + 1);
    memcpy(GlobalLock(hCommand), command.c_str(), command.size() + 1);
    GlobalUnlock(hCommand);
    theApp.m_pMainFrame->PostMessage(WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(client.m_hWnd),
                                     PackDDElParam(WM_DDE_EXECUTE, 0, reinterpret_cast<UINT_PTR>(hCommand)));

    CListCtrl* pList = nullptr;
    EXPECT_TRUE(ServeMessagesUntil(
        [&] {
            auto* pRadio = dynamic_cast<CIRadioForm*>(theApp.m_pMainFrame->GetActiveView());
            pList = pRadio != nullptr ? static_cast<CListCtrl*>(pRadio->GetDlgItem(kStationListId)) : nullptr;
            const int selected = pList != nullptr ? pList->GetNextItem(-1, LVNI_SELECTED) : -1;
            return pList != nullptr && pList->GetItemCount() == 5 && selected >= 0 &&
                   std::string(pList->GetItemText(selected, kUrlColumn)) == shellUrl;
        },
        20000));
    EXPECT_EQ(1, RadioPageCount());
    EXPECT_TRUE(pList != nullptr && FindUrl(*pList, url));
    client.DestroyWindow();
    GlobalFree(hCommand);

    testsupport::EndProgramInProcess(theApp, kProfileKey);
    if (hadStations)
        testsupport::WriteFileBytes(stationFile, stationsBefore);
    else
        DeleteFileA(stationFile);
    // Read differently from how Bravik writes it, the list was kept beside it.
    if (!hadBackup)
        DeleteFileA(stationFile + ".bak");
}

}  // namespace
