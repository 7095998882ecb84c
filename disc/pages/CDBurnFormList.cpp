// The compilation list's keys, context menu and row drags.
#include "CDBurnForm.h"

#include "CDBurnFormResource.h"

#include <BCGCBProInc.h>
#include <KorShellFileUtils.h>

void CCDBurnForm::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey;
    if (key == VK_DELETE) {
        DeleteSelected();
    } else if (key == 'A' && GetKeyState(VK_CONTROL) < 0) {
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
}

// The shared list menu's settings entry opens this page's settings dialog.
void CCDBurnForm::OnListRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    CMenu menu;
    if (!menu.LoadMenu(IDR_CD_BURN_LIST_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    CString settings;
    if (popup->GetMenuString(ID_CD_BURN_MENU_SETTINGS, settings, MF_BYCOMMAND) > 0)
        popup->ModifyMenu(ID_CD_BURN_MENU_SETTINGS, MF_BYCOMMAND | MF_STRING, ID_CD_BURN_SETTINGS, settings);
    const UINT selected = m_list.GetSelectedCount();
    if (selected == 0)
        popup->EnableMenuItem(ID_CD_BURN_DELETE, MF_BYCOMMAND | MF_GRAYED);
    if (selected != 1) {
        popup->EnableMenuItem(ID_CD_BURN_MOVE_UP, MF_BYCOMMAND | MF_GRAYED);
        popup->EnableMenuItem(ID_CD_BURN_MOVE_DOWN, MF_BYCOMMAND | MF_GRAYED);
    }
    if (IsBusy())
        popup->EnableMenuItem(ID_CD_BURN_SETTINGS, MF_BYCOMMAND | MF_GRAYED);
    CPoint cursor;
    GetCursorPos(&cursor);
    if (g_pContextMenuManager != nullptr)
        g_pContextMenuManager->ShowPopupMenu(popup->GetSafeHmenu(), cursor.x, cursor.y, this, TRUE, FALSE, FALSE);
    else
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

void CCDBurnForm::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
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

void CCDBurnForm::OnMouseMove(UINT nFlags, CPoint point)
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

void CCDBurnForm::OnLButtonUp(UINT nFlags, CPoint point)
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
        DeleteSelected();
}

void CCDBurnForm::OnCaptureChanged(CWnd* pWnd)
{
    EndRowDrag();
    CWharfFormView::OnCaptureChanged(pWnd);
}

bool CCDBurnForm::EndRowDrag()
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
