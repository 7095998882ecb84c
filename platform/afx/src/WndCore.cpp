// Attaching window objects to handles, creating and subclassing windows, and
// the window procedure that dispatches through the message maps.
#include "OleControlSite.h"
#include "ThreadState.h"

#include <utility>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

void RemoveCreationHook(AfxThreadState& state)
{
    if (state.hHookCbt != nullptr)
        ::UnhookWindowsHookEx(state.hHookCbt);
    // Null lets the next AfxHookWindowCreate install a fresh hook.
    state.hHookCbt = nullptr;
}

// Attaches the first window made after AfxHookWindowCreate, then removes
// itself: every hook call costs a round trip to the Wine server, and the
// windows made after that one (such as a dialog's controls) are not ours.
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    AfxThreadState& state = AfxGetThreadState();
    // Passed on first, while the hook handle is still valid.
    const LRESULT result = ::CallNextHookEx(state.hHookCbt, code, wParam, lParam);
    if (code == HCBT_CREATEWND && state.pWndInit != nullptr) {
        CWnd* pWnd = state.pWndInit;
        // Cleared before anything else runs, so that a window made from PreSubclassWindow is not
        // attached to the same object. AfxUnhookWindowCreate also reads null as "a window was
        // made".
        state.pWndInit = nullptr;
        RemoveCreationHook(state);
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        // The hook runs before the window gets WM_NCCREATE, so the object already sees that
        // message and WM_CREATE.
        pWnd->Attach(hWnd);
        pWnd->PreSubclassWindow();
        auto previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
        // Keeping AfxWndProc as the super procedure would make DefWindowProc call back into this
        // object without end.
        if (previous != &AfxWndProc)
            pWnd->m_pfnSuper = previous;
    }
    return result;
}

}  // namespace

// Pair each call with AfxUnhookWindowCreate on the same thread, right around the creation. The
// hook and pWndInit are per thread.
void AFXAPI AfxHookWindowCreate(CWnd* pWnd)
{
    AfxThreadState& state = AfxGetThreadState();
    if (state.hHookCbt == nullptr)
        state.hHookCbt = ::SetWindowsHookExA(WH_CBT, CbtFilterHook, nullptr, ::GetCurrentThreadId());
    state.pWndInit = pWnd;
}

BOOL AFXAPI AfxUnhookWindowCreate()
{
    AfxThreadState& state = AfxGetThreadState();
    if (state.pWndInit != nullptr) {
        // No window was made.
        state.pWndInit = nullptr;
        RemoveCreationHook(state);
        return FALSE;
    }
    return TRUE;
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    AfxThreadState& state = AfxGetThreadState();
    // Handlers send messages that come back through here, so the outer message is saved and
    // restored. Default, GetCurrentMessage and the reflection to child controls all read
    // lastSentMsg and would otherwise act on the inner one.
    MSG previous = state.lastSentMsg;
    state.lastSentMsg.hwnd = hWnd;
    state.lastSentMsg.message = nMsg;
    state.lastSentMsg.wParam = wParam;
    state.lastSentMsg.lParam = lParam;

    LRESULT lResult = 0;
    // An exception must not pass through the system code that called the window procedure. Without
    // a thread object it is deleted unreported and the result is 0.
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        CWinThread* pThread = AfxGetThread();
        if (pThread != nullptr)
            lResult = pThread->ProcessWndProcException(e, &state.lastSentMsg);
        e->Delete();
    }
    state.lastSentMsg = previous;
    return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    // The object may delete itself during this call, so afterwards pWnd is merely compared until
    // the map confirms that it is still attached.
    LRESULT lResult = AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
    // A window whose WM_NCDESTROY did not reach CWnd::OnNcDestroy leaves the map here.
    if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
        pWnd->Detach();
    return lResult;
}

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // Derived parts are already gone, so the messages of this destruction reach CWnd's own
    // handlers. A class that handles WM_DESTROY itself should destroy its window earlier.
    if (m_hWnd != nullptr || m_pCtrlSite != nullptr)
        DestroyWindow();
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    // For a window without an object this makes a temporary one, which idle time deletes. The maps
    // are per thread: an object attached on another thread is not found here.
    return AfxGetThreadState().windows.FromHandle(hWnd, [] { return new CWnd; });
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd != nullptr ? AfxGetThreadState().windows.LookupPermanent(hWnd) : nullptr;
}

void PASCAL CWnd::DeleteTempMap()
{
    AfxGetThreadState().windows.DeleteTemporary();
}

