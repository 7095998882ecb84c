// The file chooser: a folder tree, the shell list of the folder chosen in it
// (only files that pass the filter) and the list of chosen files or folders,
// which the user fills by dragging, double-clicking or dropping and empties
// with Delete or by dragging rows out of it. OK hands back the chosen paths
// and remembers the folder shown under the caller's number.
#pragma once

#include "KORBCGShellTree.h"
#include "KORSkinButton.h"
#include "KorBCGShellList.h"
#include "KorChosenFile.h"
#include "XListCtrl.h"

#include <KORResizeableDialog.h>

#include <shlobj.h>

#include <map>
#include <memory>

class CKORFileDropTarget;

// The dialog's resource ids.
enum : UINT {
    IDD_KOR_BROWSE_FOR_FILES = 28056,
    IDC_KOR_BFF_LABEL = 50030,
    IDC_KOR_BFF_TREE = 50031,
    IDC_KOR_BFF_SHELL_LIST = 50032,
    IDC_KOR_BFF_TOTAL = 50033,
    IDC_KOR_BFF_CHOSEN_LIST = 50034,
    IDC_KOR_BFF_REMOVE_CURSOR = 28020,
    IDS_KOR_BFF_FOLDERS_TITLE = 30306,
    IDS_KOR_BFF_FOLDERS_LABEL = 30307,
};

// The chosen list's drop target tells the dialog of a drop: wParam is the
// drop target, lParam the target window.
#define WM_KOR_BFF_DROPFILES (WM_USER + 106)

class CKorBrowseForFilesDlg : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CKorBrowseForFilesDlg)
public:
    // The filter as for KorFileFilterAccepts (lower-cased here); the folder
    // shown at OK is remembered under the number (KorDialogProfileKey).
    CKorBrowseForFilesDlg(CWnd* pParent, LPCSTR lpszFilter, UINT nRememberNumber);
    ~CKorBrowseForFilesDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Settable before DoModal.
    BOOL m_bFoldersMode = FALSE;
    SHCONTF m_nItemTypes;
    // Empty: the folder remembered under the number.
    CString m_strStartFolder;
    HICON m_hIcon = nullptr;
    // Handed to the bitmap caption when the visual manager has one.
    int m_nCaptionFlag = 1;

    // After OK: the chosen rows' paths in row order.
    CStringArray m_arrResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnLayoutChanged() override;

    afx_msg void OnDestroy();
    afx_msg LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShellListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnShellListBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnShellListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnChosenBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnChosenKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);

    DECLARE_MESSAGE_MAP()

private:
    // Adds a row for the path unless one has it already (any case), which
    // is then selected; a new row is selected too.
    void AddChosenPath(LPCSTR lpszPath);
    // The shell list's selected items, when it shows a folder.
    void AddShellSelection();
    void DeselectChosen();
    void RemoveSelectedChosen();
    void UpdateTotal();
    void SetUpChosenList();
    // The label with as many of the filter's kinds as its width shows.
    void ShowFilterInLabel();
    const ChosenFile* GetChosenFile(int nRow) const;
    static void SelectAll(CListCtrl& list);
    // The internal drag of chosen rows ends; TRUE when it was running.
    BOOL EndChosenDrag();
    static BOOL AcceptsDroppedFile(LPVOID pContext, LPCSTR lpszPath);

    CString m_strFilter;
    // The label's own text in files mode; empty in folders mode.
    CString m_strLabel;
    UINT m_nRememberNumber;
    CKORBCGShellTree m_tree;
    CKorBCGShellList m_shellList;
    CXListCtrl m_chosenList;
    CKORSkinButton m_okButton;
    CKORSkinButton m_cancelButton;
    CToolTipCtrl m_toolTip;
    std::unique_ptr<CKORFileDropTarget> m_pDropTarget;
    struct ComRelease
    {
        void operator()(IUnknown* pUnknown) const { pUnknown->Release(); }
    };
    // The shell's drag images of files dragged out of the dialog (none when the shell has none).
    std::unique_ptr<IDragSourceHelper, ComRelease> m_pDragSourceHelper;
    // The image of an internal drag of chosen rows while it runs.
    std::unique_ptr<CImageList> m_pDragImage;
    HCURSOR m_hRemoveCursor = nullptr;
    // The chosen rows' records by the row value that the row keeps.
    std::map<DWORD, std::unique_ptr<ChosenFile>> m_chosenFiles;
    DWORD m_nNextChosenId = 1;
};
