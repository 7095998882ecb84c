// The shell's DDE "open" to the main frame, from a client window of the
// test: a playlist is imported into the radio page, a command longer than
// the frame takes gets no answer and does nothing, and a file of another
// kind is answered but not opened.
#include <IRadioForm.h>
#include <MainFrame.h>
#include <TasksPaneView.h>
#include <StationList.h>
#include <TonwharfApp.h>
#include <ViewTable.h>

#include "support/TempFolder.h"

#include <dde.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The client side of one conversation with the main frame.
class DdeClient
{
public:
    // Opens the conversation. WM_DDE_INITIATE is sent, not posted, so the frame's answer reaches
    // Proc before the call returns and m_hServer is then set, or stays null if nobody answered.
    DdeClient()
    {
        // Must come before the window procedure is replaced, because Proc reaches the object
        // through this pointer.
        s_pCurrent = this;
        m_hWnd = CreateWindowExA(0, "STATIC", "dde client", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        m_pOldProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
        // The shell names the program and the "system" topic.
        const ATOM app = GlobalAddAtomA(AfxGetApp()->m_pszExeName);
        const ATOM topic = GlobalAddAtomA("system");
        ::SendMessageA(TonwharfGetApp()->m_pMainFrame->m_hWnd, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(m_hWnd),
                       MAKELPARAM(app, topic));
        GlobalDeleteAtom(app);
        GlobalDeleteAtom(topic);
    }
    ~DdeClient()
    {
        if (m_hServer != nullptr)
            ::PostMessageA(m_hServer, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
        // Handles what is still queued while the window exists. The pointer is cleared last, since
        // DestroyWindow sends further messages through Proc.
        Pump();
        DestroyWindow(m_hWnd);
        s_pCurrent = nullptr;
    }

    HWND Server() const { return m_hServer; }

    // Sends the command and handles every message that follows; true when
    // the frame acknowledged it positively.
    bool Execute(const std::string& command)
    {
        HGLOBAL hCommand = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, command.size() + 1);
        memcpy(GlobalLock(hCommand), command.c_str(), command.size() + 1);
        GlobalUnlock(hCommand);
        m_nAcks = 0;
        m_wStatus = 0;
        ::PostMessageA(m_hServer, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(m_hWnd),
                       PackDDElParam(WM_DDE_EXECUTE, 0, reinterpret_cast<UINT_PTR>(hCommand)));
        // The loop delivers the posted command to the frame and then the frame's answer to Proc,
        // so both have been handled when it returns.
        Pump();
        // Without an answer the memory still belongs to the client. With one, Proc has already
        // freed the handle that came back, and freeing it here too would be a double free.
        if (m_nAcks == 0)
            GlobalFree(hCommand);
        // 0x8000 is the bit of the DDE status word for a positive acknowledgement.
        return m_nAcks == 1 && (m_wStatus & 0x8000) != 0;
    }

private:
    static void Pump()
    {
        MSG msg;
        // PeekMessage doesn't wait, so a command that gets no answer ends the loop instead of
        // hanging the test.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        DdeClient* self = s_pCurrent;
        // The same message answers both the initiation and a command, but lParam differs: two
        // plain atoms first, a packed status and handle later. A server not yet known marks the
        // first kind.
        if (message == WM_DDE_ACK && self->m_hServer == nullptr) {
            // The answer to the initiation: the atoms are ours to delete.
            self->m_hServer = reinterpret_cast<HWND>(wParam);
            GlobalDeleteAtom(LOWORD(lParam));
            GlobalDeleteAtom(HIWORD(lParam));
            return 0;
        }
        if (message == WM_DDE_ACK) {
            UINT_PTR status = 0;
            UINT_PTR hCommand = 0;
            // The values must be unpacked before FreeDDElParam releases lParam.
            UnpackDDElParam(WM_DDE_ACK, lParam, &status, &hCommand);
            FreeDDElParam(WM_DDE_ACK, lParam);
            GlobalFree(reinterpret_cast<HGLOBAL>(hCommand));
            self->m_wStatus = static_cast<WORD>(status);
            ++self->m_nAcks;
            return 0;
        }
        return CallWindowProcA(self->m_pOldProc, hWnd, message, wParam, lParam);
    }

    static inline DdeClient* s_pCurrent = nullptr;
    HWND m_hWnd = nullptr;
    WNDPROC m_pOldProc = nullptr;
    HWND m_hServer = nullptr;
    int m_nAcks = 0;
    WORD m_wStatus = 0;
};

int TaskPaneView()
{
    return TonwharfGetApp()->m_pMainFrame->m_pTasksPaneView->m_nCurrentView;
}

// Pads with spaces behind the closing bracket up to the length: a command of 100 characters gets
// 419 spaces to reach 519. Length 0 adds none, and a longer command is left as it is.
std::string OpenCommand(const CString& path, size_t length)
{
    std::string command = "[open(\"" + std::string(path) + "\")]";
    if (command.size() < length)
        command.append(length - command.size(), ' ');
    return command;
}

TEST(MainFrameDde, TheShellsOpenImportsAPlaylistOfAtMost519Characters)
{
    testsupport::TempFolder temp;
    CStationList& stations = *g_pRadioForm->GetStationList();
    const struct
    {
        const char* name;
        const char* file;
        size_t length;
        bool acknowledged;
        bool imported;
    } cases[] = {
        {"a playlist", "short.pls", 0, true, true},
        {"a playlist in the longest command", "longest.pls", 519, true, true},
        {"a command one character too long", "toolong.pls", 520, false, false},
        {"a text file with a playlist inside", "playlist.txt", 0, true, false},
    };
    DdeClient client;
    ASSERT_EQ(TonwharfGetApp()->m_pMainFrame->m_hWnd, client.Server());
    for (const auto& c : cases) {
        const CString path = temp / c.file;
        CString url;
        // The process id and the file name make the address unique, so a station found by it can
        // only come from this case.
        url.Format("http://127.0.0.1:1/dde-test-%lu-%s", GetCurrentProcessId(), c.file);
        testsupport::WriteFileBytes(path, "[playlist]\r\nNumberOfEntries=1\r\nFile1=" + std::string(url) +
                                              "\r\nTitle1=DDE Test Radio\r\n");
        const int before = stations.GetCount();
        // Leaves the radio page first; otherwise a page still showing from the case before would
        // pass for one brought forward.
        ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_CONVERT));
        EXPECT_EQ(c.acknowledged, client.Execute(OpenCommand(path, c.length))) << c.name;
        StationEntry* pAdded = stations.FindByUrl(url);
        EXPECT_EQ(c.imported, pAdded != nullptr) << c.name;
        EXPECT_EQ(before + (c.imported ? 1 : 0), stations.GetCount()) << c.name;
        // Only a file that is opened brings the radio page forward.
        EXPECT_EQ(c.imported, TaskPaneView() == VIEW_RADIO) << c.name;
        if (pAdded != nullptr) {
            // Playback is stopped and the messages are cleaned up while the entry still exists,
            // because GetInfo is called on it; deleting comes last.
            g_pRadioForm->StopPlayback();
            g_pRadioForm->CleanupStationMessages(pAdded->GetInfo());
            stations.DeleteStation(pAdded);
        }
    }
}

TEST(MainFrameDde, ADisabledFrameAcknowledgesButOpensNothing)
{
    testsupport::TempFolder temp;
    const CString path = temp / "disabled.pls";
    CString url;
    url.Format("http://127.0.0.1:1/dde-disabled-%lu", GetCurrentProcessId());
    testsupport::WriteFileBytes(path, "[playlist]\r\nNumberOfEntries=1\r\nFile1=" + std::string(url) + "\r\n");
    CWnd* pFrame = TonwharfGetApp()->m_pMainFrame;
    DdeClient client;
    pFrame->EnableWindow(FALSE);
    EXPECT_TRUE(client.Execute(OpenCommand(path, 0)));
    // Enabled again before the last check, so the frame isn't left disabled for later tests.
    pFrame->EnableWindow(TRUE);
    EXPECT_EQ(nullptr, g_pRadioForm->GetStationList()->FindByUrl(url));
}

}  // namespace
