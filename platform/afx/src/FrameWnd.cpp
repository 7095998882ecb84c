/*
 * Implements the frame window that holds a view, a menu, an accelerator table and a title.
 * LoadFrame gathers the resources and calls Create; during WM_CREATE the frame makes its view from
 * the CCreateContext and lays it out as the pane AFX_IDW_PANE_FIRST. InitialUpdateFrame then picks
 * the active view, shows the frame and sets the title. m_pViewActive is the shared state: focus,
 * activation, commands and the title's document go through it. The frame whose address is in the
 * application's m_pMainWnd also closes the documents and answers the end of the session. Frames
 * live on the heap and delete themselves once their window is gone.
 */
#include "ThreadState.h"

#include <afxdisp.h>
#include <dde.h>
#include <shellapi.h>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_ACTIVATE()
    ON_WM_INITMENUPOPUP()
    ON_WM_DROPFILES()
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
    ON_MESSAGE(WM_DDE_INITIATE, &CFrameWnd::OnDDEInitiate)
    ON_MESSAGE(WM_DDE_EXECUTE, &CFrameWnd::OnDDEExecute)
    ON_MESSAGE(WM_DDE_TERMINATE, &CFrameWnd::OnDDETerminate)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = nullptr;
    if (lpszMenuName != nullptr) {
        hMenu = ::LoadMenuA(AfxGetResourceHandle(), lpszMenuName);
        if (hMenu == nullptr) {
            // No window exists yet, so none can trigger the deletion. It is done by hand here, and
            // after a FALSE from Create the caller must not use the pointer in either failure
            // case.
            PostNcDestroy();
            return FALSE;
        }
    }
    m_strTitle = lpszWindowName;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), hMenu, pContext)) {
        // The frame is gone already (PostNcDestroy); only the menu is left.
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString fullString;
    if (fullString.LoadString(nIDResource)) {
        // The title is the part before the first line feed: "App\nDoc" gives "App". A string
        // without one is taken whole, and a missing string leaves m_strTitle as it was.
        int lf = fullString.Find('\n');
        m_strTitle = lf < 0 ? fullString : fullString.Left(lf);
    }
    HINSTANCE hInst = AfxGetResourceHandle();
    // Create fails when a named menu cannot be loaded, so the resource is looked up first and a
    // frame without a menu passes null instead.
    LPCSTR lpszMenu = ::FindResourceA(hInst, MAKEINTRESOURCEA(nIDResource), MAKEINTRESOURCEA(4)) != nullptr
                          ? MAKEINTRESOURCEA(nIDResource)
                          : nullptr;
    // Create assigns its window name to m_strTitle, so the text is passed from a separate CString
    // and not from the member being assigned.
    CString title = m_strTitle;
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, lpszMenu, 0, pContext))
        return FALSE;

    m_hMenuDefault = ::GetMenu(m_hWnd);
    HICON hIcon = ::LoadIconA(hInst, MAKEINTRESOURCEA(nIDResource));
    if (hIcon != nullptr) {
        SetIcon(hIcon, TRUE);
        SetIcon(hIcon, FALSE);
    }
    LoadAccelTable(MAKEINTRESOURCEA(nIDResource));
    // With a context this message is left to InitialUpdateFrame, which sends it itself; sending it
    // here too would update the views twice.
    if (pContext == nullptr)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCSTR lpszResourceName)
{
    // A table already loaded is kept, and FALSE then means "not replaced", not that the resource
    // is missing.
    if (m_hAccelTable != nullptr)
        return FALSE;
    m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), lpszResourceName);
    return m_hAccelTable != nullptr;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AFX_FRAME_CLASS;
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // lpCreateParams is the pContext that Create handed to CreateEx; it is null for a frame made
    // without a context.
    return OnCreateHelper(lpCreateStruct, static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams));
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // The client comes before the layout because RecalcLayout looks the pane up by its ID and does
    // nothing without it. Returning -1 makes Windows destroy the new window, so Create fails as
    // well.
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    // The cast is unchecked, so m_pNewViewClass must describe a class derived from CWnd. The view
    // starts with an empty rectangle and gets its size from RecalcLayout.
    auto* pView = static_cast<CWnd*>(pContext->m_pNewViewClass->CreateObject());
    if (pView == nullptr)
        return nullptr;
    // A view that fails to be made deletes itself.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    // PreCreateWindow gave the frame a sunken edge. If the view draws its own, the frame's is
    // removed to avoid a double border, and SWP_FRAMECHANGED makes Windows recompute the frame.
    if (pView->GetExStyle() & WS_EX_CLIENTEDGE)
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return pView;
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // Cleared before the old view is told, so that a non-null value afterwards can only come from
    // a nested SetActiveView call.
    m_pViewActive = nullptr;
    if (pViewOld != nullptr && bNotify)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    // The old view's handler may have made another view active: that wins.
    if (m_pViewActive != nullptr)
        return;
    m_pViewActive = pViewNew;
    if (pViewNew != nullptr && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 means "show as needed": a hidden frame is shown normally and a minimized one restored. A
    // frame already visible keeps -1, skips ShowWindow and is just brought to the top.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    if (nCmdShow != SW_HIDE && !(GetStyle() & WS_CHILD))
        BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = nullptr;
    // pView stays null when a view is already active, and the notifications below are then
    // skipped. Otherwise the view is made active silently here and told through OnActivateView
    // after the frame is shown.
    if (GetActiveView() == nullptr) {
        CWnd* pWnd = FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST));
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pWnd);
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
        if (pView != nullptr)
            pView->OnActivateFrame(WA_INACTIVE, this);
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        // The start-up show command applies once, to the main frame. Resetting it to -1 makes
        // later calls use the "as needed" rule of ActivateFrame.
        if (pApp != nullptr && pApp->m_pMainWnd == this) {
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (pView != nullptr)
            pView->OnActivateView(TRUE, pView, pView);
    }
    (void)pDoc;
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    HWND hWndPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (hWndPane == nullptr)
        return;
    CRect rect;
    GetClientRect(&rect);
    ::MoveWindow(hWndPane, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    CDocument* pDocument = GetActiveDocument();
    UpdateFrameTitleForDocument(bAddToTitle && pDocument != nullptr ? static_cast<LPCSTR>(pDocument->GetTitle())
                                                                    : nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName)
{
    CString title = m_strTitle;
    // With m_strTitle "App" and document "a.txt" the result is "a.txt - App" under
    // FWS_PREFIXTITLE, else "App - a.txt". A null or empty name leaves just "App".
    if (lpszDocName != nullptr && *lpszDocName != 0) {
        if (GetStyle() & FWS_PREFIXTITLE)
            title = CString(lpszDocName) + " - " + m_strTitle;
        else
            title = m_strTitle + " - " + lpszDocName;
    }
    CString current;
    GetWindowText(current);
    // Setting an unchanged title would make the caption repaint for nothing.
    if (current != title)
        SetWindowText(title);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != nullptr)
        return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A command is offered to the active view, then to the frame, then to the application, and the
    // first to handle it ends the search.
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::PostNcDestroy()
{
    // Nothing may touch the object after this, and a frame must therefore be created with new.
    delete this;
}

void CFrameWnd::OnClose()
{
    CDocument* pDocument = GetActiveDocument();
    if (pDocument != nullptr && !pDocument->CanCloseFrame(this))
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        if (pDocument == nullptr && !pApp->SaveAllModified())
            return;
        // This call may delete the frame, so the test after it reads the application object and no
        // member of this one.
        pApp->CloseAllDocuments(FALSE);
        // Closing the documents may have destroyed the frame already.
        if (pApp->m_pMainWnd == nullptr)
            return;
    }
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized window has an empty client area; laying out then would shrink the pane to
    // nothing.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    if (m_pViewActive != nullptr)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    // The active view paints the client area.
    if (m_pViewActive != nullptr)
        return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    if (m_pViewActive != nullptr)
        m_pViewActive->OnActivateFrame(nState, this);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu)
        return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        // An ID of 0 is a separator, which has no state to update.
        if (state.m_nID == 0)
            continue;
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A pop-up takes the state of its first item.
            state.m_pSubMenu = pMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (state.m_pSubMenu == nullptr || (state.m_nID = state.m_pSubMenu->GetMenuItemID(0)) == 0 ||
                state.m_nID == static_cast<UINT>(-1))
                continue;
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // Automatic disabling of items without a handler is limited to IDs below 0xF000 and
            // can be turned off through m_bAutoMenuEnable.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // Handlers may have added or removed items.
        UINT nCount = pMenu->GetMenuItemCount();
        if (nCount < state.m_nIndexMax) {
            // Steps back by the number of items removed so that none is skipped. If the handler
            // for index 2 of 5 removes its item, the index becomes 1 and the loop's increment
            // returns to 2, where the next item now sits. At index 0 the unsigned value wraps
            // round and the increment brings it back to 0. Items that still carry the ID just
            // handled are passed over.
            state.m_nIndex -= state.m_nIndexMax - nCount;
            while (state.m_nIndex < nCount && pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = nCount;
    }
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo)
{
    SetActiveWindow();
    CWinApp* pApp = AfxGetApp();
    // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
    UINT nFiles = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < nFiles && pApp != nullptr; ++i) {
        char path[MAX_PATH];
        if (::DragQueryFileA(hDropInfo, i, path, MAX_PATH) != 0)
            pApp->OpenDocumentFile(path);
    }
    ::DragFinish(hDropInfo);
}

