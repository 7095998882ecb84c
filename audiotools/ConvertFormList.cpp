// The source list's keys, context menu and row drags.
#include "ConvertForm.h"

#include "ConvertFormResource.h"

#include <BCGCBProInc.h>
#include <KorShellFileUtils.h>


void CConvertForm::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (GetFocus() != &m_list)
        return;
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey;
    if (key == VK_DELETE) {
        RemoveSelected();
    } else if (key == 'A' && GetKeyState(VK_CONTROL) < 0) {
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
}

void CConvertForm::OnListRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONVERT_AUDIO_LIST_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    const UINT selected = m_list.GetSelectedCount();
    if (selected == 0)
        popup->EnableMenuItem(ID_CONVERT_AUDIO_DELETE, MF_BYCOMMAND | MF_GRAYED);
    if (selected != 1) {
        popup->EnableMenuItem(ID_CONVERT_AUDIO_MOVE_UP, MF_BYCOMMAND | MF_GRAYED);
        popup->EnableMenuItem(ID_CONVERT_AUDIO_MOVE_DOWN, MF_BYCOMMAND | MF_GRAYED);
    }
    if (m_run == nullptr || m_run->IsRunning())
        popup->EnableMenuItem(ID_CONVERT_AUDIO_SETTINGS, MF_BYCOMMAND | MF_GRAYED);
    CPoint cursor;
    GetCursorPos(&cursor);
    if (g_pContextMenuManager != nullptr)
        g_pContextMenuManager->ShowPopupMenu(popup->GetSafeHmenu(), cursor.x, cursor.y, this, TRUE, FALSE, FALSE);
    else
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

void CConvertForm::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (m_list.GetSelectedCount() == 0)
        return;
    m_dragImage = KorCreateListDragImage(&m_list);
    if (!m_dragImage)
        return;
    const CPoint hotSpot = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->ptAction;
    CPoint screen = hotSpot;
    m_list.ClientToScreen(&screen);
    ImageList_BeginDrag(m_dragImage->GetSafeHandle(), 0, hotSpot.x, hotSpot.y);
    ImageList_DragEnter(nullptr, screen.x, screen.y);
    SetCapture();
}

void CConvertForm::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_dragImage) {
        CWharfFormView::OnMouseMove(nFlags, point);
        return;
    }
    ClientToScreen(&point);
    ImageList_DragMove(point.x, point.y);
    CRect list;
    m_list.GetWindowRect(&list);
    ::SetCursor(list.PtInRect(point) ? reinterpret_cast<HCURSOR>(GetClassLongPtrA(m_list.m_hWnd, GCLP_HCURSOR))
                                     : m_hDragOutCursor);
}

void CConvertForm::OnLButtonUp(UINT nFlags, CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    if (!EndRowDrag()) {
        CWharfFormView::OnLButtonUp(nFlags, point);
        return;
    }
    CRect list;
    m_list.GetWindowRect(&list);
    if (!list.PtInRect(screen))
        RemoveSelected();
}

void CConvertForm::OnCaptureChanged(CWnd* pWnd)
{
    EndRowDrag();
    CWharfFormView::OnCaptureChanged(pWnd);
}

bool CConvertForm::EndRowDrag()
{
    if (!m_dragImage)
        return false;
    ImageList_DragLeave(nullptr);
    ImageList_EndDrag();
    m_dragImage.reset();
    if (GetCapture() == this)
        ReleaseCapture();
    return true;
}
