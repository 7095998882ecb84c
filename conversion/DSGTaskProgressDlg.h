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
#include "DSGTaskManager.h"
#include "DSGTaskProgressModel.h"
#include "TaskProgressResource.h"

#include <KORTaskProgressDialogBase.h>

#include <memory>
#include <mutex>

class CDSGTaskProgressDlg : public CKORTaskProgressDialogBase, public CDSGTaskManager
{
    DECLARE_DYNAMIC(CDSGTaskProgressDlg)
public:
    explicit CDSGTaskProgressDlg(CWnd* pOwner);
    // Ends the run while the dialog is whole; the manager's part then deletes the tasks.
    ~CDSGTaskProgressDlg() override;

    void SetTargetFolder(LPCSTR lpszFolder);
    void SetIconInsteadOfHeader(bool bIcon);
    // The power-off and its countdown in seconds (the system's and 30 unless set).
    void SetPowerOff(std::unique_ptr<IDSGPowerOff> pPowerOff, int nCountdownSeconds);

    // Questions of other threads are shown on the dialog's thread.
    int MessageBox(LPCSTR lpszText, UINT nType) override;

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
    KOR::TaskManager& Tasks() override { return *this; }
    KorProgressCloseAction CloseAction() const override;
    bool IsRunning() const override;
    void ShowRecorded() override;
    // The system's message box over the dialog.
    int ShowMessage(LPCSTR lpszText, UINT nType) override;
    void PrepareTemplate() override;
    void InitControls() override;
    // Stops the power-off countdown.
    bool TakeCancelClick() override;
    void OnRunCancelled() override;
    void OnRunEnded(int state) override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnOpenTarget();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void OfferToDeleteIncompleteFiles();
    void StartPowerOffCountdown();
    void StopPowerOffCountdown();
    void ShowCountdown();

    CString m_strTargetFolder;
    bool m_bIconInsteadOfHeader = false;
    CDSGTaskProgressModel m_Model;
    std::unique_ptr<IDSGPowerOff> m_pPowerOff;
    int m_nCountdownSeconds = 30;
    CDSGPowerOffCountdown m_Countdown;
    CString m_strPowerOffText;
    std::mutex m_directLock;  // the direct encoder slots' destination
    CString m_strLastDestination;

    CStatic m_TopBitmap;
    CKORSkinButton m_OpenTarget;
    CButton m_PowerOffCheck;
};
