// The dialog in which a disc operation (recording or erasing) runs: it is
// also the task manager that runs it, shows the overall and current-task
// progress, the drive's transfer rate, the report log, the start and the
// remaining time, keeps the screen saver off while open and turns Cancel
// into Close when the operation ends. What arrives on the worker thread is
// recorded and posted; the dialog shows it on its own thread and asks the
// task's questions there.
#pragma once

#include <afxwin.h>

#include "DiscProgressRecord.h"

#include <CutlaneTasks.h>
#include <DSGQuestionRelay.h>
#include <KORChartWnd.h>
#include <KORDialogHeader.h>
#include <KORLabel.h>
#include <KORLogListCtrl.h>
#include <KORResizeableDialog.h>
#include <KORSkinButton.h>
#include <KORTextProgressCtrl.h>

#include <atomic>

// Posted by a modeless dialog to its owner when it is to be closed; the owner destroys it.
#define WM_KOR_TASKDLG_FINISHED (WM_USER + 105)

// The dialog template.
#define IDD_KOR_TASK_PROGRESS 28023

class CKORTaskProgressDialog : public CKORResizeableDialog, public Cutlane::CutlaneTaskManager
{
    DECLARE_DYNAMIC(CKORTaskProgressDialog)
public:
    explicit CKORTaskProgressDialog(CWnd* pOwner);
    ~CKORTaskProgressDialog() override;

    void SetTitle(LPCSTR lpszTitle);

    // The task's questions, from the worker: shown on the dialog's thread.
    int MessageBox(LPCSTR lpszText, UINT nType) override;

    // The manager's and the task's notifications, on the worker thread.
    void OnReport(const KOR::ReportEntry& entry) override;
    void OnProgress(double current, double overall, LONGLONG* pRemaining) override;
    void OnStepStarted(int seconds) override;
    void OnStepEnded() override;
    void OnCompleted() override;
    void OnCancelled(int taskNumber) override;
    void OnFailed(int taskNumber, int taskState) override;
    void OnTransferProgress(int64_t done, int64_t total) override;
    void OnRateReset() override;

    // 0 running, 1 cancelled (or failed), 2 completed.
    int GetEndState() const { return m_nShownState; }

    bool m_bModal = true;
    bool m_bRateInSpeedUnits = true;
    bool m_bHideCurrentTask = false;
    bool m_bNoHeader = false;
    bool m_bHideChart = false;
    COLORREF m_crChartGrid = 0x82FE9A;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter does not end the dialog; only its button does.
    void OnOK() override {}
    // Every message box of the dialog: the application's.
    virtual int ShowMessage(LPCSTR lpszText, UINT nType);

    afx_msg void OnCancelOrClose();
    afx_msg void OnSaveLog();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnServeQuestions(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool PostToWindow(UINT message);
    void Refresh();
    void ApplyRateEvent(const DiscRateEvent& event);
    void ApplyChartChange(const DiscRateScale::Change& change);
    void ApplyCountdown(int event);
    void ShowEnd(int state);
    void EndWith(int nResult);
    // The drive of the running disc task reports the medium.
    void LearnMedia();

    CWnd* m_pOwner;
    DWORD m_dwUiThread;
    CDSGQuestionRelay m_Questions;
    DiscProgressRecord m_Record;
    std::atomic<HWND> m_hWndSafe{nullptr};  // read by the worker; cleared when the window goes
    std::atomic<bool> m_bRefreshPosted{false};
    int m_nShownState = DISC_PROGRESS_RUNNING;
    bool m_bCancelling = false;
    bool m_bEnded = false;
    bool m_bThemed = false;
    int m_nBlockSize = 2048;
    CString m_strTitle;
    CString m_strSavedCaption;
    DiscRateScale m_Scale;
    int m_nChartStep = 10;
    DiscCountdown m_Countdown;

    CKORDialogHeader m_Header;
    CKORChartWnd m_Chart;
    CKORLogListCtrl m_LogList;
    CKORTextProgressCtrl m_CurrentBar;
    CKORTextProgressCtrl m_OverallBar;
    CKORSkinButton m_CancelButton;
    CKORSkinButton m_SaveLogButton;
    CKORLabel m_StartTime;
    CKORLabel m_RemainingTime;
};
