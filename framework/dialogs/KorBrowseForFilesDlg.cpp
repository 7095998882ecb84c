/*
 * Lets the user gather files from a shell tree and list into a second list, and returns their
 * paths in m_arrResult. Files come in by double-click, by drop, or on OK when nothing was chosen,
 * and each goes through AddChosenPath, which skips duplicates. A chosen row is tied to its entry
 * in m_chosenFiles by an id stored with the row, so the two have to be added and removed together.
 * Dragging rows out of the chosen list removes them; the dialog runs that drag itself under mouse
 * capture. OK also stores the current folder, which a later dialog with the same number starts in.
 */
#include "KorBrowseForFilesDlg.h"

#include "KORFileDropTarget.h"
#include "KORFileDragSource.h"
#include "KORVisualManager.h"
#include "KorAppHelpers.h"
#include "KorFileColumns.h"
#include "KorFileFilter.h"
#include "KorProfileKey.h"
#include "KorShellFileUtils.h"
#include "KorWindowUtils.h"
#include "KorWindowsVersion.h"

#include <iterator>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CKorBrowseForFilesDlg, CKORResizeableDialog)

BEGIN_MESSAGE_MAP(CKorBrowseForFilesDlg, CKORResizeableDialog)
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(WM_KOR_BFF_DROPFILES, &CKorBrowseForFilesDlg::OnDropFiles)
    ON_NOTIFY(NM_DBLCLK, IDC_KOR_BFF_SHELL_LIST, &CKorBrowseForFilesDlg::OnShellListDblClk)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_KOR_BFF_SHELL_LIST, &CKorBrowseForFilesDlg::OnShellListBeginDrag)
    ON_NOTIFY(LVN_KEYDOWN, IDC_KOR_BFF_SHELL_LIST, &CKorBrowseForFilesDlg::OnShellListKeyDown)
    ON_NOTIFY(TVN_BEGINDRAGA, IDC_KOR_BFF_TREE, &CKorBrowseForFilesDlg::OnTreeBeginDrag)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_KOR_BFF_CHOSEN_LIST, &CKorBrowseForFilesDlg::OnChosenBeginDrag)
    ON_NOTIFY(LVN_KEYDOWN, IDC_KOR_BFF_CHOSEN_LIST, &CKorBrowseForFilesDlg::OnChosenKeyDown)
END_MESSAGE_MAP()

namespace {
// The chosen list's columns after the icon, as column kinds.
const int kChosenColumns[] = {KOR_FILECOLUMN_NAME, KOR_FILECOLUMN_PATH, KOR_FILECOLUMN_SIZE, KOR_FILECOLUMN_MODIFIED};
// Has to keep the order of kChosenColumns, moved up by one for the icon: the size kind has index 2
// there and is column 3 here.
enum : int { kChosenIcon = 0, kChosenName = 1, kChosenPath = 2, kChosenSize = 3, kChosenModified = 4 };

CRect ScreenRect(const CWnd& wnd)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    return rect;
}
}  // namespace

CKorBrowseForFilesDlg::CKorBrowseForFilesDlg(CWnd* pParent, LPCSTR lpszFilter, UINT nRememberNumber)
    : CKORResizeableDialog(IDD_KOR_BROWSE_FOR_FILES, pParent),
      m_nItemTypes(SHCONTF_NONFOLDERS | (KorIsWindowsNT() ? SHCONTF_INIT_ON_FIRST_NEXT : 0)),
      m_strFilter(lpszFilter),
      m_nRememberNumber(nRememberNumber),
      m_shellList(lpszFilter)
{
    // Only this copy is lowered; the shell list was built with the caller's text.
    m_strFilter.MakeLower();
    IDragSourceHelper* pHelper = nullptr;
    // If the helper cannot be created the pointer stays empty and the dialog still works; the drag
    // functions are then handed a null helper.
    if (SUCCEEDED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDragSourceHelper,
                                   reinterpret_cast<void**>(&pHelper))))
        m_pDragSourceHelper.reset(pHelper);
}

