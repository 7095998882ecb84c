// The disc recording page (view 6, "Record CD/DVD"): a compilation of files
// and folders for a data disc or of audio files for an audio CD, its size
// against the disc's capacity, the writer, speed and disc name, and Start,
// which hands the compilation's file tree to a burn task running in a
// modeless disc progress dialog.
#pragma once

#include <WharfFormView.h>
#include <KORButton.h>
#include <KORFileDropTarget.h>
#include <KORLabel.h>
#include <KORPhyDriveCombo.h>
#include <KORSkinButton.h>
#include <KORTextProgressCtrl.h>
#include <KorCurrentDialogScope.h>
#include <KorDeviceChangeObserver.h>
#include <KorListRowDrag.h>
#include <KorMediaLevelCtrl.h>
#include <XListCtrl.h>

#include "BurnAudioSizes.h"
#include "BurnCompilation.h"
#include "CutlaneFileTree.h"
#include "NCTWriterEvents.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CDlgVurozA2CDBurnSettings;
class CKORTaskProgressDialog;
class TaskBurnCreatedTree;

class CCDBurnForm : public CWharfFormView, public NCTWriterEvents, public DeviceChangeObserver
{
    DECLARE_DYNCREATE(CCDBurnForm)
public:
    CCDBurnForm();
    ~CCDBurnForm() override;

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnWriterChanged(bool bFlag) override;
    void OnDeviceChange(WPARAM wParam, LPARAM lParam) override;

    // Appends the paths (folders only in data mode), then refreshes the list and the size.
    void AddPaths(const CStringArray& paths);
    void RefreshList();
    void UpdateTotalSize();
    void DeleteSelected();
    // The settings dialog gets the page's choices; with OK the page takes the dialog's.
    void PrepareSettings(CDlgVurozA2CDBurnSettings& dialog);
    void ApplySettings(INT_PTR result, CDlgVurozA2CDBurnSettings& dialog);
    // The drop filter: audio mode takes only the audio extensions.
    static BOOL FilterDroppedFile(LPVOID pContext, LPCSTR lpszPath);

    const BurnCompilation& Compilation() const { return m_compilation; }
    BurnAudioSizes& AudioSizes() { return m_audioSizes; }
    CXListCtrl& List() { return m_list; }
    CKorMediaLevelCtrl& Gauge() { return m_gauge; }
    uint64_t TotalSize() const { return m_nTotalSize; }
    bool IsBusy() const { return m_bBusy; }
    bool IsAudioMode() const;
    CKORTaskProgressDialog* ProgressDialog() const { return m_pDialog.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnAddFiles();
    afx_msg void OnDeleteFiles() { DeleteSelected(); }
    afx_msg void OnMoveUp() { MoveSelected(-1); }
    afx_msg void OnMoveDown() { MoveSelected(1); }
    afx_msg void OnStart();
    afx_msg void OnMore();
    afx_msg void OnSettings();
    afx_msg void OnAudioCD();
    afx_msg void OnDataDisc();
    afx_msg void OnDriveChanged();
    afx_msg void OnDiscNameChanged();
    afx_msg LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStopWriting(WPARAM wParam, LPARAM lParam);
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateListCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bBusy); }
    DECLARE_MESSAGE_MAP()

private:
    void InitList();
    void BindLayout();
    void MoveSelected(int nStep);
    std::vector<int> SelectedRows() const;
    void SetGaugeKind(int nKind);
    void StartBurn();
    bool BuildFileTree();
    // Starts the dialog with the task; false when it could not be started.
    bool RunBurnDialog();
    // Undoes a start that could not run: flags cleared, controls enabled, a message.
    void AbandonStart();
    void EnableRunControls(bool bEnable);
    void CloseProgressDialog();
    // What the status line says of the run's task as it stands.
    CString RunEndStatusNow() const;
    // The end of a run: the status line, and the controls free again.
    void StopBurn(const CString& status);
    bool IsDiscBusy() const;
    void SetDiscBusy(bool bBusy);

    BurnCompilation m_compilation;
    BurnAudioSizes m_audioSizes;
    uint64_t m_nTotalSize = 0;
    bool m_bBusy = false;
    bool m_bUpdating = false;
    bool m_bOwnDiscBusy = false;  // the flag when no application answers
    std::unique_ptr<CKORTaskProgressDialog> m_pDialog;
    std::optional<CKorCurrentDialogScope> m_currentDialog;  // names the dialog while it is open
    TaskBurnCreatedTree* m_pTask = nullptr;                 // owned by the dialog's task manager
    Cutlane::FileTree m_tree;
    std::unique_ptr<CKORFileDropTarget> m_dropTarget;
    KorListRowDrag m_rowDrag;

    CXListCtrl m_list;
    CImageList m_rowImages;
    CBCGToolBar m_toolBar;
    CKORLabel m_formatLabel;
    CKORLabel m_filesLabel;
    CKORLabel m_sizeLabel;
    CKORLabel m_writerLabel;
    // Texts that change over the page's painted background.
    CKORLabel m_sizeText;
    CKORLabel m_statusText;
    CKORButton m_audioButton;
    CKORButton m_dataButton;
    CKORButton m_ejectButton;
    CKorMediaLevelCtrl m_gauge;
    CKORPhyDriveDoc m_driveDoc;
    CKORPhyDriveCombo m_driveCombo;
    CComboBox m_speedCombo;
    CKORSkinButton m_moreButton;
    CKORSkinButton m_startButton;
    CKORTextProgressCtrl m_progress;
};
