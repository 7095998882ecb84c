/*
 * Runs one drag of list rows from Begin through Move to Drop or End. m_image doubles as the sign
 * that a drag is running, and the three later calls answer false without it. The owner holds the
 * mouse capture meanwhile, so it gets the mouse messages outside the list too.
 */
#include "KorListRowDrag.h"

#include "KorShellFileUtils.h"

void KorListRowDrag::Begin(CWnd* pOwner, CListCtrl& list, const NMLISTVIEW& begin)
{
    if (list.GetSelectedCount() == 0)
        return;
    m_image = KorCreateListDragImage(&list);
    if (!m_image)
        return;
    m_pList = &list;
    CPoint screen = begin.ptAction;
    list.ClientToScreen(&screen);
    ImageList_BeginDrag(m_image->GetSafeHandle(), 0, begin.ptAction.x, begin.ptAction.y);
    // With a null window the image list works in screen coordinates, which is why Move converts
    // its point as well.
    ImageList_DragEnter(nullptr, screen.x, screen.y);
    pOwner->SetCapture();
}

bool KorListRowDrag::Move(CWnd* pOwner, CPoint point)
{
    if (!m_image)
        return false;
    pOwner->ClientToScreen(&point);
    ImageList_DragMove(point.x, point.y);
    CRect list;
    m_pList->GetWindowRect(&list);
    ::SetCursor(list.PtInRect(point) ? reinterpret_cast<HCURSOR>(GetClassLongPtrA(m_pList->m_hWnd, GCLP_HCURSOR))
                                     : m_hOutsideCursor);
    return true;
}

bool KorListRowDrag::Drop(CWnd* pOwner, CPoint point, bool& bOutside)
{
    CListCtrl* pList = m_pList;
    pOwner->ClientToScreen(&point);
    if (!End(pOwner))
        return false;
    CRect list;
    pList->GetWindowRect(&list);
    // Written only when a drag was running; otherwise the caller's value stays.
    bOutside = !list.PtInRect(point);
    return true;
}

bool KorListRowDrag::End(CWnd* pOwner)
{
    if (!m_image)
        return false;
    ImageList_DragLeave(nullptr);
    ImageList_EndDrag();
    // Cleared before the capture goes: its release ends the drag again.
    m_image.reset();
    // If another window has taken the capture, releasing it here would take it from that window.
    if (CWnd::GetCapture() == pOwner)
        ReleaseCapture();
    return true;
}
