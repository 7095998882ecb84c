// The erase page "Erase RW Media" (view 10): a recorder, quick or full erase
// and Erase, which runs the burn task's erase in a modeless disc progress
// dialog; Eject ejects the recorder's disc.
#pragma once

#include <WharfFormView.h>

#include "KORTaskProgressDialog.h"
#include "NCTWriterEvents.h"

#include <KORButton.h>
#include <KORLabel.h>
#include <KORPhyDriveCombo.h>
#include <KORSkinButton.h>
#include <KORTextProgressCtrl.h>
#include <KorCurrentDialogScope.h>

#include <optional>

class TaskBurnCreatedTree;

class CBlankDiscForm : public CWharfFormView, public NCTWriterEvents
{
    DECLARE_DYNCREATE(CBlankDiscForm)
public:
    CBlankDiscForm();
    // Destroys a progress dialog that is still open; the disc is no longer busy then.
    ~CBlankDiscForm() override;

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // Erase is enabled exactly when there is a recorder.
    void OnWriterChanged(bool bFlag) override;

    CKORTaskProgressDialog* GetProgressDialog() const { return m_pProgress; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The progress dialog's end and the registered stop message.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnErase();
    afx_msg void OnEject();
    // The controls of an idle page; 0.
    LRESULT OnStopErase(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void EnableControls(bool bEnable);
    void DestroyProgressDialog();
    // The task's texts: the chosen method's button text, the task name, without "&".
    CString MethodText();
    // Starts the dialog with the task; false when it could not be shown.
    bool StartErase(TaskBurnCreatedTree* pTask);

    CKORLabel m_RecorderLabel;
    CKORLabel m_MethodLabel;
    CKORPhyDriveDoc m_RecorderDoc;
    CKORPhyDriveCombo m_Recorder;
    CKORSkinButton m_EjectButton;
    CKORSkinButton m_EraseButton;
    CKORButton m_QuickButton;
    CKORButton m_FullButton;
    CKORButton m_EjectAfterButton;
    CKORTextProgressCtrl m_Progress;
    int m_nMethod = 0;  // 0 quick, 1 full
    BOOL m_bEjectAfter = TRUE;

    CKORTaskProgressDialog* m_pProgress = nullptr;
    std::optional<CKorCurrentDialogScope> m_currentDialog;  // names the dialog while it is open
    TaskBurnCreatedTree* m_pTask = nullptr;                 // owned by the dialog's manager
};