CKorBrowseForFilesDlg::~CKorBrowseForFilesDlg() = default;

void CKorBrowseForFilesDlg::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KOR_BFF_SHELL_LIST, m_shellList);
    DDX_Control(pDX, IDC_KOR_BFF_CHOSEN_LIST, m_chosenList);
    DDX_Control(pDX, IDOK, m_okButton);
    DDX_Control(pDX, IDCANCEL, m_cancelButton);
}

BOOL CKorBrowseForFilesDlg::OnInitDialog()
{
    CWaitCursor wait;
    CKORResizeableDialog::OnInitDialog();
    if (m_hIcon != nullptr) {
        SetIcon(m_hIcon, TRUE);
        SetIcon(m_hIcon, FALSE);
    }
    // In this mode m_strLabel stays empty, which also switches off ShowFilterInLabel and the
    // label's own tip.
    if (m_bFoldersMode) {
        SetWindowText(LoadModuleString(IDS_KOR_BFF_FOLDERS_TITLE));
        SetDlgItemText(IDC_KOR_BFF_LABEL, LoadModuleString(IDS_KOR_BFF_FOLDERS_LABEL));
    } else {
        GetDlgItemText(IDC_KOR_BFF_LABEL, m_strLabel);
        ShowFilterInLabel();
    }
    if (CKORVisualManager::GetInstance()->m_nCaptionImages[KOR_CAPTION_DIALOG][0] != 0) {
        EnableBitmapCaption(FALSE, FALSE, FALSE, TRUE, m_nCaptionFlag);
        // Read only now, so that the folders title set above is the one the bitmap caption gets.
        CString title;
        GetWindowText(title);
        SetCaptionText(title);
    }
    // A folder set by the caller wins over the remembered one.
    if (m_strStartFolder.IsEmpty())
        m_strStartFolder = KorGetProfileKeyString(KorDialogProfileKey(m_nRememberNumber));

    // Drops on the chosen list are reported to this dialog by message. The static filter function
    // gets the dialog as its context and through it the filter.
    m_pDropTarget = std::make_unique<CKORFileDropTarget>(&m_chosenList, this, WM_KOR_BFF_DROPFILES);
    m_pDropTarget->m_pfnFilter = &CKorBrowseForFilesDlg::AcceptsDroppedFile;
    m_pDropTarget->m_pFilterContext = this;

    // The item types are set before DisplayFolder fills the list.
    m_shellList.SetItemTypes(m_nItemTypes);
    m_shellList.SetRelatedTree(&m_tree);
    m_shellList.DisplayFolder(m_strStartFolder);
    m_shellList.SetExtendedStyle(m_shellList.GetExtendedStyle() | LVS_EX_INFOTIP);
    // Needs the shell list set up, because it borrows that list's small icons.
    SetUpChosenList();
    UpdateTotal();
    m_hRemoveCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_KOR_BFF_REMOVE_CURSOR));

    for (CKORSkinButton* pButton : {&m_okButton, &m_cancelButton})
        pButton->LoadSkin(0, CKORVisualManager::GetInstance()->GetButtonSkinId(), 7);
    KorAddChildToolTips(this, m_toolTip);
    // The label may show only some of the kinds: its tip names them all.
    if (!m_strLabel.IsEmpty() && !KorFilterExtensions(m_strFilter).empty())
        m_toolTip.UpdateTipText(KorFilterKindsText(m_strFilter), GetDlgItem(IDC_KOR_BFF_LABEL));

    // The last four numbers are the shares of the dialog's growth that go to left, top, width and
    // height. When it gets 100 wider, the tree widens by 50, and the shell list moves by 50 and
    // widens by 50.
    BindControlFactors(IDC_KOR_BFF_TREE, {}, 0, 0, 0.5, 0.5);
    // The braces share out the list's extra width among its columns: here the first takes it all,
    // while in the chosen list name and path take half each.
    BindControlFactors(IDC_KOR_BFF_SHELL_LIST, {1, 0, 0, 0}, 0.5, 0, 0.5, 0.5);
    BindControlFactors(IDC_KOR_BFF_LABEL, {}, 0, 0.5, 1, 0);
    BindControlFactors(IDC_KOR_BFF_CHOSEN_LIST, {0, 0.5, 0.5, 0, 0}, 0, 0.5, 1, 0.5);
    BindControlFactors(IDC_KOR_BFF_TOTAL, {}, 0, 1, 0, 0);
    BindControlFactors(IDOK, {}, 1, 1, 0, 0);
    BindControlFactors(IDCANCEL, {}, 1, 1, 0, 0);

    // The tree is attached here and not in DoDataExchange, so m_tree has no window before this
    // line. Its flags are set before SelectPath starts to look for the folder.
    m_tree.SubclassDlgItem(IDC_KOR_BFF_TREE, this);
    m_tree.SetFlags(SHCONTF_FOLDERS | SHCONTF_STORAGE, TRUE);
    m_tree.SelectPath(m_strStartFolder);
    return TRUE;
}

