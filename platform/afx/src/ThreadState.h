// What the window layer keeps per thread.
#pragma once

#include "afxcmn.h"
#include "HandleMap.h"

struct AfxThreadState
{
    AfxThreadState();
    ~AfxThreadState();
    AfxThreadState(const AfxThreadState&) = delete;
    AfxThreadState& operator=(const AfxThreadState&) = delete;

    HandleMap<HWND, CWnd> windows{&CWnd::m_hWnd};
    HandleMap<HDC, CDC> dcs{&CDC::m_hDC};
    HandleMap<HGDIOBJ, CGdiObject> gdiObjects{&CGdiObject::m_hObject};
    HandleMap<HMENU, CMenu> menus{&CMenu::m_hMenu};
    HandleMap<HIMAGELIST, CImageList> imageLists{&CImageList::m_hImageList};

    // The CWinThread of this thread, or null.
    CWinThread* pCurrentThread = nullptr;
    // The window object that the creation hook attaches next, and the hook.
    CWnd* pWndInit = nullptr;
    HHOOK hHookCbt = nullptr;
    // The message being handled, for Default() and reflection.
    MSG lastSentMsg = {};
    // A message loop's message when the thread has no CWinThread.
    MSG msgCur = {};
    // Control notifications to this window are dropped during UpdateData.
    HWND hLockoutNotifyWindow = nullptr;
    // The tool tip shared by the windows with tool tips on, and the tool it has now.
    HWND hToolTip = nullptr;
    TOOLINFOA lastTool = {};
    INT_PTR nLastToolHit = -1;
    // The last mouse position seen by IsIdleMessage.
    POINT ptCursorLast = {-1, -1};
    UINT nMsgLast = 0;
    // When a timer tick last restarted idle work.
    ULONGLONG nLastTimerIdle = 0;
};

// The least time between two timer ticks that restart idle work.
constexpr ULONGLONG kTimerIdleSpacingMs = 250;

AfxThreadState& AfxGetThreadState();

// Deletes the temporary wrappers of every handle map of the thread.
void AfxDeleteTempMaps();
// Takes one message from the queue and dispatches it through the
// PreTranslateMessage chain of the thread; FALSE on WM_QUIT.
BOOL AfxInternalPumpMessage(MSG& msg, CWinThread* pThread);
BOOL AfxInternalIsIdleMessage(MSG* pMsg);
// The message that the calling thread's message loop took last.
MSG& AfxCurrentLoopMessage();
// The whole text of a window.
CString AfxWindowText(HWND hWnd);
// Registers AFX_WND_CLASS and AFX_FRAME_CLASS once.
void AfxRegisterDefaultClasses();
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
