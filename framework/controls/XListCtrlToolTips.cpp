// The list control's cell tool tips.
#include "XListCtrl.h"

#include <iterator>
#include <string>

// Each cell is its own tool, so the tip changes when the mouse moves from cell to cell. The text
// is not given here but left as a callback, which OnToolTipText answers.
INT_PTR CXListCtrl::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    LVHITTESTINFO info = {};
    info.pt = point;
    const int nItem = static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (nItem < 0 || !(info.flags & LVHT_ONITEMLABEL))
        return -1;
    pTI->hwnd = m_hWnd;
    // The + 1 keeps the first cell off 0, the id OnToolTipText ignores. Row 2, column 3 gives
    // 2004; ids stay distinct while there are at most 1000 columns.
    pTI->uId = static_cast<UINT_PTR>(nItem * 1000 + info.iSubItem + 1);
    pTI->lpszText = LPSTR_TEXTCALLBACKA;
    GetClientRect(&pTI->rect);
    return static_cast<INT_PTR>(pTI->uId);
}

BOOL CXListCtrl::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (pNMHDR->idFrom == 0)
        return TRUE;
    // The cell is found again from the message's screen position, not decoded from the id.
    CPoint point = GetCurrentMessage()->pt;
    ScreenToClient(&point);
    LVHITTESTINFO info = {};
    info.pt = point;
    const int nItem = static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    const XListCell* pCell = GetCell(nItem, info.iSubItem);
    if (pCell == nullptr || pCell->strToolTip.IsEmpty())
        return TRUE;
    if (pNMHDR->code == TTN_NEEDTEXTA) {
        auto* pText = reinterpret_cast<TOOLTIPTEXTA*>(pNMHDR);
        lstrcpynA(pText->szText, pCell->strToolTip, static_cast<int>(std::size(pText->szText)));
    } else {
        auto* pText = reinterpret_cast<TOOLTIPTEXTW*>(pNMHDR);
        // The extra element holds the terminating null that the length of -1 makes the conversion
        // write.
        std::wstring wide(static_cast<size_t>(pCell->strToolTip.GetLength()) + 1, L'\0');
        ::MultiByteToWideChar(CP_ACP, 0, pCell->strToolTip, -1, &wide[0], static_cast<int>(wide.size()));
        lstrcpynW(pText->szText, wide.c_str(), static_cast<int>(std::size(pText->szText)));
    }
    return TRUE;
}