BOOL CFrameWnd::OnQueryEndSession()
{
    CWinApp* pApp = AfxGetApp();
    // Only the main frame asks about unsaved documents, so the user is not prompted once per
    // frame. FALSE stops the session from ending.
    if (pApp != nullptr && pApp->m_pMainWnd == this)
        return pApp->SaveAllModified();
    return TRUE;
}

void CFrameWnd::OnEndSession(BOOL bEnding)
{
    if (!bEnding)
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        AfxOleSetUserCtrl(TRUE);
        pApp->CloseAllDocuments(TRUE);
        // Windows may end the process once this message has been answered, so the normal exit path
        // cannot be relied on to call ExitInstance.
        pApp->ExitInstance();
    }
}

LRESULT CFrameWnd::OnDDEInitiate(WPARAM wParam, LPARAM lParam)
{
    CWinApp* pApp = AfxGetApp();
    ATOM app = LOWORD(lParam);
    ATOM topic = HIWORD(lParam);
    // Both atoms must match exactly. A client that leaves the application or topic open by sending
    // 0 gets no answer.
    if (pApp == nullptr || app == 0 || topic == 0 || app != pApp->m_atomApp || topic != pApp->m_atomSystemTopic)
        return 0;
    // The acknowledging side owns one reference to each atom.
    char name[MAX_PATH];
    if (::GlobalGetAtomNameA(app, name, MAX_PATH - 1) != 0)
        ::GlobalAddAtomA(name);
    if (::GlobalGetAtomNameA(topic, name, MAX_PATH - 1) != 0)
        ::GlobalAddAtomA(name);
    ::SendMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(m_hWnd),
                   MAKELPARAM(app, topic));
    return 0;
}

