/*
 * Puts a browser view into a dialog and filters where its links may lead. CreateFromPlaceholder
 * swaps a static for the view and starts its first update; from then on OnBeforeNavigate2 lets a
 * link pass, turns it into a command or cancels it.
 */
#include "KORHtmlCtrl.h"

#include "KorHtmlLinks.h"
#include "KorTrace.h"

#include <afxstdctrl.h>

IMPLEMENT_DYNAMIC(CKORHtmlCtrl, CKORExtendedHtmlView)

BEGIN_MESSAGE_MAP(CKORHtmlCtrl, CKORExtendedHtmlView)
    ON_WM_DESTROY()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

BOOL CKORHtmlCtrl::CreateFromPlaceholder(CWnd* pDialog)
{
    CStatic placeholder;
    if (!placeholder.SubclassDlgItem(IDC_PLACEHOLDER, pDialog))
        return FALSE;
    CRect rect;
    placeholder.GetWindowRect(&rect);
    pDialog->ScreenToClient(&rect);
    // Destroyed only after its rectangle is read, and before the control takes over its id.
    placeholder.DestroyWindow();
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pDialog, IDC_PLACEHOLDER))
        return FALSE;
    // A control has no frame to start its first update.
    SendMessage(WM_INITIALUPDATE);
    return TRUE;
}

void CKORHtmlCtrl::OnBeforeNavigate2(LPCSTR lpszURL, DWORD, LPCSTR, CByteArray&, LPCSTR, BOOL* pbCancel)
{
    CString command;
    switch (KorHtmlClassifyLink(lpszURL, GetLocationURL(), GetSavedDocument(), command)) {
    case KorHtmlLinkAction::navigate:
        break;
    case KorHtmlLinkAction::runCommand:
        *pbCancel = TRUE;
        OnAppCommand(command);
        break;
    case KorHtmlLinkAction::refuse:
        *pbCancel = TRUE;
        KorTrace(KORTRACE_ALL, "CKORHtmlCtrl::OnBeforeNavigate2: '%s' refused outside the program's pages\n", lpszURL);
        break;
    }
}

void CKORHtmlCtrl::OnAppCommand(LPCSTR)
{
}

// Empty because CView's version deletes the object, which here outlives its window.
void CKORHtmlCtrl::PostNcDestroy()
{
}

void CKORHtmlCtrl::OnDestroy()
{
    ReleaseBrowser();
    CWnd::OnDestroy();
}

int CKORHtmlCtrl::OnMouseActivate(CWnd*, UINT, UINT)
{
    // Default leaves out CView's handler, which would make this the active view of a frame.
    return static_cast<int>(Default());
}