void CKorBrowseForFilesDlg::ShowFilterInLabel()
{
    CWnd* pLabel = GetDlgItem(IDC_KOR_BFF_LABEL);
    // An empty label text means folders mode, or a layout change that came before OnInitDialog
    // read the label.
    if (pLabel == nullptr || m_strLabel.IsEmpty())
        return;
    CRect client;
    pLabel->GetClientRect(&client);
    CClientDC dc(pLabel);
    // The text is fitted by measuring it, so the label's own font has to be in the context; the
    // old one goes back before the context is released.
    CFont* pOldFont = dc.SelectObject(pLabel->GetFont());
    const CString text = KorLabelWithFilter(m_strLabel, m_strFilter, &dc, client.Width());
    dc.SelectObject(pOldFont);
    CString shown;
    pLabel->GetWindowText(shown);
    // Unchanged text is not set again, which spares the label needless repaints while the dialog
    // is being resized.
    if (shown != text)
        pLabel->SetWindowText(text);
}

void CKorBrowseForFilesDlg::OnLayoutChanged()
{
    // The base class goes first, so that the label is measured after the layout step.
    CKORResizeableDialog::OnLayoutChanged();
    ShowFilterInLabel();
}

void CKorBrowseForFilesDlg::SetUpChosenList()
{
    m_chosenList.SetExtendedStyle(m_chosenList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES |
                                  LVS_EX_INFOTIP);
    // With this style the list does not destroy the image list when it goes. The images are shared
    // with the shell list, so the style is set before they are attached.
    m_chosenList.ModifyStyle(0, LVS_SHAREIMAGELISTS);
    // The system's small icons, as the shell list has them.
    ListView_SetImageList(m_chosenList.m_hWnd, ListView_GetImageList(m_shellList.m_hWnd, LVSIL_SMALL), LVSIL_SMALL);
    // Starts with the icon column, 18 wide for 16-pixel icons; one measured width for each entry
    // of kChosenColumns follows.
    std::vector<int> widths = {GetSystemMetrics(SM_CXSMICON) + 2};
    {
        CClientDC dc(&m_chosenList);
        CFont* pOldFont = dc.SelectObject(m_chosenList.GetFont());
        for (int nKind : kChosenColumns)
            widths.push_back(KorMeasureFileColumn(&dc, nKind));
        dc.SelectObject(pOldFont);
    }
    CRect client;
    m_chosenList.GetClientRect(&client);
    // Only name and path are named to take up spare width; the scroll bar's width is passed along
    // with the list's.
    KorShareSpareWidth(widths, client.Width(), GetSystemMetrics(SM_CXVSCROLL), {kChosenName, kChosenPath});
    m_chosenList.InsertColumn(kChosenIcon, "", LVCFMT_LEFT, widths[0]);
    for (int i = 0; i < static_cast<int>(std::size(kChosenColumns)); ++i)
        m_chosenList.InsertColumn(i + 1, KorFileColumnTitle(kChosenColumns[i]), LVCFMT_LEFT,
                                  widths[static_cast<size_t>(i) + 1]);
}