BOOL CWnd::Attach(HWND hWndNew)
{
    if (hWndNew == nullptr)
        return FALSE;
    // This fills the map but leaves the window procedure alone; SubclassWindow is what brings the
    // messages in.
    AfxGetThreadState().windows.SetPermanent(hWndNew, this);
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr)
        AfxGetThreadState().windows.RemovePermanent(hWnd, this);
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Attached before the procedure is swapped, so that the first message through AfxWndProc finds
    // its object. A handle that already has a permanent object on this thread is refused.
    if (hWnd == nullptr || FromHandlePermanent(hWnd) != nullptr || !Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (previous != &AfxWndProc)
        m_pfnSuper = previous;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), static_cast<int>(nID));
    return hWndControl != nullptr && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    // The old procedure is put back while m_hWnd is still set; Detach clears it.
    if (m_pfnSuper != nullptr) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // CreateEx has registered the default classes by now, so this name can be used at once.
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AFX_WND_CLASS;
    return TRUE;
}

void CWnd::PreSubclassWindow()
{
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Turns corners into a size: {10, 20, 110, 70} becomes position 10, 20 with width 100 and
    // height 50. For a child window the menu argument carries the control id.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    AfxRegisterDefaultClasses();

    CREATESTRUCT cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;

    // PreCreateWindow may change any field of cs or refuse the window. PostNcDestroy runs then as
    // well, so that classes which delete themselves there do not leak.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // The hook never saw the window: nothing was attached, so clean up here.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    // Tests the local handle because PostNcDestroy may have deleted this object. If the hook had
    // attached the window and creation failed later, cleanup is left to WM_NCDESTROY.
    return hWnd != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    if (m_pCtrlSite != nullptr) {
        // Closing the control destroys its window (which may be gone with its parent already).
        const bool bHadWindow = m_hWnd != nullptr;
        // The member is cleared first, so a DestroyWindow call made while the control closes does
        // not close it twice.
        COleControlSite* pSite = std::exchange(m_pCtrlSite, nullptr);
        pSite->CloseControl();
        pSite->Release();
        if (m_hWnd == nullptr)
            return bHadWindow;
    }
    if (m_hWnd == nullptr)
        return FALSE;
    // Found out beforehand, because a permanent object may delete itself while its window is
    // destroyed.
    const bool permanent = FromHandlePermanent(m_hWnd) == this;
    BOOL bResult = ::DestroyWindow(m_hWnd);
    // An attached object was detached by its WM_NCDESTROY (and may be gone).
    if (!permanent)
        Detach();
    return bResult;
}

void CWnd::PostNcDestroy()
{
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // m_pfnSuper is the procedure the window had before subclassing, so a system control keeps its
    // built-in behaviour.
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Repeats the message as it arrived; changes a handler made to its own arguments are not seen.
    const MSG& msg = AfxGetThreadState().lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* CWnd::GetCurrentMessage() const
{
    return GetCurrentMessageOfThread();
}

const MSG* PASCAL CWnd::GetCurrentMessageOfThread()
{
    AfxThreadState& state = AfxGetThreadState();
    // Time and position are filled in on request, not for each message.
    state.lastSentMsg.time = static_cast<DWORD>(::GetMessageTime());
    DWORD pos = ::GetMessagePos();
    // The cast to short keeps the sign for monitors left of or above the primary one: 0xFFF6
    // becomes -10, not 65526.
    state.lastSentMsg.pt.x = static_cast<short>(LOWORD(pos));
    state.lastSentMsg.pt.y = static_cast<short>(HIWORD(pos));
    return &state.lastSentMsg;
}

// FALSE means not handled and makes WindowProc call DefWindowProc. In that case *pResult is left
// untouched by this method.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        if (pNMHDR->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else {
        // The separate colour messages share a single WM_CTLCOLOR map entry. The call still
        // carries the original message, which tells the kinds of control apart.
        UINT lookup = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC ? static_cast<UINT>(WM_CTLCOLOR)
                                                                                   : message;
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), lookup, 0, 0);
        if (entry == nullptr)
            return FALSE;
        AFX_MSGCALL call = {message, wParam, lParam, 0, 0, nullptr, &lResult, 0};
        // A handler can decline by returning FALSE; the message then gets default processing.
        if (!entry->pfn(this, call))
            return FALSE;
        lResult = call.result;
    }
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

