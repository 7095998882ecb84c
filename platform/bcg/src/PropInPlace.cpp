#include "PropInPlace.h"

namespace {

// Whether the focus leaves the list (and its children) for pNewWnd.
bool LeavesList(const CBCGPropList& list, CWnd* pNewWnd)
{
    return pNewWnd == nullptr || (pNewWnd->m_hWnd != list.m_hWnd && !list.IsChild(pNewWnd));
}

}  // namespace

BEGIN_MESSAGE_MAP(CBCGPropInPlaceEdit, CBCGMaskEdit)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void CBCGPropInPlaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN || nChar == VK_ESCAPE)
        m_list.EndEditItem(nChar == VK_RETURN);
    else
        CBCGMaskEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CBCGPropInPlaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Enter and Escape did their work as keys; the edit would only beep.
    if (nChar != '\r' && nChar != 0x1B)
        CBCGMaskEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CBCGPropInPlaceEdit::OnKillFocus(CWnd* pNewWnd)
{
    CBCGMaskEdit::OnKillFocus(pNewWnd);
    if (LeavesList(m_list, pNewWnd))
        m_list.EndEditItem(TRUE);
}

UINT CBCGPropInPlaceEdit::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS | DLGC_HASSETSEL;
}

BEGIN_MESSAGE_MAP(CBCGPropInPlaceCombo, CComboBox)
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void CBCGPropInPlaceCombo::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE) {
        ShowDropDown(FALSE);
        m_list.EndEditItem(FALSE);
    } else if (nChar == VK_RETURN && !GetDroppedState()) {
        m_list.EndEditItem(TRUE);
    } else {
        // An open list takes Enter itself and reports the choice (CBN_SELENDOK).
        CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

void CBCGPropInPlaceCombo::OnKillFocus(CWnd* pNewWnd)
{
    CComboBox::OnKillFocus(pNewWnd);
    if (LeavesList(m_list, pNewWnd))
        m_list.EndEditItem(TRUE);
}

UINT CBCGPropInPlaceCombo::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS;
}
