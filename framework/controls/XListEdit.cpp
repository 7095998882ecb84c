/*
 * Pins the edit to the stored rectangle by overwriting each requested position and size before the
 * base class sees them.
 */
#include "XListEdit.h"

IMPLEMENT_DYNAMIC(CXListEdit, CEdit)

BEGIN_MESSAGE_MAP(CXListEdit, CEdit)
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

void CXListEdit::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    lpwndpos->x = m_x;
    lpwndpos->y = m_y;
    lpwndpos->cx = m_cx;
    lpwndpos->cy = m_cy;
    lpwndpos->flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
    CEdit::OnWindowPosChanging(lpwndpos);
}
