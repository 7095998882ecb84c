// The audio conversion page (view 4): a list of source files, the
// destination folder or the sources' own folders, the destination format
// panel and Convert, which runs CAudioConvertRun over the list. It hosts
// the NCT transform object and two file objects (source and destination).
#pragma once

#include <WharfFormView.h>
#include <KOREditFileOrFolder.h>
#include <KORFileDropTarget.h>
#include <KORLabel.h>
#include <KORSkinButton.h>
#include <KORTextProgressCtrl.h>
#include <KorListRowDrag.h>
#include <XListCtrl.h>

#include "AudioConvertRun.h"
#include "AudioFormatPanelControls.h"
#include "NCTSinkRecords.h"

#include <DSLibEncodeRecords.h>

#include <memory>
#include <vector>

class CDlgVurozA2ConvSettings;

class CConvertForm : public CWharfFormView, public NCTAudioTransform2Impl, public IAudioConvertRunView
{
    DECLARE_DYNCREATE(CConvertForm)
public:
    CConvertForm();
    ~CConvertForm() override;

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // The format index 0-5; reads the controls first unless told to skip.
    void SetFormat(int nFormat, bool bSkipReading);
    // A new entry for the file at the end of the list (the list is not rebuilt).
    void AddFile(const CString& path);
    void RefreshList();
    void RemoveSelected();
    // The settings dialog (command 1354) gets the page's choices; with OK
    // the page takes the dialog's, with Cancel nothing changes.
    void PrepareSettings(CDlgVurozA2ConvSettings& dialog);
    void ApplySettings(INT_PTR result, CDlgVurozA2ConvSettings& dialog);
    // The drop filter: the extension is one of text 2038.
    static BOOL IsConvertibleAudioFile(LPVOID pContext, LPCSTR lpszPath);

    std::vector<AudioConvertEntry>& Entries() { return m_entries; }
    CXListCtrl& List() { return m_list; }
    CAudioFormatPanel& Panel() { return m_panel; }
    IAudioFile2* DestinationFile() const { return m_pDestination.Get(); }
    bool IsReady() const { return m_run != nullptr; }

    // IAudioConvertRunView
    void SetRowImage(int nRow, int nImage) override;
    void ShowCurrentRow(int nRow) override;
    void SetProgress(int nPercent, const CString& text) override;
    void SetRunning(bool bRunning) override;
    int ShowMessage(UINT nStringId, UINT nType) override;
    void PumpMessages() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnFormatMp2() { SetFormat(AUDIO_CONVERT_MP2, false); }
    afx_msg void OnFormatMp3() { SetFormat(AUDIO_CONVERT_MP3, false); }
    afx_msg void OnFormatOgg() { SetFormat(AUDIO_CONVERT_OGG, false); }
    afx_msg void OnFormatWav() { SetFormat(AUDIO_CONVERT_WAV, false); }
    afx_msg void OnFormatWma() { SetFormat(AUDIO_CONVERT_WMA, false); }
    afx_msg void OnFormatAac() { SetFormat(AUDIO_CONVERT_AAC, false); }
    afx_msg void OnConvert();
    afx_msg void OnAddFiles();
    afx_msg void OnDeleteFiles() { RemoveSelected(); }
    afx_msg void OnMoveUp() { MoveSelected(-1); }
    afx_msg void OnMoveDown() { MoveSelected(1); }
    afx_msg void OnSettings();
    afx_msg void OnSaveToSourceDir();
    afx_msg void OnDestinationFolderChanged();
    afx_msg LRESULT OnFolderBrowsed(WPARAM wParam, LPARAM lParam);
    afx_msg void OnQualityChanged();
    afx_msg void OnChannelsChanged();
    afx_msg LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    afx_msg void OnUpdateListCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(!IsListLocked()); }
    DECLARE_MESSAGE_MAP()

private:
    // While a run works through the entries, none is added, removed or moved.
    bool IsListLocked() const { return m_run != nullptr && m_run->IsRunning(); }
    bool CreateObjects();
    void InitList();
    void BindLayout();
    void MoveSelected(int nStep);
    std::vector<int> SelectedRows() const;
    void WriteDestinationFolder();

    CAudioFormatPanel m_panel;
    std::vector<AudioConvertEntry> m_entries;
    Microsoft::WRL::ComPtr<IAudioFile2> m_pDestination;
    Microsoft::WRL::ComPtr<IAudioFile2> m_pSource;
    std::unique_ptr<CAudioConvertRun> m_run;
    CXListCtrl m_list;
    CImageList m_rowImages;
    CKORLabel m_sourceLabel;
    CKORLabel m_destinationLabel;
    CKORLabel m_formatLabel;
    CKORLabel m_effectsLabel;
    CKOREditFileOrFolder m_folderEdit;
    CKORTextProgressCtrl m_progress;
    CKORSkinButton m_convertButton;
    CBCGToolBar m_toolBar;
    BOOL m_bDeleteSource = FALSE;
    BOOL m_bSaveToSource = FALSE;
    int m_nQuality = 0;
    CString m_destinationFolder;
    bool m_bReverb = false;
    std::unique_ptr<CKORFileDropTarget> m_dropTarget;
    KorListRowDrag m_rowDrag;
    DSLibEncodeStatus m_encodeStatus;
    DSLibEncodeResult m_encodeResult;
};
