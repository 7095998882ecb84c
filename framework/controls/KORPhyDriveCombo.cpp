/*
 * Keeps a combo box of DVD sources in step with the document that describes the chosen one. The
 * first load through DDX_KorPhyDriveCombo attaches the control, fills it and picks an entry; a
 * load with an entry chosen works out label and sizes for a drive, or a title for a folder or
 * image. When the user picks the folder or image entry, OnChildNotify opens a dialog and the entry
 * takes the chosen path as its text, while its item data still tells its kind.
 */
#include "KORPhyDriveCombo.h"

#include "KORFileTool.h"
#include "KorAppHelpers.h"
#include "KorDiscTitle.h"
#include "KorDriveList.h"
#include "KorDvdFolder.h"
#include "KorSizeTexts.h"
#include "KorSystemDialogs.h"

namespace {

const UINT IDS_SELECT_FOLDER = 30130;
const UINT IDS_SELECT_IMAGE = 30131;
const UINT IDS_BROWSE_MOVIE_FOLDER = 30239;
const ULONGLONG MEGABYTE = 1048576;

bool IsFolderOrImage(DWORD data)
{
    // 129 is 0x81 and 130 is 0x82, so bit 7 is set in both.
    return (data & 0x80) != 0;
}

int FindEntry(const CComboBox& combo, DWORD data)
{
    for (int i = 0; i < combo.GetCount(); ++i) {
        if (static_cast<DWORD>(combo.GetItemData(i)) == data)
            return i;
    }
    return -1;
}

// The entry first chosen when none holds the document's source.
int DefaultEntry(const CComboBox& combo)
{
    if (combo.GetCount() > 0 && IsFolderOrImage(static_cast<DWORD>(combo.GetItemData(0))))
        return 0;
    for (int i = 0; i < combo.GetCount(); ++i) {
        if (!IsFolderOrImage(static_cast<DWORD>(combo.GetItemData(i))))
            return i;
    }
    return -1;
}

void DescribeFolderOrImage(CKORPhyDriveDoc& doc)
{
    // The document's own strings are the outputs; that works because KorSourceTitle reads only the
    // source and the two paths.
    KorSourceTitle(doc, doc.m_strSize, doc.m_strVolumeLabel);
    doc.m_nSize = 0;
}

void DescribeDrive(CKORPhyDriveDoc& doc, DWORD address)
{
    BYTE bytes[4];
    KorUnpackDeviceAddress(address, bytes);
    doc.m_strDrive = KorDriveList().GetDriveOfDevice(bytes);
    const CString root = doc.m_strDrive + ":\\";
    doc.m_strVolumeLabel = KorVolumeLabel(root);
    ULARGE_INTEGER total = {};
    // A drive whose size cannot be read counts as capacity 0.
    doc.m_nDiscCapacity = GetDiskFreeSpaceExA(root, nullptr, &total, nullptr) ? total.QuadPart : 0;
    KorLargestTitleSet(root, doc.m_nLargestTitleSet);
    doc.m_nSize = doc.m_bLargestTitleSetOnly ? doc.m_nLargestTitleSet : doc.m_nDiscCapacity;
    doc.m_strSize = KorFormatSizeMB(doc.m_nSize);
}

}  // namespace

void CKORPhyDriveDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_nSource;
    else
        ar >> m_nSource;
}