LRESULT CFrameWnd::OnDDEExecute(WPARAM wParam, LPARAM lParam)
{
    UINT_PTR unused = 0;
    UINT_PTR data = 0;
    if (!::UnpackDDElParam(WM_DDE_EXECUTE, lParam, &unused, &data))
        return 0;
    auto hData = reinterpret_cast<HGLOBAL>(data);
    CString command;
    // The text is copied, up to 520 characters (2 * MAX_PATH), before the acknowledgement, because
    // the client may free its memory block once that arrives.
    if (auto* text = static_cast<LPCSTR>(::GlobalLock(hData))) {
        command = CString(text, lstrlenA(text) < 2 * MAX_PATH ? lstrlenA(text) : 2 * MAX_PATH);
        ::GlobalUnlock(hData);
    }
    // Acknowledge before running the command.
    ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(m_hWnd),
                   ::ReuseDDElParam(lParam, WM_DDE_EXECUTE, WM_DDE_ACK, 0x8000, data));
    // A disabled frame, for example one behind a modal dialog, drops the command although the
    // client has already had its acknowledgement.
    if (!IsWindowEnabled())
        return 0;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr)
        pApp->OnDDECommand(command.GetBuffer());
    return 0;
}

LRESULT CFrameWnd::OnDDETerminate(WPARAM wParam, LPARAM lParam)
{
    ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(m_hWnd), lParam);
    return 0;
}
