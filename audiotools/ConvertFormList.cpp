// The source list's keys, context menu and row drags.
#include "ConvertForm.h"

#include "ConvertFormResource.h"

#include <BCGCBProInc.h>
#include <KorContextMenu.h>

void CConvertForm::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The keys count only while the list itself has the focus, so Delete pressed elsewhere, such
    // as in a label being edited, removes no rows.
    if (GetFocus() != &m_list)
        return;
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey;
    if (key == VK_DELETE) {
        RemoveSelected();
    } else if (key == 'A' && GetKeyState(VK_CONTROL) < 0) {
        // A negative key state means that Ctrl is held down now.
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
    // Moving works on a single row, so with none or several selected both move commands are
    // greyed.
    if (selected != 1) {
        popup->EnableMenuItem(ID_CONVERT_AUDIO_MOVE_UP, MF_BYCOMMAND | MF_GRAYED);
        popup->EnableMenuItem(ID_CONVERT_AUDIO_MOVE_DOWN, MF_BYCOMMAND | MF_GRAYED);
    }
    // The same test as in OnSettings, so the menu doesn't offer a command that would do nothing.
    if (m_run == nullptr || m_run->IsRunning())
        popup->EnableMenuItem(ID_CONVERT_AUDIO_SETTINGS, MF_BYCOMMAND | MF_GRAYED);
    KorShowPopupMenuAtCursor(this, popup);
}

void CConvertForm::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    m_rowDrag.Begin(this, m_list, *reinterpret_cast<NMLISTVIEW*>(pNMHDR));
}

void CConvertForm::OnMouseMove(UINT nFlags, CPoint point)
{
    // Without a drag under way the move goes on to the base class.
    if (!m_rowDrag.Move(this, point))
        CWharfFormView::OnMouseMove(nFlags, point);
}

void CConvertForm::OnLButtonUp(UINT nFlags, CPoint point)
{
    bool bOutside = false;
    // A drop outside the list removes the selected rows; bOutside has a meaning only when a drag
    // was really dropped.
    if (!m_rowDrag.Drop(this, point, bOutside))
        CWharfFormView::OnLButtonUp(nFlags, point);
    else if (bOutside)
        RemoveSelected();
}

void CConvertForm::OnCaptureChanged(CWnd* pWnd)
{
    // Ends the drag when another window takes the mouse, since the button release may then never
    // arrive here.
    m_rowDrag.End(this);
    CWharfFormView::OnCaptureChanged(pWnd);
}
