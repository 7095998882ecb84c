/*
 * Turns the messages of a static control into calls on the player logic, and does for that logic
 * what needs a window: timer, capture, tool tips, repainting and placing the child that shows the
 * picture. OnWndMsg offers a message to HandleMessage first, then handles the ones it lists and
 * leaves the rest to CStatic. PreSubclassWindow creates the child windows and the buttons, and
 * several helpers do nothing while their window is missing.
 */
#include "DSGMediaPlayer.h"

#include <KORVisualManager.h>
#include <KorAppHelpers.h>

#include <windowsx.h>

IMPLEMENT_DYNAMIC(CDSGMediaPlayer, CStatic)

namespace {

const UINT_PTR kPollTimer = 101;
const UINT kVideoChildId = 0xFFFF;

RECT ToRect(const Gdiplus::Rect& rect)
{
    return KorGdipRectToRect(rect);
}

}  // namespace

CDSGMediaPlayer::CDSGMediaPlayer() = default;

CDSGMediaPlayer::~CDSGMediaPlayer()
{
    // The engines go first: their renderers show the picture in the child.
    ReleaseEngines();
}

void CDSGMediaPlayer::PreSubclassWindow()
{
    ModifyStyle(0, WS_CLIPCHILDREN | SS_NOTIFY);
    if (toolTips.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX))
        toolTips.Activate(TRUE);
    CRect client;
    GetClientRect(&client);
    videoChild.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_GRAYFRAME, client, this, kVideoChildId);
    if (blackBrush.m_hObject == nullptr)
        blackBrush.CreateSolidBrush(RGB(0, 0, 0));
    // The buttons need the tool tip control created above, since AddTool does nothing without it.
    // SetState in turn needs the buttons, because it enables them one by one.
    RebuildButtons();
    Layout();
    SetState(NoFile);
    dropTarget = std::make_unique<CDSGMediaPlayerFileDropTarget>(this);
    CStatic::PreSubclassWindow();
}

BOOL CDSGMediaPlayer::PreTranslateMessage(MSG* pMsg)
{
    if (toolTips.m_hWnd != nullptr && CKORVisualManager::GetInstance()->AreToolTipsOn())
        toolTips.RelayEvent(pMsg);
    // Escape is not consumed: the base class still receives it after full screen has ended.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && !IsDragging())
        LeaveFullScreen();
    return CStatic::PreTranslateMessage(pMsg);
}

void CDSGMediaPlayer::OnPaint(Gdiplus::Graphics& graphics, const Gdiplus::Rect&)
{
    Paint(graphics);
}

BOOL CDSGMediaPlayer::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    if (HandleMessage(m_hWnd, message, result)) {
        if (pResult != nullptr)
            *pResult = result;
        return TRUE;
    }
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_LBUTTONDOWN:
        // A click while the picture fills the screen only brings it back.
        if (!LeaveFullScreen()) {
            result = Default();
            SetFocus();
            MouseDown(point);
        }
        break;
    case WM_LBUTTONUP:
        MouseUp(point);
        result = Default();
        break;
    case WM_MOUSEMOVE:
        MouseMove(point, static_cast<UINT>(wParam));
        result = Default();
        break;
    case WM_LBUTTONDBLCLK:
        if (!MouseDoubleClick(point))
            result = Default();
        break;
    case WM_TIMER:
        if (wParam != kPollTimer)
            return CStatic::OnWndMsg(message, wParam, lParam, pResult);
        OnPollTimer();
        break;
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        result = Default();
        Refresh(false);
        break;
    case WM_MOUSEACTIVATE: {
        // Compared before SetFocus changes the answer, so this repaint runs only when the focus
        // really moves.
        const bool moved = ::GetFocus() != m_hWnd;
        SetFocus();
        if (moved)
            Refresh(false);
        result = Default();
        break;
    }
    // Windows sends this after the program's own ReleaseCapture as well as when another window
    // takes the capture.
    case WM_CAPTURECHANGED:
        ForgetCapture();
        result = Default();
        break;
    case WM_CONTEXTMENU:
        SetFocus();
        break;
    // Comes from the drop target after a drop. Only the first file is opened, however many were
    // dropped.
    case WM_USER:
        if (dropTarget && !dropTarget->m_files.IsEmpty())
            OpenFile(dropTarget->m_files[0]);
        SetFocus();
        Refresh(false);
        break;
    // A static child asks its parent for its colours and gets a black background. The brush stays
    // the property of this window, so the receiver must not delete it.
    case WM_CTLCOLORSTATIC: {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        ::SetBkMode(hDC, OPAQUE);
        ::SetBkColor(hDC, RGB(0, 0, 0));
        result = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(blackBrush));
        break;
    }
    // Answering TRUE over the window's own client area keeps the default handling from setting a
    // cursor there. The child and the other areas take the normal path.
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) != m_hWnd || LOWORD(lParam) != HTCLIENT)
            return CStatic::OnWndMsg(message, wParam, lParam, pResult);
        result = TRUE;
        break;
    // Without this answer the dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE:
        result = DLGC_STATIC | DLGC_WANTARROWS;
        break;
    default:
        return CStatic::OnWndMsg(message, wParam, lParam, pResult);
    }
    if (pResult != nullptr)
        *pResult = result;
    return TRUE;
}