BOOL CKorBrowseForFilesDlg::PreTranslateMessage(MSG* pMsg)
{
    // The tool tip sees the message before the base class, which may consume it.
    KorRelayToolTipEvent(pMsg, m_toolTip, this);
    return CKORResizeableDialog::PreTranslateMessage(pMsg);
}

const ChosenFile* CKorBrowseForFilesDlg::GetChosenFile(int nRow) const
{
    // Looks the file up by the id stored with the row, not by position. The map owns the result,
    // so the pointer is good only until the row is removed. An id not in the map gives null.
    auto it = m_chosenFiles.find(m_chosenList.GetCellData(nRow, kChosenIcon));
    return it != m_chosenFiles.end() ? it->second.get() : nullptr;
}

void CKorBrowseForFilesDlg::AddChosenPath(LPCSTR lpszPath)
{
    const int nCount = m_chosenList.GetItemCount();
    for (int nRow = 0; nRow < nCount; ++nRow) {
        const ChosenFile* pFile = GetChosenFile(nRow);
        // Paths that differ only in case count as the same file. Its existing row is selected
        // instead, so the user still sees where it is.
        if (pFile != nullptr && pFile->path.CompareNoCase(lpszPath) == 0) {
            m_chosenList.SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
            return;
        }
    }
    // If the row cannot be inserted, this object is freed on return and the map gets no entry
    // without a row.
    auto pFile = std::make_unique<ChosenFile>(KorMakeChosenFile(lpszPath));
    const int nRow = m_chosenList.InsertItem(nCount, "");
    if (nRow < 0)
        return;
    const ChosenFileTexts texts = KorChosenFileTexts(*pFile);
    m_chosenList.SetItemImage(nRow, kChosenIcon, pFile->nIcon);
    for (const auto& [nColumn, text] :
         {std::make_pair(kChosenName, texts.name), std::make_pair(kChosenPath, texts.folder)}) {
        m_chosenList.SetItemText(nRow, nColumn, text);
        // Long names and folders may be shortened in the cell, so the tip carries the full text.
        m_chosenList.SetCompactPath(nRow, nColumn);
        m_chosenList.SetItemToolTipText(nRow, nColumn, text);
    }
    m_chosenList.SetItemText(nRow, kChosenSize, texts.size);
    m_chosenList.SetItemText(nRow, kChosenModified, texts.modified);
    // A running number and not the row, because rows move up on deletion: when row 0 goes, the
    // next one becomes row 0 but keeps its id.
    const DWORD nId = m_nNextChosenId++;
    m_chosenList.SetItemData(nRow, nId);
    m_chosenFiles[nId] = std::move(pFile);
    m_chosenList.SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
}

void CKorBrowseForFilesDlg::AddShellSelection()
{
    CString folder;
    // A place without a folder path, for which no file paths can be built, adds nothing.
    if (!m_shellList.GetCurrentFolder(folder))
        return;
    // A root such as "C:\" already ends in a backslash; "C:\Data" gets one, so that "a.txt"
    // becomes "C:\Data\a.txt".
    if (folder.Right(1) != "\\")
        folder += '\\';
    // Afterwards just the rows added or found again by this call are selected.
    DeselectChosen();
    for (int nRow = m_shellList.GetNextItem(-1, LVNI_SELECTED); nRow >= 0;
         nRow = m_shellList.GetNextItem(nRow, LVNI_SELECTED))
        AddChosenPath(folder + m_shellList.GetItemText(nRow, BCGShellList_ColumnName));
    UpdateTotal();
}

void CKorBrowseForFilesDlg::DeselectChosen()
{
    // Row -1 applies the change to all rows.
    m_chosenList.SetItemState(-1, 0, LVIS_SELECTED);
}

