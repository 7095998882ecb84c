// Tool tips of windows that answer OnToolHitTest: one tool tip per thread
// shows the tip of the tool under the mouse.
#include "ThreadState.h"

namespace {

// Mouse messages drive a tool tip window made on first need and kept in the thread state.
// FilterToolTipMessage asks OnToolHitTest for the tool under the mouse, swaps the registered tool
// when it changed and relays the message. At most one tool is registered at a time, and
// nLastToolHit is -1 when there is none.
bool IsMouseMessage(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
           message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_MBUTTONDOWN || message == WM_MBUTTONUP;
}

void ForgetLastTool(AfxThreadState& state)
{
    if (state.nLastToolHit != -1 && ::IsWindow(state.hToolTip))
        ::SendMessageA(state.hToolTip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&state.lastTool));
    state.nLastToolHit = -1;
}

}  // namespace

BOOL CWnd::EnableToolTips(BOOL bEnable)
{
    // Only records the wish; FilterToolTipMessage does not look at this flag.
    if (bEnable)
        m_nFlags |= WF_TOOLTIPS;
    else
        m_nFlags &= ~WF_TOOLTIPS;
    return TRUE;
}

INT_PTR CWnd::OnToolHitTest(CPoint, TOOLINFOA*) const
{
    return -1;
}

void CWnd::FilterToolTipMessage(const MSG* pMsg)
{
    if (!IsMouseMessage(pMsg->message))
        return;
    AfxThreadState& state = AfxGetThreadState();
    if (state.hToolTip == nullptr || !::IsWindow(state.hToolTip)) {
        state.hToolTip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                           AfxGetInstanceHandle(), nullptr);
        // A new window knows no tools; with the old hit kept, the same tool would seem unchanged
        // and never be added.
        state.nLastToolHit = -1;
        if (state.hToolTip == nullptr)
            return;
    }
    TOOLINFOA tool = {};
    tool.cbSize = sizeof(tool);
    const INT_PTR hit = OnToolHitTest(CPoint(pMsg->lParam), &tool);
    // Hit numbers may repeat between windows, so the tool's window is compared too.
    if (hit != state.nLastToolHit || tool.hwnd != state.lastTool.hwnd) {
        ForgetLastTool(state);
        if (hit != -1) {
            ::SendMessageA(state.hToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
            ::SendMessageA(state.hToolTip, TTM_ACTIVATE, TRUE, 0);
            state.lastTool = tool;
            state.nLastToolHit = hit;
        }
    }
    if (hit != -1) {
        // The relay message takes a non-const MSG, hence the copy.
        MSG relay = *pMsg;
        ::SendMessageA(state.hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
    }
}
