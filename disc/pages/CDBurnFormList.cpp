// The compilation list's keys, context menu and row drags.
#include "CDBurnForm.h"

#include "CDBurnFormResource.h"

#include <BCGCBProInc.h>
#include <KorContextMenu.h>

void CCDBurnForm::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey;
    if (key == VK_DELETE) {
        DeleteSelected();
    } else if (key == 'A' && GetKeyState(VK_CONTROL) < 0) {
        // GetKeyState is negative while the key is down, so a plain A selects nothing. Rows that
        // are already selected stay selected.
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
    // The popup belongs to menu, whose destructor destroys both, so it has to be shown before this
    // method returns.
    CMenu* popup = menu.GetSubMenu(0);
    CString settings;
    // Gives the shared entry this page's command id and keeps its text. This has to precede the
    // busy check below, which greys the entry by its new id. Without such an entry the text length
    // is 0 and the menu stays as loaded.
    if (popup->GetMenuString(ID_CD_BURN_MENU_SETTINGS, settings, MF_BYCOMMAND) > 0)
        popup->ModifyMenu(ID_CD_BURN_MENU_SETTINGS, MF_BYCOMMAND | MF_STRING, ID_CD_BURN_SETTINGS, settings);
    const UINT selected = m_list.GetSelectedCount();
    if (selected == 0)
        popup->EnableMenuItem(ID_CD_BURN_DELETE, MF_BYCOMMAND | MF_GRAYED);
    // A move needs exactly one row: with 0 selected Delete and both moves are grey, with 3
    // selected only the moves are.
    if (selected != 1) {
        popup->EnableMenuItem(ID_CD_BURN_MOVE_UP, MF_BYCOMMAND | MF_GRAYED);
        popup->EnableMenuItem(ID_CD_BURN_MOVE_DOWN, MF_BYCOMMAND | MF_GRAYED);
    }
    if (IsBusy())
        popup->EnableMenuItem(ID_CD_BURN_SETTINGS, MF_BYCOMMAND | MF_GRAYED);
    KorShowPopupMenuAtCursor(this, popup);
}

void CCDBurnForm::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    m_rowDrag.Begin(this, m_list, *reinterpret_cast<NMLISTVIEW*>(pNMHDR));
}

void CCDBurnForm::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_rowDrag.Move(this, point))
        CWharfFormView::OnMouseMove(nFlags, point);
}

void CCDBurnForm::OnLButtonUp(UINT nFlags, CPoint point)
{
    bool bOutside = false;
    // When Drop returns false the release goes to the base class. When it returns true with
    // bOutside set, the selected rows are deleted, so dragging rows out removes them.
    if (!m_rowDrag.Drop(this, point, bOutside))
        CWharfFormView::OnLButtonUp(nFlags, point);
    else if (bOutside)
        DeleteSelected();
}

void CCDBurnForm::OnCaptureChanged(CWnd* pWnd)
{
    // Capture can go to another window without a button release, so the drag is ended here too.
    m_rowDrag.End(this);
    CWharfFormView::OnCaptureChanged(pWnd);
}
