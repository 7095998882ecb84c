// The base of the dialogs in which a run of tasks executes; the dialog is
// also the run's task manager (its owner's other base). Workers only record
// what happened and ask for a refresh; the dialog shows it on its own
// thread: the report lines, the current and overall bars, the start and the
// remaining time, the progress in its owner's caption. It asks the workers'
// questions on its thread, turns Cancel into Close when the run ends, asks
// before cancelling a running one and saves the report log.
#pragma once

#include <afxwin.h>

#include <DSGQuestionRelay.h>
#include <KORDialogHeader.h>
#include <KORLabel.h>
#include <KORLogListCtrl.h>
#include <KORResizeableDialog.h>
#include <KORSkinButton.h>
#include <KORTextProgressCtrl.h>
#include <KorProgressCloseAction.h>
#include <KorTaskManager.h>

#include <atomic>
#include <vector>

// The resource numbers of a progress dialog's template and texts.
struct KORTaskProgressTemplate
{
    UINT dialog;
    int logList;
    int currentBar;
    int overallBar;
    int startTime;
    int remainingTime;
    int saveLog;
    UINT closeText;       // the Cancel button once the run has ended
    UINT cancelQuestion;  // asked before a running run is cancelled
};

class CKORTaskProgressDialogBase : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CKORTaskProgressDialogBase)
public:
    void SetTitle(LPCSTR lpszTitle);

protected:
    // A cancelled run is waited for up to dwCancelWaitMs.
    CKORTaskProgressDialogBase(const KORTaskProgressTemplate& parts, CWnd* pOwner, DWORD dwCancelWaitMs);

    // The owner's task manager.
    virtual KOR::TaskManager& Tasks() = 0;
    // What the Cancel/Close button does in the run's state now.
    virtual KorProgressCloseAction CloseAction() const = 0;
    // The run has not ended yet (asked again once the cancel question is answered).
    virtual bool IsRunning() const = 0;
    // Shows what the workers recorded since the last refresh.
    virtual void ShowRecorded() = 0;
    // Every message box of the dialog.
    virtual int ShowMessage(LPCSTR lpszText, UINT nType) = 0;
    // Before the resizeable start, which takes the template's size as the smallest one.
    virtual void PrepareTemplate() {}
    // After it: the owner's own controls and how every control moves.
    virtual void InitControls() {}
    // A Cancel click the owner takes for itself; true when taken.
    virtual bool TakeCancelClick() { return false; }
    // The run was cancelled from the dialog and has ended.
    virtual void OnRunCancelled() {}
    // The run shown has come to its end state (1 ended, 2 completed).
    virtual void OnRunEnded(int) {}
    // Ends the dialog with nResult.
    virtual void EndWith(int nResult);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter does not end the run; Esc goes to the Cancel button.
    void OnOK() override {}

    // From any thread: the dialog refreshes once on its thread.
    void RequestRefresh();
    // A question from a worker, shown on the dialog's thread.
    int RelayQuestion(LPCSTR lpszText, UINT nType);
    bool IsUiThread() const;
    // For the owner's destructor: ends the run while the whole dialog exists,
    // so that no worker reaches a half-destroyed one nor asks unserved.
    void EndRun(bool bTasksLeft, DWORD dwWaitMs);

    // For ShowRecorded.
    void AddLogLines(const std::vector<KOR::ReportEntry>& entries);
    void ShowBar(CKORTextProgressCtrl& bar, int nPos, LPCSTR lpszText);
    void ShowOwnerCaption(LPCSTR lpszCaption);
    // The state the run has come to (0 running); an end turns Cancel into Close.
    void ShowState(int state);
    int GetShownState() const { return m_nShownState; }

    // The window whose caption shows the progress, when it still exists.
    CWnd* GetProgressOwner() const;
    const CString& GetSavedCaption() const { return m_strSavedCaption; }
    bool HasBitmapCaption() const { return m_bBitmapCaption; }
    // In 100-ns units.
    static LONGLONG NowTicks();
    LONGLONG ElapsedTicks();

    afx_msg void OnCancelOrClose();
    afx_msg void OnSaveLog();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnServeQuestions(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CKORDialogHeader m_Header;
    CKORTextProgressCtrl m_CurrentBar;
    CKORTextProgressCtrl m_OverallBar;
    CKORLabel m_RemainingTime;
    CKORSkinButton m_CancelButton;

private:
    bool PostToWindow(UINT message);
    void Refresh();
    void CancelRun();

    CWnd* m_pOwner;
    const KORTaskProgressTemplate m_Parts;
    const DWORD m_dwCancelWaitMs;
    const DWORD m_dwUiThread;
    CDSGQuestionRelay m_Questions;
    std::atomic<HWND> m_hWndSafe{nullptr};  // read by workers; cleared when the window goes
    std::atomic<bool> m_bRefreshPosted{false};
    int m_nShownState = 0;
    bool m_bCancelling = false;
    bool m_bBitmapCaption = false;
    CString m_strTitle;
    CString m_strSavedCaption;

    CKORLogListCtrl m_LogList;
    CKORLabel m_StartTime;
    CKORSkinButton m_SaveLogButton;
};
