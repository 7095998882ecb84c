/*
 * Asks the shell for a file's properties and joins the drag images of several list rows into one.
 * The joint image takes three steps: collect the selected rows and their common bounds, draw each
 * row's own image at its offset into one bitmap, and add that bitmap to a masked image list the
 * caller owns.
 */
#include "KorShellFileUtils.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

BOOL KorShowFileProperties(LPCSTR lpszPath)
{
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    // "properties" is a verb of the item's context menu, and the shell looks there only with this
    // flag.
    info.fMask = SEE_MASK_INVOKEIDLIST;
    info.lpVerb = "properties";
    info.lpFile = lpszPath;
    info.nShow = SW_SHOW;
    return ShellExecuteExA(&info);
}

std::unique_ptr<CImageList> KorCreateListDragImage(CListCtrl* pList)
{
    const int top = pList->GetTopIndex();
    // The page count covers fully visible rows only, so adding it to the top index also reaches a
    // partly visible one: top 10 and 5 per page end at row 15, unless the list ends earlier.
    const int last = std::min(top + pList->GetCountPerPage(), pList->GetItemCount() - 1);
    CRect client;
    pList->GetClientRect(&client);
    std::vector<int> rows;
    CRect bounds;
    // The search begins after the given index, so top - 1 lets the top row itself be found.
    for (int item = pList->GetNextItem(top - 1, LVNI_SELECTED); item >= 0 && item <= last;
         item = pList->GetNextItem(item, LVNI_SELECTED)) {
        CRect row;
        if (!pList->GetItemRect(item, &row, LVIR_BOUNDS))
            continue;
        row.left = std::max(row.left, 0L);
        row.right = std::min(row.right, client.right);
        bounds |= row;
        rows.push_back(item);
    }
    if (rows.empty() || bounds.IsRectEmpty())
        return nullptr;

    CClientDC listDC(pList);
    CDC memDC;
    CBitmap bitmap;
    if (!memDC.CreateCompatibleDC(&listDC) || !bitmap.CreateCompatibleBitmap(&listDC, bounds.Width(), bounds.Height()))
        return nullptr;
    const COLORREF transparent = RGB(255, 0, 255);
    CBitmap* pOldBitmap = memDC.SelectObject(&bitmap);
    // Whatever no row image covers, such as gaps between selected rows, keeps this colour and
    // becomes transparent.
    memDC.FillSolidRect(0, 0, bounds.Width(), bounds.Height(), transparent);
    for (int item : rows) {
        POINT origin = {};
        HIMAGELIST hRowImage = ListView_CreateDragImage(pList->m_hWnd, item, &origin);
        if (hRowImage == nullptr)
            continue;
        ImageList_Draw(hRowImage, 0, memDC.m_hDC, origin.x - bounds.left, origin.y - bounds.top, ILD_NORMAL);
        ImageList_Destroy(hRowImage);
    }
    // The image list cannot take in a bitmap that is still selected into a context.
    memDC.SelectObject(pOldBitmap);

    auto imageList = std::make_unique<CImageList>();
    if (!imageList->Create(bounds.Width(), bounds.Height(), ILC_COLORDDB | ILC_MASK, 0, 1) ||
        imageList->Add(&bitmap, transparent) < 0)
        return nullptr;
    return imageList;
}
