// The modal dialog in which a conversion run executes: it is also the run's
// task manager. Workers only record what happened (progress, report lines,
// the end) and post; the dialog shows it on its own thread, mirrors the
// percentage in its owner's caption, asks the workers' questions there,
// cancels on request and may switch the computer off after a countdown.
#pragma once

// The framework's headers go before the media headers.
#include <afxwin.h>

#include "BEEncoderRecords.h"
#include "DSGPowerOff.h"
#include "DSGQuestionRelay.h"
#include "DSGTaskProgressModel.h"
#include "TaskProgressResource.h"

#include <KORDialogHeader.h>
#include <KORLabel.h>
#include <KORLogListCtrl.h>
#include <KORResizeableDialog.h>
#include <KORSkinButton.h>
#include <KORTextProgressCtrl.h>
#include <KorTaskManager.h>

#include <atomic>
#include <memory>
#include <mutex>

// The task-manager part: its workers' questions go through the relay.
class CDSGTaskManager : public KOR::TaskManager
{
public:
    // Questions of other threads are shown on the thread that makes the manager.
    CDSGTaskManager(CWnd* pOwner, std::function<bool()> wake);

    int MessageBox(LPCSTR lpszText, UINT nType) override;

protected:
    CDSGQuestionRelay m_Questions;

private:
    DWORD m_dwUiThread;
};

class CDSGTaskProgressDlg : public CKORResizeableDialog, public CDSGTaskManager
{
    DECLARE_DYNAMIC(CDSGTaskProgressDlg)
public:
    explicit CDSGTaskProgressDlg(CWnd* pOwner);
    // Restores the owner's caption; the manager's part then ends the run and deletes the tasks.
    ~CDSGTaskProgressDlg() override;

    void SetTitle(LPCSTR lpszTitle);
    void SetTargetFolder(LPCSTR lpszFolder);
    void SetIconInsteadOfHeader(bool bIcon);
    // The power-off and its countdown in seconds (the system's and 30 unless set).
    void SetPowerOff(std::unique_ptr<IDSGPowerOff> pPowerOff, int nCountdownSeconds);

    // The manager's callbacks, from its worker or the encoder's.
    void OnReport(const KOR::ReportEntry& entry) override;
    void OnCompleted() override;
    void OnCancelled(int taskNumber) override;
    void OnProgress(double current, double overall, LONGLONG* pRemaining) override;

    // For a client that connects a batch encoder directly.
    virtual void OnEncoderProgress(BEProgressInfo info);
    virtual void OnEncodingFinished();
    virtual void OnEncoderError(BEErrorInfo info);

    const CDSGTaskProgressModel& GetModel() const { return m_Model; }
    const CDSGPowerOffCountdown& GetCountdown() const { return m_Countdown; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter does not end the run; Esc goes to the Cancel button.
    void OnOK() override {}
    // Every message box of the dialog, on its own thread: the system's over the dialog.
    virtual int ShowMessage(LPCSTR lpszText, UINT nType);

    afx_msg void OnCancelOrClose();
    afx_msg void OnSaveLog();
    afx_msg void OnOpenTarget();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnServeQuestions(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool PostToWindow(UINT message);
    void ApplySnapshot();
    void CancelRun();
    void OfferToDeleteIncompleteFiles();
    void StartPowerOffCountdown();
    void StopPowerOffCountdown();
    void ShowCountdown();
    void EndWith(int nResult);

    CWnd* m_pOwner;
    std::atomic<HWND> m_hWndSafe{nullptr};  // read by workers; cleared when the window goes
    std::atomic<bool> m_bRefreshPosted{false};
    int m_nShownState = DSG_STATE_RUNNING;
    bool m_bBitmapCaption = false;
    CString m_strTitle;
    CString m_strTargetFolder;
    bool m_bIconInsteadOfHeader = false;
    bool m_bCancelling = false;
    CDSGTaskProgressModel m_Model;
    std::unique_ptr<IDSGPowerOff> m_pPowerOff;
    int m_nCountdownSeconds = 30;
    CDSGPowerOffCountdown m_Countdown;
    CString m_strPowerOffText;
    std::mutex m_directLock;  // the direct encoder slots' destination
    CString m_strLastDestination;

    CKORDialogHeader m_Header;
    CStatic m_TopBitmap;
    CKORTextProgressCtrl m_CurrentBar;
    CKORTextProgressCtrl m_OverallBar;
    CKORLogListCtrl m_LogList;
    CKORLabel m_StartTime;
    CKORLabel m_RemainingTime;
    CKORSkinButton m_SaveLog;
    CKORSkinButton m_OpenTarget;
    CKORSkinButton m_CancelButton;
    CButton m_PowerOffCheck;
};
