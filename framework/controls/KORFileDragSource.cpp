/*
 * Runs OLE drags of files. KorDragListViewFiles turns the selected rows into paths and a grab
 * point and passes them to KorDragFiles, which puts the file list into a data source and stays in
 * the drag loop until the drop or cancel. COleDataSourceEx lets the shell's helper store its drag
 * image in that same data source.
 */
#include "KORFileDragSource.h"

#include "KorFileListBlock.h"

#include <memory>

namespace {

struct DataSourceReleaser
{
    void operator()(COleDataSource* pDataSource) const { pDataSource->InternalRelease(); }
};

}  // namespace

BOOL COleDataSourceEx::OnSetData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium, BOOL bRelease)
{
    if (COleDataSource::OnSetData(lpFormatEtc, lpStgMedium, bRelease))
        return TRUE;
    // A format that the base class refuses is cached, so later readers of the data object find it.
    CacheData(lpFormatEtc->cfFormat, lpStgMedium, lpFormatEtc);
    return TRUE;
}

DROPEFFECT KorDragFiles(IDragSourceHelper* pDragSourceHelper, const CStringArray& paths, CWnd* pSourceWnd,
                        const CPoint* pDragPoint)
{
    HGLOBAL hBlock = KorBuildFileListBlock(paths);
    if (hBlock == nullptr)
        return DROPEFFECT_NONE;
    // OLE may hold the source beyond the drag: it goes with its last reference.
    std::unique_ptr<COleDataSourceEx, DataSourceReleaser> dataSource(new COleDataSourceEx);
    // The cache takes over the block, so it must not be freed here.
    dataSource->CacheGlobalData(CF_HDROP, hBlock);
    if (pDragSourceHelper != nullptr && pSourceWnd != nullptr) {
        POINT point = {0, 0};
        if (pDragPoint != nullptr)
            point = *pDragPoint;
        // Has to come before DoDragDrop: the helper stores the image through OnSetData, and the
        // target reads it during the drag.
        pDragSourceHelper->InitializeFromWindow(pSourceWnd->m_hWnd, &point,
                                                static_cast<IDataObject*>(dataSource->GetInterface(&IID_IDataObject)));
    }
    return dataSource->DoDragDrop(DROPEFFECT_COPY);
}

DROPEFFECT KorDragListViewFiles(IDragSourceHelper* pDragSourceHelper, NMHDR* pNMHDR, LPCSTR lpszFolder)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(pNMHDR->hwndFrom);
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CListCtrl)))
        return DROPEFFECT_NONE;
    auto* pList = static_cast<CListCtrl*>(pWnd);
    CString folder(lpszFolder);
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    CStringArray paths;
    int firstSelected = -1;
    POSITION pos = pList->GetFirstSelectedItemPosition();
    while (pos != nullptr) {
        const int item = pList->GetNextSelectedItem(pos);
        if (firstSelected < 0)
            firstSelected = item;
        paths.Add(folder + pList->GetItemText(item, 0));
    }
    if (paths.IsEmpty())
        return DROPEFFECT_NONE;
    // The drag point is in the list's client coordinates, while the image starts at the first
    // selected row. Point (50, 64) with that row at (0, 60) gives (50, 4).
    CPoint point = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->ptAction;
    CRect row;
    if (pList->GetItemRect(firstSelected, &row, LVIR_BOUNDS))
        point -= row.TopLeft();
    return KorDragFiles(pDragSourceHelper, paths, pList, &point);
}
