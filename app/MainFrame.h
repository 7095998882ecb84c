// Bravik's main window: a splitter with the task pane on the left and the
// current page on the right, the notification-area icon's clicks and menu,
// and a close that waits for disc and conversion work and for modal windows.
#pragma once

#include <BCGFrameWnd.h>
#include <KORSplitterWnd.h>

#include <memory>

class CTasksPaneView;

// Posted when the main window first shows: the rest of the start-up runs after it is painted.
const UINT WM_FINISH_START = WM_APP + 2;

class CMainFrame : public CBCGFrameWnd
{
    DECLARE_DYNCREATE(CMainFrame)
public:
    // Clears the application's notification record and sets its size and flags.
    CMainFrame();
    // Removes the notification icon.
    ~CMainFrame() override;

    bool m_bSuppressTrayMenu = false;
    // Asked (yes or no) before the window closes; empty asks nothing.
    CString m_strQuitQuestion;
    std::unique_ptr<CKORSplitterWnd> m_pSplitter;
    CTasksPaneView* m_pTasksPaneView = nullptr;

    // The frame's route (the active page, the frame, the application), then the task pane's commands.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Gives the new window its first size, centred in the work area.
    void PlaceAtStart();

    // Tab also moves between the page and the task pane.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // A close that came while a modal window was open, once none is (the
    // application calls it when idle).
    void ActOnDeferredClose();

protected:
    // The splitter, the task pane with every offered page, and the start view.
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // A second start's activation that a nested message loop dispatched here.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQueryDragIcon(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    // Acknowledges a command of at most 519 characters and runs it while the frame is enabled.
    afx_msg LRESULT OnDdeExecute(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFinishStart(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTrayRestore();
    afx_msg void OnTrayHelp();
    afx_msg void OnTrayExit();
    afx_msg void OnTrayRecording();

    DECLARE_MESSAGE_MAP()

private:
    void ShowTrayMenu();
    // Switches to the radio page and starts or stops recording its title.
    void ToggleRadioRecording();

    bool m_bTrayIconAdded = false;
    bool m_bCloseDeferred = false;
};
