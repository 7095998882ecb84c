// The audio editor page (view 2): the NCT editor control in place of its
// placeholder, two toolbars of commands, the document's name and format, and
// a progress bar for the control's block operations. The document logic
// lives in CEditDocument.
#pragma once

#include <WharfFormView.h>

#include "EditDocument.h"
#include "EditFileDialogs.h"
#include "NCTSinkRecords.h"

#include <KORLabel.h>
#include <KORTextProgressCtrl.h>

class CEditForm : public CWharfFormView, public NCTAudioEditor2Impl
{
    DECLARE_DYNCREATE(CEditForm)
public:
    CEditForm();
    ~CEditForm() override;

    void OnInitialUpdate() override;

    CEditDocument& Document() { return m_document; }
    // Tests answer the file dialogs in place of the system's.
    void SetFileDialogs(IEditFileDialogs& dialogs) { m_document.SetDialogs(dialogs); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnBlockOperation(LONG percent) override;
    void OnEndOperation() override;

    afx_msg void OnEditCommand(UINT nId);
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();

private:
    // The control's look: no border, the application's colours, time scale.
    void SetUpEditorLook();
    // The document's name and format in the status texts.
    void UpdateStatus();

    CEditFileDialogs m_systemDialogs;
    CEditDocument m_document;
    CBCGToolBar m_UpperBar;
    CBCGToolBar m_LowerBar;
    CKORLabel m_StatusHeading;
    CKORLabel m_EditorHeading;
    CKORTextProgressCtrl m_Progress;

    DECLARE_MESSAGE_MAP()
};