bool CDSGMediaPlayer::HasWindow() const
{
    return m_hWnd != nullptr;
}

HWND CDSGMediaPlayer::PlayerWindow() const
{
    return m_hWnd;
}

HWND CDSGMediaPlayer::VideoWindow() const
{
    return videoChild.m_hWnd;
}

Gdiplus::Rect CDSGMediaPlayer::ClientRect() const
{
    Gdiplus::Rect rect;
    KorGetClientGdipRect(rect, m_hWnd);
    return rect;
}

void CDSGMediaPlayer::SetWindowHeight(int height)
{
    CRect window;
    GetWindowRect(&window);
    if (height < 0 || window.Height() == height)
        return;
    SetWindowPos(nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDSGMediaPlayer::MoveVideoWindow(const Gdiplus::Rect& rect)
{
    if (videoChild.m_hWnd == nullptr)
        return;
    // The child's screen rectangle is converted to client coordinates to compare it with the
    // wanted one. If they are equal, the move and its repaint are skipped.
    CRect current;
    videoChild.GetWindowRect(&current);
    ScreenToClient(&current);
    const CRect wanted(ToRect(rect));
    if (current != wanted)
        videoChild.MoveWindow(&wanted, TRUE);
}

void CDSGMediaPlayer::SetPollTimer(bool on)
{
    if (m_hWnd == nullptr)
        return;
    // Polls twice a second. Setting the timer while it runs replaces it and adds no second one.
    if (on)
        SetTimer(kPollTimer, 500, nullptr);
    else
        KillTimer(kPollTimer);
}

void CDSGMediaPlayer::Repaint(bool update)
{
    ReleaseBuffers();
    Invalidate(FALSE);
    // Invalidate only marks the window for painting, while UpdateWindow has it painted before this
    // method returns.
    if (update)
        UpdateWindow();
}

void CDSGMediaPlayer::CaptureMouse(bool capture)
{
    if (capture)
        SetCapture();
    else
        ::ReleaseCapture();
}

void CDSGMediaPlayer::RemoveTool(UINT toolId)
{
    if (toolTips.m_hWnd != nullptr)
        toolTips.DelTool(this, toolId);
}

void CDSGMediaPlayer::AddTool(UINT toolId, const Gdiplus::Rect& rect)
{
    if (toolTips.m_hWnd == nullptr)
        return;
    const RECT place = ToRect(rect);
    toolTips.AddTool(this, LoadModuleString(toolId), &place, toolId);
}

void CDSGMediaPlayer::SetToolRect(UINT toolId, const Gdiplus::Rect& rect)
{
    if (toolTips.m_hWnd == nullptr)
        return;
    const RECT place = ToRect(rect);
    toolTips.SetToolRect(this, toolId, &place);
}

bool CDSGMediaPlayer::IsKeyDown(int virtualKey) const
{
    // The top bit of the result means that the key is down, which makes the value negative. This
    // is the key's state now, not when the current message was posted.
    return ::GetAsyncKeyState(virtualKey) < 0;
}
