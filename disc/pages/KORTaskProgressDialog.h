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
#include <KORChartWnd.h>
#include <KORTaskProgressDialogBase.h>

// Posted by a modeless dialog to its owner when it is to be closed; the owner destroys it.
#define WM_KOR_TASKDLG_FINISHED (WM_USER + 105)

// The dialog template.
#define IDD_KOR_TASK_PROGRESS 28023

class CKORTaskProgressDialog : public CKORTaskProgressDialogBase, public Cutlane::CutlaneTaskManager
{
    DECLARE_DYNAMIC(CKORTaskProgressDialog)
public:
    explicit CKORTaskProgressDialog(CWnd* pOwner);
    ~CKORTaskProgressDialog() override;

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
    int GetEndState() const { return GetShownState(); }

    bool m_bModal = true;
    bool m_bRateInSpeedUnits = true;
    bool m_bHideCurrentTask = false;
    bool m_bNoHeader = false;
    bool m_bHideChart = false;
    COLORREF m_crChartGrid = 0x82FE9A;

protected:
    KOR::TaskManager& Tasks() override { return *this; }
    KorProgressCloseAction CloseAction() const override;
    bool IsRunning() const override;
    void ShowRecorded() override;
    // The application's message box.
    int ShowMessage(LPCSTR lpszText, UINT nType) override;
    void PrepareTemplate() override;
    void InitControls() override;
    void OnRunCancelled() override;
    void OnRunEnded(int state) override;
    // A modeless dialog asks its owner to close it.
    void EndWith(int nResult) override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyRateEvent(const DiscRateEvent& event);
    void ApplyChartChange(const DiscRateScale::Change& change);
    void ApplyCountdown(int event);
    // The drive of the running disc task reports the medium.
    void LearnMedia();

    DiscProgressRecord m_Record;
    bool m_bEnded = false;
    int m_nBlockSize = 2048;
    DiscRateScale m_Scale;
    int m_nChartStep = 10;
    DiscCountdown m_Countdown;

    CKORChartWnd m_Chart;
};