namespace {

// Asks whether the command is enabled, without a menu or control.
class CTestCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}

    // Starts as TRUE, so a command without an update handler counts as enabled.
    BOOL m_bEnabled = TRUE;
};

}  // namespace

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (hWndCtrl == nullptr) {
        if (nID == 0)
            return FALSE;
        // A menu or accelerator command that became disabled is dropped.
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        // The high word is 0 for a menu and 1 for an accelerator; CN_COMMAND replaces both so that
        // one map entry serves them.
        nCode = CN_COMMAND;
    } else {
        // While UpdateData fills this window's controls, their notifications (such as an edit's
        // change) are swallowed as handled.
        if (AfxGetThreadState().hLockoutNotifyWindow == m_hWnd)
            return TRUE;
        // The control itself gets the first chance; if it handles the reflected message, the
        // parent's map is not asked.
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    if (AfxGetThreadState().hLockoutNotifyWindow == m_hWnd)
        return TRUE;
    if (ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;
    AFX_NOTIFY notify = {pResult, pNMHDR};
    // The code goes in the low word and WM_NOTIFY in the high word: NM_CLICK (-2) gives
    // 0x004EFFFE. This keeps notify codes apart from those of WM_COMMAND.
    return OnCmdMsg(static_cast<UINT>(pNMHDR->idFrom), MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    return pWnd != nullptr && pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    // The message is taken from the thread state and not from arguments, so reflection works only
    // while the parent is still handling that message.
    const MSG& msg = AfxGetThreadState().lastSentMsg;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        // The added base keeps a reflected message apart from the same message sent to the control
        // itself.
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND:
        // The qualified call searches this control's own map and bypasses any override that would
        // route the command onwards. Id 0 stands for the control itself.
        if (CCmdTarget::OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
            if (pResult != nullptr)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        LRESULT ignored = 0;
        AFX_NOTIFY notify = {pResult != nullptr ? pResult : &ignored, pNMHDR};
        return CCmdTarget::OnCmdMsg(0, MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
        // The kind of control travels as lParam: WM_CTLCOLORBTN (0x135) less WM_CTLCOLORMSGBOX
        // (0x132) gives 3, which is CTLCOLOR_BTN.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            return OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, wParam, static_cast<LPARAM>(message - WM_CTLCOLORMSGBOX),
                            pResult);
        return FALSE;
    }
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    if ((m_nFlags & WF_TOOLTIPS) && pMsg->hwnd == m_hWnd)
        FilterToolTipMessage(pMsg);
    return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // Goes from the target window upwards, so a child can take a key before its parents. hWndStop
    // is itself asked before the walk ends; with null the walk goes to the top.
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    // Stored before the flag is cleared, as RunModalLoop returns it. The empty message wakes the
    // loop, which may otherwise sleep in GetMessage and not notice the change.
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        PostMessage(WM_NULL);
    }
}

int CWnd::RunModalLoop(DWORD dwFlags)
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // A window that is still hidden is shown at the first idle moment, after the messages already
    // queued have been handled.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    HWND hWndSelf = m_hWnd;
    MSG peek;

    for (;;) {
        while (bIdle && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // Count 0 limits this to one notice for each idle period.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
                ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hWndSelf));
            // A nonzero answer to WM_KICKIDLE asks for another pass with the next count; zero ends
            // the idle work until a message restarts it.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!AfxPumpMessage()) {
                // The pump has taken WM_QUIT off the queue, so it is posted again for the outer
                // loop to end as well.
                AfxPostQuitMessage(0);
                return -1;
            }
            // Tested after each message, so the loop ends before it handles anything queued behind
            // the one that called EndModalLoop.
            if (!ContinueModal()) {
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return m_nModalResult;
            }
            // Looks at the buffer the pump filled; peek may hold a different message.
            if (AfxInternalIsIdleMessage(&AfxCurrentLoopMessage())) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

void CWnd::DoDataExchange(CDataExchange*)
{
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    AfxThreadState& state = AfxGetThreadState();
    // The previous value is restored at the end, so one UpdateData may run inside another.
    HWND hWndOldLockout = state.hLockoutNotifyWindow;
    state.hLockoutNotifyWindow = m_hWnd;

    BOOL bOK = FALSE;
    // A CUserException comes from a failed check that has already told the user, so it is deleted
    // without a report. Its handler has to stand before that of its base class CException. Either
    // way the result is FALSE and the lockout is lifted below.
    try {
        DoDataExchange(&dx);
        bOK = TRUE;
    } catch (CUserException* e) {
        e->Delete();
    } catch (CException* e) {
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
    }
    state.hLockoutNotifyWindow = hWndOldLockout;
    return bOK;
}
