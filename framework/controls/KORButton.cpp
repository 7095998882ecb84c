/*
 * Lets the standard button handle each message first and then, if it has its own background,
 * invalidates itself so that the parent's background and the caption are drawn anew. Clicks and
 * keys wait before that repaint; focus changes do not.
 */
#include "KORButton.h"

#include <KorUxTheme.h>

IMPLEMENT_DYNAMIC(CKORButton, CButton)

BEGIN_MESSAGE_MAP(CKORButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

const UINT_PTR REPAINT_TIMER = 50;
const UINT REPAINT_DELAY = 100;
const DWORD PAUSE = 250;

}  // namespace

// The settings are read once here; the member is const, so a later theme change does not alter
// this button.
CKORButton::CKORButton() : CKORButton(KorIsClearTypeEnabled() && !KorIsThemeActive())
{
}

CKORButton::CKORButton(bool bOwnBackground) : m_bOwnBackground(bOwnBackground)
{
}

BOOL CKORButton::OnEraseBkgnd(CDC* pDC)
{
    return OnEraseBackground(pDC);
}

BOOL CKORButton::OnEraseBackground(CDC* pDC)
{
    if (!m_bOwnBackground)
        return CButton::OnEraseBkgnd(pDC);
    // TRUE below tells Windows that the background is erased.
    KorDrawParentBackground(this, pDC);
    return TRUE;
}

void CKORButton::RepaintAfterPause()
{
    ::Sleep(PAUSE);
    Invalidate(TRUE);
}

void CKORButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    CButton::OnLButtonDown(nFlags, point);
    if (!m_bOwnBackground)
        return;
    RepaintAfterPause();
    // A second repaint follows the first: 250 ms of pause, then a timer of 100 ms.
    SetTimer(REPAINT_TIMER, REPAINT_DELAY);
}

void CKORButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CButton::OnKeyDown(nChar, nRepCnt, nFlags);
    if (m_bOwnBackground)
        RepaintAfterPause();
}

void CKORButton::OnSetFocus(CWnd* pOldWnd)
{
    CButton::OnSetFocus(pOldWnd);
    if (m_bOwnBackground)
        Invalidate(TRUE);
}

void CKORButton::OnKillFocus(CWnd* pNewWnd)
{
    CButton::OnKillFocus(pNewWnd);
    if (m_bOwnBackground)
        Invalidate(TRUE);
}

void CKORButton::OnTimer(UINT_PTR nIDEvent)
{
    CButton::OnTimer(nIDEvent);
    if (nIDEvent != REPAINT_TIMER || !m_bOwnBackground)
        return;
    // A window timer repeats until it is killed, so this makes it fire once per click.
    KillTimer(REPAINT_TIMER);
    Invalidate(TRUE);
}