BOOL CKORPhyDriveCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && m_pDoc != nullptr) {
        const int selection = GetCurSel();
        // No selection gives 0, which is neither of the two kinds, so no dialog opens.
        const DWORD data = selection >= 0 ? static_cast<DWORD>(GetItemData(selection)) : 0;
        if (data == KOR_SOURCE_FOLDER)
            ChooseFolder(selection);
        else if (data == KOR_SOURCE_IMAGE)
            ChooseImage(selection);
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CKORPhyDriveCombo::ChooseFolder(int index)
{
    KorFolderRequest request;
    request.strTitle = LoadModuleString(IDS_BROWSE_MOVIE_FOLDER);
    request.strStart = m_pDoc->m_strFolderPath;
    request.hOwner = ::GetParent(m_hWnd);
    CString chosen;
    if (!KorSystemDialogs().BrowseForFolder(request, chosen)) {
        // A cancelled dialog falls back to the first entry; the stored path and the texts stay as
        // they were.
        SetCurSel(0);
        return;
    }
    const CString folder = KorDvdFolderOfChoice(chosen);
    if (folder.IsEmpty()) {
        SetCurSel(0);
        return;
    }
    // The other kind goes back to its idle text first; ReplaceEntry comes last and leaves the
    // chosen entry selected.
    ResetEntry(KOR_SOURCE_IMAGE, IDS_SELECT_IMAGE);
    ReplaceEntry(index, folder, KOR_SOURCE_FOLDER);
    m_pDoc->m_strFolderPath = folder;
}

void CKORPhyDriveCombo::ChooseImage(int index)
{
    KorFileRequest request;
    request.dwFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    request.strFilter = m_pDoc->m_strImageFilter;
    if (!m_pDoc->m_strImagePath.IsEmpty())
        request.strInitialFolder = GetPathFolder(m_pDoc->m_strImagePath);
    request.hOwner = ::GetParent(m_hWnd);
    CString chosen;
    if (!KorSystemDialogs().GetFileName(request, chosen)) {
        SetCurSel(0);
        return;
    }
    ResetEntry(KOR_SOURCE_FOLDER, IDS_SELECT_FOLDER);
    ReplaceEntry(index, chosen, KOR_SOURCE_IMAGE);
    m_pDoc->m_strImagePath = chosen;
}

void CKORPhyDriveCombo::ResetEntry(DWORD data, UINT nIdleTextId)
{
    const int index = FindEntry(*this, data);
    if (index < 0)
        return;
    CString text;
    GetLBText(index, text);
    const CString idle = LoadModuleString(nIdleTextId);
    if (text == idle)
        return;
    // ReplaceEntry selects what it replaces, so the previous selection is put back.
    const int selection = GetCurSel();
    ReplaceEntry(index, idle, data);
    SetCurSel(selection);
}

void CKORPhyDriveCombo::ReplaceEntry(int index, LPCSTR text, DWORD data)
{
    // A combo box has no call to change an entry's text, so the entry is deleted and inserted at
    // the same index. That loses its data and selection, and both are set again.
    DeleteString(static_cast<UINT>(index));
    InsertString(index, text);
    SetItemData(index, data);
    SetCurSel(index);
}

void AFXAPI DDX_KorPhyDriveCombo(CDataExchange* pDX, CKORPhyDriveDoc& doc, CKORPhyDriveCombo& combo, int nIDC)
{
    if (pDX->m_bSaveAndValidate) {
        doc.m_nSource = static_cast<int>(combo.GetItemData(combo.GetCurSel()));
        return;
    }
    int chosen;
    if (combo.m_hWnd == nullptr) {
        if (!combo.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd))
            AfxThrowNotSupportedException();
        combo.m_pDoc = &doc;
        KorAddDevices(combo, 1);
        chosen = FindEntry(combo, static_cast<DWORD>(doc.m_nSource));
        if (chosen < 0)
            chosen = DefaultEntry(combo);
        if (chosen < 0)
            return;
    } else {
        // Later loads keep the user's selection and disable a combo that has none.
        chosen = combo.GetCurSel();
        combo.EnableWindow(chosen >= 0);
        if (chosen < 0)
            return;
    }
    const DWORD data = static_cast<DWORD>(combo.GetItemData(chosen));
    combo.SetCurSel(chosen);
    // Must be set before the description, since KorSourceTitle picks the image or folder path by
    // m_nSource.
    doc.m_nSource = static_cast<int>(data);
    if (IsFolderOrImage(data))
        DescribeFolderOrImage(doc);
    else
        DescribeDrive(doc, data);
}

void KorSourceTitle(const CKORPhyDriveDoc& doc, CString& sizeText, CString& title)
{
    const bool image = static_cast<DWORD>(doc.m_nSource) == KOR_SOURCE_IMAGE;
    const CString& path = image ? doc.m_strImagePath : doc.m_strFolderPath;
    sizeText.Empty();
    if (!path.IsEmpty()) {
        const ULONGLONG size = image ? CKORFileTool::GetFileSize(path) : KorFolderSize(path);
        // 1048575 bytes leave the text empty; 1048576 is the first size to be shown.
        if (size >= MEGABYTE)
            sizeText = KorFormatSizeMB(size);
    }
    title = KorSourceTitleOfPath(path);
}

void KorEnableDlgItem(CDataExchange* pDX, int nIDC, BOOL bEnable)
{
    HWND hItem = ::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), nIDC);
    if (hItem != nullptr)
        ::EnableWindow(hItem, bEnable);
}
