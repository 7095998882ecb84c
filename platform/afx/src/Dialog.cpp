/*
 * Creates modal and modeless dialogs from templates and handles their start and end. Both kinds
 * come from CreateDialogIndirectParamA, called while this object is hooked as the window being
 * created; DoModal adds a disabled owner and a message loop of its own. WM_INITDIALOG reaches
 * HandleInitDialog first, whose default handling leads to AfxDlgProc and on to OnInitDialog. After
 * that the dialog is centred unless something else has settled its place.
 */
#include "ThreadState.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    // FALSE leaves the other messages to the system's standard dialog handling.
    if (message != WM_INITDIALOG)
        return FALSE;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // The result of OnInitDialog goes back to the system: TRUE lets it set the default focus,
    // FALSE keeps the focus the dialog chose.
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        return static_cast<CDialog*>(pWnd)->OnInitDialog();
    return TRUE;
}

LPCDLGTEMPLATE AFXAPI AfxLoadDialogTemplate(LPCSTR lpszTemplateName, HINSTANCE* phInst)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hResource = ::FindResourceA(hInst, lpszTemplateName, MAKEINTRESOURCEA(5));
    // The resource module is tried first, then the program's own module. phInst receives the one
    // that held the template, because the dialog must be created with the same module.
    if (hResource == nullptr) {
        hInst = AfxGetInstanceHandle();
        hResource = ::FindResourceA(hInst, lpszTemplateName, MAKEINTRESOURCEA(5));
    }
    if (hResource == nullptr)
        return nullptr;
    HGLOBAL hTemplate = ::LoadResource(hInst, hResource);
    if (hTemplate == nullptr)
        return nullptr;
    if (phInst != nullptr)
        *phInst = hInst;
    return static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate));
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATE lpTemplate = AfxLoadDialogTemplate(lpszTemplateName, &hInst);
    return lpTemplate != nullptr && CreateIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (pParentWnd == nullptr)
        pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, hInst != nullptr ? hInst : AfxGetResourceHandle());
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, pParentWnd->GetSafeHwnd(), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    // If creation fails after the window was attached, the object must not keep the dead handle.
    if (hWnd == nullptr && m_hWnd != nullptr)
        Detach();
    return hWnd != nullptr;
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATE lpTemplate = m_lpDialogTemplate;
    // A template already in memory takes precedence over the named resource.
    if (lpTemplate == nullptr)
        lpTemplate = AfxLoadDialogTemplate(m_lpszTemplateName, &hInst);
    if (lpTemplate == nullptr)
        return -1;

    // The owner is the top-level window of the given parent or of the main window.
    CWnd* pParent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    HWND hWndParent = pParent != nullptr ? pParent->GetSafeHwnd() : nullptr;
    // A child window cannot own a dialog, so the search climbs to its first ancestor that is not a
    // child.
    while (hWndParent != nullptr && (::GetWindowLongA(hWndParent, GWL_STYLE) & WS_CHILD))
        hWndParent = ::GetParent(hWndParent);
    // If the owner already has a popup open, the new dialog belongs on top of that popup.
    if (hWndParent != nullptr)
        hWndParent = ::GetLastActivePopup(hWndParent);
    BOOL bEnableParent = FALSE;
    // An owner that was already disabled is left alone and is not enabled at the end, so nested
    // modal dialogs do not release each other's owners.
    if (hWndParent != nullptr && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }

    m_nModalResult = -1;
    // Raised before creation, so that a dialog ended inside OnInitDialog can clear it and the loop
    // below is skipped.
    m_nFlags |= WF_CONTINUEMODAL;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpTemplate, hWndParent, AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (hWnd != nullptr && (m_nFlags & WF_CONTINUEMODAL)) {
        DWORD dwFlags = (GetStyle() & DS_NOIDLEMSG) ? MLF_NOIDLEMSG : 0;
        dwFlags |= MLF_SHOWONIDLE;
        RunModalLoop(dwFlags);
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);

    // The order matters: the dialog is hidden, then the owner is enabled and activated, and only
    // then is the window destroyed. Destroying it while the owner is still disabled could make the
    // system activate some other window.
    if (m_hWnd != nullptr)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // Testing both flags also covers a call made after DoModal has started but before its loop
    // runs.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // Position and style are taken before OnInitDialog runs, so that a move or a style change made
    // there can be noticed.
    CRect before;
    GetWindowRect(&before);
    const DWORD dwStyleBefore = GetStyle();
    // The dialog procedure calls OnInitDialog from the default handling.
    const LRESULT result = Default();
    CentreUnlessPlaced(before, dwStyleBefore);
    return result;
}

void CDialog::CentreUnlessPlaced(const CRect& before, DWORD dwStyleBefore)
{
    // A dialog that shows itself, is a child or moved itself keeps its place,
    // and so does one beside an owner that stays enabled (a modeless one).
    if ((dwStyleBefore | GetStyle()) & (WS_VISIBLE | WS_CHILD))
        return;
    CRect after;
    GetWindowRect(&after);
    // Only the corner is compared, so a dialog that merely resized itself is still centred.
    if (after.TopLeft() != before.TopLeft())
        return;
    HWND hWndOwner = ::GetWindow(m_hWnd, GW_OWNER);
    // DoModal has disabled its owner by now, so a modal dialog gets past this test.
    if (hWndOwner != nullptr && ::IsWindowEnabled(hWndOwner))
        return;
    CenterWindow();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

// A dialog inside another window (a page) is not ended by Enter or Esc.
void CDialog::OnOK()
{
    // If the data exchange fails, the dialog stays open for the user to correct the input.
    if ((GetStyle() & WS_CHILD) || !UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    if (GetStyle() & WS_CHILD)
        return;
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Only keyboard and mouse messages are offered to the dialog manager, which handles keys such
    // as Tab, Enter and Esc.
    if ((pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) &&
        (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSELAST))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

// The final 1 says that the first parameter is a window handle. Going through the dialog manager
// also updates the default button, which a plain SetFocus would not do.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->GetSafeHwnd()), 1);
}