void CKorBrowseForFilesDlg::SelectAll(CListCtrl& list)
{
    list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

void CKorBrowseForFilesDlg::RemoveSelectedChosen()
{
    // Goes from the bottom up, so that a deletion moves only rows already checked.
    for (int nRow = m_chosenList.GetItemCount() - 1; nRow >= 0; --nRow) {
        if ((m_chosenList.GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED) == 0)
            continue;
        // The id is read from the row, so the map entry has to go before the row does.
        m_chosenFiles.erase(m_chosenList.GetCellData(nRow, kChosenIcon));
        m_chosenList.DeleteItem(nRow);
    }
    UpdateTotal();
}

void CKorBrowseForFilesDlg::UpdateTotal()
{
    // Summed anew from the map each time, so no running total can drift from the entries. Callers
    // update once after a batch, not for each file.
    ULONGLONG total = 0;
    for (const auto& entry : m_chosenFiles)
        total += entry.second->size;
    if (CWnd* pTotal = GetDlgItem(IDC_KOR_BFF_TOTAL)) {
        // The dialog's area under the text is repainted as well, so that a shorter total leaves
        // nothing of a longer one behind.
        CRect rect = ScreenRect(*pTotal);
        ScreenToClient(&rect);
        InvalidateRect(&rect);
        pTotal->SetWindowText(KorChosenTotalText(total));
    }
}

BOOL CKorBrowseForFilesDlg::AcceptsDroppedFile(LPVOID pContext, LPCSTR lpszPath)
{
    // The context is the dialog pointer that OnInitDialog gave the drop target; both have to stay
    // the same type.
    return KorPathPassesFilter(static_cast<CKorBrowseForFilesDlg*>(pContext)->m_strFilter, lpszPath);
}

LRESULT CKorBrowseForFilesDlg::OnDropFiles(WPARAM wParam, LPARAM /*lParam*/)
{
    // The message carries the drop target itself, which m_pDropTarget owns; its file list is only
    // read here.
    const auto* pTarget = reinterpret_cast<const CKORFileDropTarget*>(wParam);
    if (pTarget == nullptr)
        return 0;
    DeselectChosen();
    for (INT_PTR i = 0; i < pTarget->m_files.GetSize(); ++i)
        AddChosenPath(pTarget->m_files[i]);
    UpdateTotal();
    return 0;
}

void CKorBrowseForFilesDlg::OnShellListDblClk(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    AddShellSelection();
    *pResult = 0;
}

void CKorBrowseForFilesDlg::OnShellListBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    CString folder;
    if (m_shellList.GetCurrentFolder(folder))
        KorDragListViewFiles(m_pDragSourceHelper.get(), pNMHDR, folder);
    *pResult = 0;
}

void CKorBrowseForFilesDlg::OnShellListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    // A negative key state means that Ctrl is held down.
    if (reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey == 'A' && GetKeyState(VK_CONTROL) < 0)
        SelectAll(m_shellList);
    *pResult = 0;
}

void CKorBrowseForFilesDlg::OnTreeBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!m_bFoldersMode)
        return;
    const auto* pNotify = reinterpret_cast<NMTREEVIEWA*>(pNMHDR);
    const HTREEITEM hItem = pNotify->itemNew.hItem;
    // Starting a drag does not by itself select the item under the mouse, so the tree's selection
    // is brought along here.
    if (hItem != m_tree.GetSelectedItem())
        m_tree.SelectItem(hItem);
    CStringArray paths;
    CString path;
    // Items that yield no path cannot be dragged as files.
    if (!m_tree.GetItemPath(path, hItem))
        return;
    paths.Add(path);
    const CPoint point = pNotify->ptDrag;
    KorDragFiles(m_pDragSourceHelper.get(), paths, &m_tree, &point);
}

void CKorBrowseForFilesDlg::OnChosenKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    const WORD nKey = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey;
    if (nKey == VK_DELETE)
        RemoveSelectedChosen();
    else if (nKey == 'A' && GetKeyState(VK_CONTROL) < 0)
        SelectAll(m_chosenList);
    *pResult = 0;
}

