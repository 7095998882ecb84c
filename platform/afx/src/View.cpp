/*
 * Ties windows to documents and frames: CView draws and routes commands for a document, and
 * CFormView is a view built from a dialog template. A creation context carries the document to
 * OnCreate, which adds the view to it; the destructor takes the view out again. OnInitialUpdate
 * leads to OnUpdate, which invalidates the window, so that OnPaint later calls OnPrepareDC and
 * then OnDraw. A view deletes itself in PostNcDestroy, so it must be made with new.
 */
#include "ThreadState.h"

IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CFormView, CView)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AFX_FRAME_CLASS;
    // A plain border becomes a sunken client edge; the caller must use the changed cs, as
    // CFormView::Create does.
    if (cs.style & WS_BORDER) {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~WS_BORDER;
    }
    return TRUE;
}

void CView::PostNcDestroy()
{
    delete this;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView*, CView*)
{
    // Take the focus when the view's top-level window is the active one.
    if (bActivate && GetTopLevelParent()->GetSafeHwnd() == ::GetActiveWindow())
        SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*)
{
}

void CView::OnPrepareDC(CDC*)
{
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr)
        pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    CFrameWnd* pFrame = GetParentFrame();
    // The frame must drop its active-view pointer now, before PostNcDestroy deletes this object.
    if (pFrame != nullptr && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(nullptr);
    CWnd::OnDestroy();
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd*, UINT, UINT)
{
    int nResult = static_cast<int>(Default());
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT)
        return nResult;
    CFrameWnd* pParentFrame = GetParentFrame();
    if (pParentFrame != nullptr) {
        HWND hWndFocus = ::GetFocus();
        // If the frame already has this view as the active one but the focus is elsewhere,
        // OnActivateView is called directly to fetch the focus. Focus in a child control counts as
        // being inside the view.
        if (pParentFrame->GetActiveView() == this && m_hWnd != hWndFocus && !::IsChild(m_hWnd, hWndFocus))
            OnActivateView(TRUE, this, this);
        else
            pParentFrame->SetActiveView(this);
    }
    return nResult;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

BEGIN_MESSAGE_MAP(CFormView, CView)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate))
{
}

CFormView::CFormView(LPCSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName)
{
}

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext)
{
    CREATESTRUCT cs = {};
    cs.style = dwStyle != 0 ? dwStyle : (WS_CHILD | WS_VISIBLE | WS_BORDER);
    // With dwStyle 0 and CView's PreCreateWindow, WS_BORDER is traded here for WS_EX_CLIENTEDGE;
    // the two style calls further down then strip the template's border and caption and add the
    // edge.
    if (!PreCreateWindow(cs))
        return FALSE;
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATE lpTemplate = AfxLoadDialogTemplate(m_lpszTemplateName, &hInst);
    if (lpTemplate == nullptr)
        return FALSE;

    // The context reaches OnCreate through this member: dialogs have no creation parameter of their own.
    m_pCreateContext = pContext;
    // The hook attaches this object to the window while it is being created, so that WM_CREATE
    // already reaches OnCreate; it serves this one call and is removed right after it.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpTemplate, pParentWnd->GetSafeHwnd(), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    m_pCreateContext = nullptr;
    if (hWnd == nullptr)
        return FALSE;

    // The template's style, with the border as asked.
    ModifyStyle(WS_BORDER | WS_CAPTION, cs.style & (WS_BORDER | WS_CAPTION));
    ModifyStyleEx(WS_EX_CLIENTEDGE, cs.dwExStyle & WS_EX_CLIENTEDGE);
    SetDlgCtrlID(static_cast<int>(nID));
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Showing comes last, after style, ID and position are set.
    if (cs.style & WS_VISIBLE)
        ShowWindow(SW_NORMAL);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    lpCreateStruct->lpCreateParams = m_pCreateContext;
    return CView::OnCreate(lpCreateStruct);
}

void CFormView::OnSetFocus(CWnd* pOldWnd)
{
    // A null start gives the first control with a tab stop; the base class handles the focus only
    // when there is none.
    HWND hWndFirst = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    if (hWndFirst != nullptr)
        ::SetFocus(hWndFirst);
    else
        CView::OnSetFocus(pOldWnd);
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    if (CView::PreTranslateMessage(pMsg))
        return TRUE;
    // Frames go first, from the nearest outwards, so that their accelerator keys win over dialog
    // keys.
    for (CFrameWnd* pFrame = GetParentFrame(); pFrame != nullptr; pFrame = pFrame->GetParentFrame()) {
        if (pFrame->PreTranslateMessage(pMsg))
            return TRUE;
    }
    // Keyboard and mouse input of the form and its controls: dialog navigation.
    if ((pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) &&
        (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSELAST))
        return FALSE;
    // TRUE means that IsDialogMessageA has already processed the message, so it must not be
    // dispatched again. WM_TIMER, for example, lies outside both ranges and does not get here.
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

void CFormView::OnInitialUpdate()
{
    // The controls get the member values before OnUpdate runs.
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*)
{
}
