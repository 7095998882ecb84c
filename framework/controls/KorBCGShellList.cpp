/*
 * Fills a shell list with the children of a folder that pass a filter, and supplies the column
 * texts. EnumObjects tests each child's path and inserts those that pass; OnGetItemText derives
 * name, size and time from the path and leaves the type to the base class.
 */
#include "KorBCGShellList.h"

#include "KORFileTool.h"
#include "KorFileColumns.h"
#include "KorFileFilter.h"

#include <BCGCBProInc.h>

#include <shlwapi.h>

#include <vector>

IMPLEMENT_DYNAMIC(CKorBCGShellList, CBCGShellList)

CKorBCGShellList::CKorBCGShellList(LPCSTR lpszFilter) : m_strFilter(lpszFilter)
{
    m_strFilter.MakeLower();
}

void CKorBCGShellList::OnSetColumns()
{
    // The order must agree with the BCGShellList_Column indices, by which the alignment, the wide
    // column and OnGetItemText go.
    const int kinds[] = {KOR_FILECOLUMN_NAME, KOR_FILECOLUMN_SIZE, KOR_FILECOLUMN_TYPE, KOR_FILECOLUMN_MODIFIED};
    std::vector<int> widths;
    {
        CClientDC dc(this);
        // Widths are measured in the list's own font; the old font goes back before the device
        // context is released.
        CFont* pOldFont = dc.SelectObject(GetFont());
        for (int nKind : kinds)
            widths.push_back(KorMeasureFileColumn(&dc, nKind));
        dc.SelectObject(pOldFont);
    }
    CRect client;
    GetClientRect(&client);
    KorShareSpareWidth(widths, client.Width(), GetSystemMetrics(SM_CXVSCROLL), {BCGShellList_ColumnName});
    for (int iColumn = 0; iColumn < static_cast<int>(widths.size()); ++iColumn)
        InsertColumn(iColumn, KorFileColumnTitle(kinds[iColumn]),
                     iColumn == BCGShellList_ColumnSize ? LVCFMT_RIGHT : LVCFMT_LEFT,
                     widths[static_cast<size_t>(iColumn)]);
}

CString CKorBCGShellList::OnGetItemText(int iItem, int iColumn, LPBCGCBITEMINFO pItem)
{
    if (iColumn == BCGShellList_ColumnType)
        return CBCGShellList::OnGetItemText(iItem, iColumn, pItem);
    CString path;
    // An item without a file-system path shows empty texts, and EnumObjects goes by the empty
    // name.
    if (!g_pShellManager->GetItemPath(pItem->pidlFQ, path))
        return CString();
    switch (iColumn) {
    case BCGShellList_ColumnName:
        return PathFindFileNameA(path);
    case BCGShellList_ColumnSize:
        return PathIsDirectoryA(path) ? CString() : CKORFileTool::GetFileSizeText(path);
    case BCGShellList_ColumnModified:
        return KorFormatModifiedTime(CKORFileTool::GetFileLastWriteTime(path));
    default:
        return CString();
    }
}

HRESULT CKorBCGShellList::EnumObjects(LPSHELLFOLDER pParentFolder, LPITEMIDLIST pidlParent)
{
    return BCGForEachChild(pParentFolder, m_nTypes, [&](LPITEMIDLIST pidl) {
        if (!m_strFilter.IsEmpty()) {
            // The joined id list serves the path test only and is freed whatever the result. The
            // child's own list is freed here only on rejection; otherwise it goes on to
            // InsertShellItem.
            LPITEMIDLIST pidlFQ = g_pShellManager->ConcatenateItem(pidlParent, pidl);
            CString path;
            const bool bPasses = g_pShellManager->GetItemPath(pidlFQ, path) && KorPathPassesFilter(m_strFilter, path);
            g_pShellManager->FreeItem(pidlFQ);
            if (!bPasses) {
                g_pShellManager->FreeItem(pidl);
                return;
            }
        }
        const int iItem = InsertShellItem(pParentFolder, pidlParent, pidl);
        // The name is read back from the list, so the item has to be inserted before it can be
        // judged.
        if (iItem >= 0 && GetItemText(iItem, BCGShellList_ColumnName).IsEmpty())
            DeleteItem(iItem);
    });
}