void CKorBrowseForFilesDlg::OnChosenBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // While this image exists a drag is under way; the mouse handlers and EndChosenDrag test
    // nothing else.
    m_pDragImage = KorCreateListDragImage(&m_chosenList);
    if (!m_pDragImage)
        return;
    // The image starts at the first selected row at or after the top row.
    CPoint hotSpot = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->ptAction;
    CRect first;
    // GetNextItem searches after the given row, hence the minus one: with top row 0 it starts from
    // -1 and can find row 0 itself.
    const int nFirst = m_chosenList.GetNextItem(m_chosenList.GetTopIndex() - 1, LVNI_SELECTED);
    // Makes the hot spot relative to the image. A drag begun at y 75 with the first selected row
    // at 40 has it at 35.
    if (nFirst >= 0 && m_chosenList.GetItemRect(nFirst, &first, LVIR_BOUNDS))
        hotSpot.y -= first.top;
    CPoint screen = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->ptAction;
    m_chosenList.ClientToScreen(&screen);
    ImageList_BeginDrag(m_pDragImage->GetSafeHandle(), 0, hotSpot.x, hotSpot.y);
    // Without a window the position is taken in screen coordinates, so OnMouseMove converts its
    // point as well.
    ImageList_DragEnter(nullptr, screen.x, screen.y);
    // From here on mouse moves and the button's release come to this dialog even outside its
    // window.
    SetCapture();
}

void CKorBrowseForFilesDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pDragImage) {
        ClientToScreen(&point);
        ImageList_DragMove(point.x, point.y);
        ::SetCursor(ScreenRect(m_chosenList).PtInRect(point)
                        ? reinterpret_cast<HCURSOR>(GetClassLongPtrA(m_chosenList.m_hWnd, GCLP_HCURSOR))
                        : m_hRemoveCursor);
        return;
    }
    CKORResizeableDialog::OnMouseMove(nFlags, point);
}

void CKorBrowseForFilesDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    // The drag image is taken down before any row is deleted. Released over the list, the rows
    // stay; anywhere else the selected ones are removed.
    if (EndChosenDrag()) {
        if (!ScreenRect(m_chosenList).PtInRect(screen))
            RemoveSelectedChosen();
        return;
    }
    CKORResizeableDialog::OnLButtonUp(nFlags, point);
}

void CKorBrowseForFilesDlg::OnCaptureChanged(CWnd* pWnd)
{
    // Losing the capture to another window ends the drag without removing anything.
    EndChosenDrag();
    CKORResizeableDialog::OnCaptureChanged(pWnd);
}

BOOL CKorBrowseForFilesDlg::EndChosenDrag()
{
    if (!m_pDragImage)
        return FALSE;
    ImageList_DragLeave(nullptr);
    ImageList_EndDrag();
    // Emptied before ReleaseCapture, which sends WM_CAPTURECHANGED back into this class; that
    // nested call then finds no drag and returns at once.
    m_pDragImage.reset();
    if (GetCapture() == this)
        ReleaseCapture();
    return TRUE;
}

void CKorBrowseForFilesDlg::OnOK()
{
    // Someone who only selected files in the shell list and pressed OK gets those.
    if (m_chosenList.GetItemCount() == 0)
        AddShellSelection();
    // Built from the rows, so the paths come in the order shown.
    m_arrResult.RemoveAll();
    const int nCount = m_chosenList.GetItemCount();
    for (int nRow = 0; nRow < nCount; ++nRow)
        if (const ChosenFile* pFile = GetChosenFile(nRow))
            m_arrResult.Add(pFile->path);
    CString folder;
    // Written on OK only, so cancelling leaves the remembered folder as it was.
    if (m_shellList.GetCurrentFolder(folder)) {
        const KorProfileKey key = KorDialogProfileKey(m_nRememberNumber);
        AfxGetApp()->WriteProfileString(key.section, key.entry, folder);
    }
    CKORResizeableDialog::OnOK();
}

void CKorBrowseForFilesDlg::OnDestroy()
{
    // The child windows still exist at this point, so the drag can be ended and the drop target
    // released while the chosen list still has its window.
    EndChosenDrag();
    m_pDropTarget.reset();
    CKORResizeableDialog::OnDestroy();
}
