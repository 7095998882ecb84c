// CWnd: a window object attached to a window handle. Windows created through
// Create/CreateEx (and dialogs) are subclassed with the framework's window
// procedure from their first message on, so their messages reach the
// object's message map; other windows can be subclassed later
// (SubclassWindow). The map from handles to objects belongs to the thread.
#pragma once

#include "afxgdi.h"
#include "afxmsgmap.h"

// Ties a C++ object to a window handle and turns the window's messages into calls of typed member
// functions. Calls out go through inline wrappers that hand m_hWnd to Win32, and handles that come
// back are turned into objects by FromHandle. Messages coming in pass from AfxWndProc through
// WindowProc and OnWndMsg to the message map, where an ON_WM_ entry unpacks wParam and lParam,
// calls the handler and returns TRUE; what no entry takes goes on to DefWindowProc. The shared
// state is m_hWnd and the thread's handle map, so a window must be created, attached or subclassed
// before the non-static wrappers mean anything.
class CWnd;
class CMenu;
struct tagTOOLINFOA;
class CScrollBar;
class CDataExchange;
class COleDropTarget;
class COleControlSite;

// The window flags of m_nFlags.
enum : UINT {
    // Single bits, so that several states can stand in m_nFlags together: WF_TOOLTIPS with
    // WF_MODALLOOP is 0x0009. Set and clear them with OR and AND, since a plain assignment would
    // drop the others.
    WF_TOOLTIPS = 0x0001,
    WF_TEMPHIDE = 0x0002,
    WF_STAYDISABLED = 0x0004,
    WF_MODALLOOP = 0x0008,
    WF_CONTINUEMODAL = 0x0010,
    WF_OLECTLCONTAINER = 0x0100,
};

// Flags of RunModalLoop.
#define MLF_NOIDLEMSG 0x0001
// The three values are separate bits and combine by OR: MLF_NOIDLEMSG with MLF_SHOWONIDLE is 5.
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

// The window class that Create uses when none is given: registered on
// first use, with the arrow cursor, the window background and double clicks.
#define AFX_WND_CLASS "AfxWnd"
// The class of frames: like AFX_WND_CLASS with the application's icon.
#define AFX_FRAME_CLASS "AfxFrameOrView"
// Registers a window class for the framework's window procedure and answers its name.
LPCSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                                  HICON hIcon = nullptr);

// Windows calls this with nothing but a handle, so it is a free function that has to find the CWnd
// through the handle map. CWnd names it as a friend, which opens its protected and private members
// to it.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// Object and window have separate lifetimes: the object exists before its window does, and may
// outlive it. CCmdTarget supplies the message map that the handlers below are called through. An
// object got from FromHandle may be a temporary one, which stands for the handle but sees none of
// its messages.
class CWnd : public CCmdTarget
{
    // Lets the framework make an object from its run-time class alone, which is why the class
    // needs a constructor without arguments.
    DECLARE_DYNCREATE(CWnd)
public:
    // Makes the object without a window; m_hWnd stays null until one of the Create functions,
    // Attach or a subclassing call gives it one.
    CWnd();
    // Destroys a window that is still attached.
    ~CWnd() override;

    // The object of a handle: the attached one, else a temporary one (null for a null handle).
    static CWnd* PASCAL FromHandle(HWND hWnd);
    // The attached object, or null.
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    // Ends the life of the temporary objects that FromHandle handed out. A pointer from GetParent,
    // GetDlgItem or GetFocus may be one of these, so keep the HWND rather than the pointer beyond
    // the message being handled.
    static void PASCAL DeleteTempMap();

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnonnull-compare"
    // Null for a null object, as in MFC.
    HWND GetSafeHwnd() const
    {
        // IsChild, SetOwner, SetParent, MapWindowPoints and the GetNextDlg functions pass their
        // window argument through this test, so that a null argument reaches Win32 as a null
        // handle.
        return this == nullptr ? nullptr : m_hWnd;
    }
#pragma GCC diagnostic pop
    // Lets a CWnd stand where Win32 expects an HWND. It has no test for a null object, so use
    // GetSafeHwnd when the pointer may be null.
    operator HWND() const
    {
        return m_hWnd;
    }
    // Compares handles and not objects: a temporary and an attached object of one window are
    // equal, and so are two objects that have no window yet.
    bool operator==(const CWnd& wnd) const
    {
        return wnd.m_hWnd == m_hWnd;
    }
    bool operator!=(const CWnd& wnd) const
    {
        return wnd.m_hWnd != m_hWnd;
    }

    // Enters the handle in the thread's map but leaves the window procedure alone, so messages do
    // not start reaching this object; SubclassWindow is the call for that.
    BOOL Attach(HWND hWndNew);
    // Parts object and window without destroying the window and answers its handle, which is then
    // the caller's to look after. Call it before the object dies if the window has to live on,
    // because the destructor destroys an attached window.
    HWND Detach();
    // Routes the window's messages through this object.
    BOOL SubclassWindow(HWND hWnd);
    // Looks up the control nID in pParent and subclasses it, so the parent window and its controls
    // must already exist.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Undoes SubclassWindow: puts the procedure kept in m_pfnSuper back and detaches, leaving the
    // window alive.
    HWND UnsubclassWindow();

    // Meant for child windows: nID takes the place of the menu handle, which is where Windows
    // expects the identifier of a child.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                        UINT nID, class CCreateContext* pContext = nullptr);
    // The nIDorHMenu argument is a control identifier for a child window and a menu for other
    // windows. The lpParam value comes back in lpCreateParams of the CREATESTRUCT that OnCreate
    // receives.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                          int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    // WM_DESTROY and WM_NCDESTROY are handled before this returns. An object that deletes itself
    // in PostNcDestroy is therefore gone afterwards, and the caller must not touch it. Windows
    // lets a thread destroy just the windows it created.
    virtual BOOL DestroyWindow();

    // Creates an in-process ActiveX control, activates it in place in the
    // parent and makes its window this object's window. Destroying the
    // window (or the object) closes and releases the control.
    BOOL CreateControl(REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID);
    // The hosted control's IUnknown without a reference of the caller's; null without a control.
    LPUNKNOWN GetControlUnknown() const;

    // Runs before the window exists, so an override may change class, style, size or parent in cs
    // but cannot use m_hWnd. Answering FALSE cancels the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // The place for set-up that must also run for controls made by a dialog template. Such
    // controls exist before they are subclassed, so their WM_CREATE has passed and OnCreate is not
    // called for them.
    virtual void PreSubclassWindow();
    // Sees queued messages before they are translated and dispatched, and TRUE stops them there.
    // Messages that are sent go directly to the window procedure and do not pass here.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The entry for a message once its object is known: it tries OnWndMsg first and falls back to
    // DefWindowProc when that answers FALSE. An override sees messages ahead of the message map.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Answers TRUE when the message was handled and leaves the answer for Windows in pResult.
    // WM_COMMAND and WM_NOTIFY take their own ways through OnCommand and OnNotify.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Hands the message to the procedure in m_pfnSuper if the object replaced one, so a subclassed
    // control keeps its built-in behaviour; without one the system's default procedure gets it.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The last call for a window, made once the handle is detached. Objects created on the heap
    // for their window delete themselves here, and no member may be used after that.
    virtual void PostNcDestroy();
    // The low word of wParam is the identifier and the high word the notification code. A zero
    // lParam means a menu or an accelerator; otherwise it is the handle of the control.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // The lParam points to an NMHDR, often the head of a larger structure whose type depends on
    // the notification code, so check the code before casting.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A control's chance to handle a message it sent to its parent.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Called through UpdateData, with the direction held in pDX, so one body serves both loading
    // and saving. Call UpdateData rather than this function.
    virtual void DoDataExchange(CDataExchange* pDX);
    // Enlarges a client rectangle in place to that of the whole window, so the caller's rectangle
    // is overwritten.
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0);
    // RunModalLoop asks this to learn whether to go on; the answer turns FALSE once EndModalLoop
    // has been called.
    virtual BOOL ContinueModal();
    // Records the result and asks the loop to stop. The window is not destroyed, and RunModalLoop
    // returns when control is back in it, not at this call.
    virtual void EndModalLoop(int nResult);
    // The window's own message loop until EndModalLoop; answers its result.
    int RunModalLoop(DWORD dwFlags = 0);

    // Calls the previous window procedure with the message being handled.
    LRESULT Default();
    // Gives a message to the attached object of a child (reflection).
    static BOOL PASCAL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
    // Called on the control itself, where ReflectLastMsg starts from the control's handle. Both
    // work on the message being handled now, so they make sense within a handler of the parent.
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);
    // Passes a parent's message to the control's own map under a shifted number, WM_REFLECT_BASE
    // plus the message. The control can so tell its own WM_DRAWITEM from one that a child sent to
    // it.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // PreTranslateMessage of every attached window from the message's window
    // up to hWndStop; TRUE when one took the message.
    static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    // Exchanges data with the controls (TRUE saves into members); a failed
    // validation answers FALSE.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Waits until the window procedure has answered, so lParam may point to the caller's locals.
    // It does not go through the queue, and PreTranslateMessage does not see it.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    // Queues the message and returns at once; the result tells whether it was queued, not how it
    // was handled. Pointers in lParam must stay valid until the message has been handled, so they
    // cannot point to locals.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    // Acts like SendMessage for a window of the calling thread, but does not wait for a window of
    // another thread. Data behind lParam then needs the same care as with PostMessage.
    BOOL SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return ::SendNotifyMessageA(m_hWnd, message, wParam, lParam);
    }
    // With bOnlyPerm only windows with a permanent CWnd get the message,
    // straight through their window procedure.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                  BOOL bOnlyPerm = FALSE);

    // The cast restores the unsigned value: WS_POPUP is 0x80000000, which comes back as a negative
    // LONG.
    DWORD GetStyle() const
    {
        return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    }
    DWORD GetExStyle() const
    {
        return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
    }
    // Clears the bits of dwRemove and sets those of dwAdd. A nonzero nFlags also calls
    // SetWindowPos with these flags; pass SWP_FRAMECHANGED when borders or scroll bars change,
    // because Windows caches the frame. FALSE also means that the style already had the wanted
    // value.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    void SetWindowText(LPCSTR lpszString)
    {
        ::SetWindowTextA(m_hWnd, lpszString);
    }
    // The terminating null counts in nMaxCount: with 10, at most 9 characters are copied and
    // longer text is cut.
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const
    {
        return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
    }
    void GetWindowText(CString& rString) const;
    // Leaves out the terminating null, so a buffer needs one character more. Windows may answer
    // more than the real length, which makes this a bound and not an exact count.
    int GetWindowTextLength() const
    {
        return ::GetWindowTextLengthA(m_hWnd);
    }
    // The window uses the font without owning it, so the font must exist for as long as the window
    // draws with it.
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    // Answers the icon set before, which the caller may have to destroy. TRUE and FALSE serve
    // directly as wParam because ICON_BIG is 1 and ICON_SMALL is 0.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon)
    {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBigIcon, reinterpret_cast<LPARAM>(hIcon)));
    }
    HICON GetIcon(BOOL bBigIcon) const
    {
        return reinterpret_cast<HICON>(SendMessage(WM_GETICON, bBigIcon, 0));
    }

    CMenu* GetMenu() const;
    // The former menu is not destroyed by Windows, so fetch it with GetMenu first if nothing else
    // owns it. The menu set at the end is destroyed together with the window.
    BOOL SetMenu(CMenu* pMenu);
    // Needed after items of the menu bar change, since Windows does not redraw the bar by itself.
    void DrawMenuBar()
    {
        ::DrawMenuBar(m_hWnd);
    }
    // FALSE answers a copy of the system menu that may be changed. TRUE puts the standard menu
    // back and answers null.
    CMenu* GetSystemMenu(BOOL bRevert) const;

    // The result tells whether the window was visible before the call, not whether the call
    // worked.
    BOOL ShowWindow(int nCmdShow)
    {
        return ::ShowWindow(m_hWnd, nCmdShow);
    }
    // Also needs the parents to be visible: a child with WS_VISIBLE in a hidden dialog answers
    // FALSE. A window covered by others still counts as visible.
    BOOL IsWindowVisible() const
    {
        return ::IsWindowVisible(m_hWnd);
    }
    BOOL IsIconic() const
    {
        return ::IsIconic(m_hWnd);
    }
    BOOL IsZoomed() const
    {
        return ::IsZoomed(m_hWnd);
    }
    BOOL IsWindowEnabled() const
    {
        return ::IsWindowEnabled(m_hWnd);
    }
    // The result is the former state: nonzero if the window was disabled before the call.
    BOOL EnableWindow(BOOL bEnable = TRUE)
    {
        return ::EnableWindow(m_hWnd, bEnable);
    }
    // True for descendants at any depth, and false for the window itself.
    BOOL IsChild(const CWnd* pWnd) const
    {
        return ::IsChild(m_hWnd, pWnd->GetSafeHwnd());
    }
    // For a child, x and y count from the parent's client area; for a top-level window they count
    // from the screen.
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE)
    {
        ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
    }
    // Turns edges into position and size: left 10, top 20, right 110, bottom 70 moves the window
    // to 10, 20 with a width of 100 and a height of 50.
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE)
    {
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
    }
    // Position, size and order change together unless nFlags masks some out; with SWP_NOMOVE,
    // SWP_NOSIZE or SWP_NOZORDER the matching arguments are ignored.
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void BringWindowToTop()
    {
        ::BringWindowToTop(m_hWnd);
    }
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    // The structure goes to Windows as the caller filled it, so its length member must be set to
    // its size first. SetWindowPlacement has the same rule.
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const
    {
        return ::GetWindowPlacement(m_hWnd, lpwndpl);
    }
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl)
    {
        return ::SetWindowPlacement(m_hWnd, lpwndpl);
    }
    // Screen coordinates of the whole window including its frame. Use ScreenToClient before giving
    // them to MoveWindow of a child.
    void GetWindowRect(LPRECT lpRect) const
    {
        ::GetWindowRect(m_hWnd, lpRect);
    }
    // Left and top come back as 0, so right and bottom are the client width and height.
    void GetClientRect(LPRECT lpRect) const
    {
        ::GetClientRect(m_hWnd, lpRect);
    }
    void ClientToScreen(LPPOINT lpPoint) const
    {
        ::ClientToScreen(m_hWnd, lpPoint);
    }
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const
    {
        ::ScreenToClient(m_hWnd, lpPoint);
    }
    void ScreenToClient(LPRECT lpRect) const;
    // A null pwndTo stands for the screen, which makes this the same as ClientToScreen for nCount
    // points.
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
    {
        ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), lpPoint, nCount);
    }
    // A RECT is laid out like two POINTs, left-top and right-bottom, hence the cast and the count
    // of 2. Windows treats a pair as a rectangle and keeps left and right in order when a mirrored
    // window is involved.
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
    {
        ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), reinterpret_cast<LPPOINT>(lpRect), 2);
    }
    // After success the system owns hRgn: the caller must not delete it or use it again. A CRgn
    // has to give up its handle before the call.
    int SetWindowRgn(HRGN hRgn, BOOL bRedraw)
    {
        return ::SetWindowRgn(m_hWnd, hRgn, bRedraw);
    }

    // Marks the whole client area for repainting; WM_PAINT comes later, when the queue has nothing
    // else. A null m_hWnd would make Windows repaint all windows, so the window must exist.
    void Invalidate(BOOL bErase = TRUE)
    {
        ::InvalidateRect(m_hWnd, nullptr, bErase);
    }
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE)
    {
        ::InvalidateRect(m_hWnd, lpRect, bErase);
    }
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE)
    {
        ::InvalidateRgn(m_hWnd, static_cast<HRGN>(pRgn->GetSafeHandle()), bErase);
    }
    void ValidateRect(LPCRECT lpRect)
    {
        ::ValidateRect(m_hWnd, lpRect);
    }
    // Sends WM_PAINT straight away, past the queue, and does nothing if no part of the window is
    // marked for painting.
    void UpdateWindow()
    {
        ::UpdateWindow(m_hWnd);
    }
    // With the defaults the whole client area is marked, erased and painted before the call
    // returns, where Invalidate leaves the painting for later.
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, lpRectUpdate, static_cast<HRGN>(prgnUpdate->GetSafeHandle()), flags);
    }
    // Turning drawing back on does not show what changed meanwhile, so follow SetRedraw(TRUE) with
    // Invalidate. Pair the calls around long fills of a list to avoid flicker.
    void SetRedraw(BOOL bRedraw = TRUE)
    {
        SendMessage(WM_SETREDRAW, bRedraw, 0);
    }
    // Pair with ReleaseDC on the same window. A null m_hWnd yields the context of the whole screen
    // rather than a failure.
    CDC* GetDC()
    {
        return CDC::FromHandle(::GetDC(m_hWnd));
    }
    // Covers the whole window, with 0, 0 at the corner of its frame and not of its client area.
    // ReleaseDC gives it back too.
    CDC* GetWindowDC()
    {
        return CDC::FromHandle(::GetWindowDC(m_hWnd));
    }
    // For contexts from GetDC and GetWindowDC; one from BeginPaint is ended by EndPaint instead.
    // Do not draw with pDC afterwards.
    int ReleaseDC(CDC* pDC)
    {
        return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc());
    }

    // The period nElapse is in milliseconds. Without lpfnTimer the ticks arrive as WM_TIMER in
    // OnTimer, with nIDEvent to tell timers apart. Setting an identifier that already runs on this
    // window replaces that timer.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD) = nullptr)
    {
        return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
    }
    // A WM_TIMER already in the queue is not removed, so OnTimer may still see this identifier
    // once more.
    BOOL KillTimer(UINT_PTR nIDEvent)
    {
        return ::KillTimer(m_hWnd, nIDEvent);
    }

    // Answers the window that had the focus before, or null if there was none or the call failed.
    CWnd* SetFocus()
    {
        return FromHandle(::SetFocus(m_hWnd));
    }
    // Looks at the calling thread: null when the focus is in a window of another thread.
    static CWnd* PASCAL GetFocus()
    {
        return FromHandle(::GetFocus());
    }
    CWnd* SetActiveWindow()
    {
        return FromHandle(::SetActiveWindow(m_hWnd));
    }
    static CWnd* PASCAL GetActiveWindow()
    {
        return FromHandle(::GetActiveWindow());
    }
    BOOL SetForegroundWindow()
    {
        return ::SetForegroundWindow(m_hWnd);
    }
    // The window may belong to another process, so the object is often just a temporary wrapper,
    // and null is possible while the activation changes.
    static CWnd* PASCAL GetForegroundWindow()
    {
        return FromHandle(::GetForegroundWindow());
    }
    // Sends the mouse messages to this window even outside its area, until ReleaseCapture.
    // OnCaptureChanged tells when the capture is lost to another window, so drag state should be
    // cleared there too.
    CWnd* SetCapture()
    {
        return FromHandle(::SetCapture(m_hWnd));
    }
    static CWnd* PASCAL GetCapture()
    {
        return FromHandle(::GetCapture());
    }
    static CWnd* PASCAL GetDesktopWindow()
    {
        return FromHandle(::GetDesktopWindow());
    }
    // Searches top-level windows and not their children; a null argument matches any class or any
    // title.
    static CWnd* PASCAL FindWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName)
    {
        return FromHandle(::FindWindowA(lpszClassName, lpszWindowName));
    }
    // Takes screen coordinates and passes over hidden and disabled windows, unlike
    // ChildWindowFromPoint.
    static CWnd* PASCAL WindowFromPoint(POINT point)
    {
        return FromHandle(::WindowFromPoint(point));
    }

    // For a popup window Windows answers the owner here, so the result is not in every case a
    // window that contains this one.
    CWnd* GetParent() const
    {
        return FromHandle(::GetParent(m_hWnd));
    }
    // A null argument makes the desktop the parent. Windows does not adjust WS_CHILD and WS_POPUP,
    // so change them with ModifyStyle when a window turns from child to top-level or back.
    CWnd* SetParent(CWnd* pWndNewParent)
    {
        return FromHandle(::SetParent(m_hWnd, pWndNewParent->GetSafeHwnd()));
    }
    // The window in m_hWndOwner if one is set, else the parent. This is where controls send
    // notifications that are meant for their owner.
    CWnd* GetOwner() const;
    // Changes just the handle kept in this object; the owner that Windows knows stays as it is.
    // Null clears it.
    void SetOwner(CWnd* pOwnerWnd)
    {
        m_hWndOwner = pOwnerWnd->GetSafeHwnd();
    }
    CWnd* GetWindow(UINT nCmd) const
    {
        return FromHandle(::GetWindow(m_hWnd, nCmd));
    }
    CWnd* GetTopWindow() const
    {
        return FromHandle(::GetTopWindow(m_hWnd));
    }
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const
    {
        return FromHandle(::GetWindow(m_hWnd, nFlag));
    }
    // The top-level window above this child (itself when it is not a child).
    CWnd* GetTopLevelParent() const;
    CWnd* GetTopLevelOwner() const;
    // The frame window above this window; the closest or the top-level one.
    class CFrameWnd* GetParentFrame() const;
    class CFrameWnd* GetTopLevelFrame() const;
    // Takes client coordinates and looks at immediate children, including hidden and disabled
    // ones. A point within the client area but on no child answers this window itself, and a point
    // outside answers null.
    CWnd* ChildWindowFromPoint(POINT point) const
    {
        return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
    }

    int GetDlgCtrlID() const
    {
        return ::GetDlgCtrlID(m_hWnd);
    }
    // Answers the former identifier. It is meant for child windows, where this slot holds the
    // identifier.
    int SetDlgCtrlID(int nID)
    {
        return static_cast<int>(::SetWindowLongPtrA(m_hWnd, GWLP_ID, nID));
    }
    // Searches immediate children; null when none has the identifier. The object may be temporary,
    // so subclass the control if its messages are wanted.
    CWnd* GetDlgItem(int nID) const
    {
        return FromHandle(::GetDlgItem(m_hWnd, nID));
    }
    // Gives the bare handle and makes no temporary object, which suits code that keeps the result;
    // null is stored when the control is not found.
    void GetDlgItem(int nID, HWND* phWnd) const
    {
        *phWnd = ::GetDlgItem(m_hWnd, nID);
    }
    void SetDlgItemText(int nID, LPCSTR lpszString)
    {
        ::SetDlgItemTextA(m_hWnd, nID, lpszString);
    }
    int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const
    {
        return static_cast<int>(::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount));
    }
    int GetDlgItemText(int nID, CString& rString) const;
    // To show a negative number pass it converted to UINT and leave bSigned on: -5 travels as
    // 4294967291 and is shown as -5.
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE)
    {
        ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
    }
    // Zero is the answer both for the text 0 and for text that is no number; pass lpTrans to tell
    // them apart.
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const
    {
        return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
    }
    void CheckDlgButton(int nIDButton, UINT nCheck)
    {
        ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
    }
    // Checks one button and clears the others from first to last, so the identifiers of a group
    // should be consecutive.
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
    {
        ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
    }
    // Answers BST_UNCHECKED (0), BST_CHECKED (1) or BST_INDETERMINATE (2), so compare with
    // BST_CHECKED where three-state buttons are possible.
    UINT IsDlgButtonChecked(int nIDButton) const
    {
        return ::IsDlgButtonChecked(m_hWnd, nIDButton);
    }
    // Tests the identifiers from first to last and answers the first one that is checked, or 0
    // when none is.
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
    }
    // Wraps round at the ends of the dialog; a null pWndCtl starts at the first control, or at the
    // last with bPrevious.
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const
    {
        return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
    }
    // Stays within the group of pWndCtl, as the arrow keys do, where GetNextDlgTabItem follows the
    // Tab key.
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const
    {
        return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
    }
    // The window's own message box; the caption defaults to the application's name.
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // Dropped files then arrive as WM_DROPFILES in OnDropFiles.
    void DragAcceptFiles(BOOL bAccept = TRUE);
    BOOL FlashWindow(BOOL bInvert)
    {
        return ::FlashWindow(m_hWnd, bInvert);
    }
    // Fails while another window has the clipboard open. Pair success with CloseClipboard, or
    // other programs stay locked out.
    BOOL OpenClipboard()
    {
        return ::OpenClipboard(m_hWnd);
    }
    int GetScrollPos(int nBar) const
    {
        return ::GetScrollPos(m_hWnd, nBar);
    }
    // Moves the scroll box but not the contents, which ScrollWindow or a repaint has to do. The
    // result is the former position.
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE)
    {
        return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
    }
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE)
    {
        ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
    }
    // The structure goes to Windows unchanged, so the caller sets cbSize and picks the valid
    // members with fMask.
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE)
    {
        return ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    }
    // Gives positions in 32 bits. The nPos that OnHScroll and OnVScroll get holds 16, so ask here
    // for SIF_TRACKPOS while a box with a range above 65535 is dragged.
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
    // Positive amounts move the contents right and down. The strip laid bare is marked for
    // painting, and UpdateWindow fills it at once.
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr)
    {
        ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
    }

    // With tool tips on, the mouse messages of this window (as the message
    // loop takes them) ask OnToolHitTest for the tool under the mouse, whose
    // tip the thread's tool tip shows.
    BOOL EnableToolTips(BOOL bEnable = TRUE);
    // The tool at a client point: fills hwnd, uId, rect and text (or
    // LPSTR_TEXTCALLBACKA) and answers an id of the tool, -1 for none.
    virtual INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const;

    // Run-time helpers of MFC's message handling.
    const MSG* GetCurrentMessage() const;
    static const MSG* PASCAL GetCurrentMessageOfThread();

    // Null while there is no window. Change it through the attach, subclass and destroy functions,
    // because the handle map must agree with it.
    HWND m_hWnd = nullptr;
    HWND m_hWndOwner = nullptr;  // the owner given at creation of a top-level window
    UINT m_nFlags = 0;
    WNDPROC m_pfnSuper = nullptr;  // the window procedure this object replaced
    // Holds what EndModalLoop was given, for RunModalLoop to answer; -1 until then.
    int m_nModalResult = -1;
    COleDropTarget* m_pDropTarget = nullptr;  // registered for OLE drops, revoked at WM_NCDESTROY
    COleControlSite* m_pCtrlSite = nullptr;   // the site of a hosted ActiveX control, one reference

protected:
    // Handlers of CWnd's own map. Their defaults reflect the notifications of
    // controls back to the controls (OnCtlColor, OnDrawItem, ...) or call Default().
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The window and its children still exist here, so controls can be read for a last time.
    afx_msg void OnDestroy();
    // The last message a window gets. The default detaches the object and calls PostNcDestroy, so
    // an override must call it, and must do so last if the object deletes itself.
    afx_msg void OnNcDestroy();
    // The default destroys the window; an override that does not call it keeps the window open.
    afx_msg void OnClose();
    // An override must validate the update region, by a paint context from BeginPaint or by
    // calling the default; otherwise Windows keeps sending WM_PAINT.
    afx_msg void OnPaint();
    // TRUE tells Windows that the background is done; FALSE leaves the erasing to the paint step.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    // The sizes are those of the client area. It can arrive while the window is being created,
    // before child controls exist, so test them before moving them.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // Change pRect in place to constrain the drag; it is in screen coordinates.
    afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    // The pNewWnd argument is null when no window gets the focus, so test it before use.
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // Can arrive before WM_CREATE, so it must not rely on anything that OnCreate sets up.
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    // The default sends WM_SIZE and WM_MOVE, so without it OnSize and OnMove are not called.
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    // The low four bits of nID are used by Windows and arrive unmasked. Compare after masking:
    // 0xF061 & 0xFFF0 is 0xF060, SC_CLOSE.
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    // The position is in screen coordinates, and -1, -1 when the menu was asked for by keyboard.
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    // TRUE ends the processing, so a cursor set here stays; otherwise Windows goes on to the
    // cursor of the window class.
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    // The point pt is in screen coordinates, unlike that of the button messages. A zDelta of 120
    // is one notch away from the user, and fine wheels send less, so add the parts up.
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    // Comes only after a request by TrackMouseEvent, which has to be repeated after each arrival.
    afx_msg void OnMouseLeave();
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    // The point is in screen coordinates and can be negative on a monitor left of or above the
    // primary one.
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcPaint();
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg void OnEnterSizeMove();
    afx_msg void OnExitSizeMove();
    afx_msg void OnSettingChange(UINT uFlags, LPCSTR lpszSection);
    afx_msg void OnSysColorChange();
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);
    afx_msg BOOL OnQueryEndSession();
    // When bEnding is FALSE the session goes on after all, so do the final saving just for TRUE.
    afx_msg void OnEndSession(BOOL bEnding);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    // The data belongs to the sender and is valid during this call; copy what has to be kept.
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
    // The pScrollBar argument is null for the window's own scroll bar and set for a scroll bar
    // control.
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // The entry counts nCtlColor from WM_CTLCOLORMSGBOX: WM_CTLCOLORSTATIC is 0x0138, less 0x0132
    // gives 6, CTLCOLOR_STATIC. The brush is not freed by Windows, so keep it in a member instead
    // of making one at each call.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // Answers -1, 0 or 1 as the first item sorts before, with or after the second.
    afx_msg int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    afx_msg void OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct);
    // Answer -1 for the list box's own action, -2 when the key was dealt with here, or the index
    // of an item to act on.
    afx_msg int OnCharToItem(UINT nChar, class CListBox* pListBox, UINT nIndex);
    afx_msg int OnVKeyToItem(UINT nKey, class CListBox* pListBox, UINT nIndex);
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void FilterToolTipMessage(const MSG* pMsg);

    // Copies are barred because two objects with one handle would both destroy the window, and the
    // map has room for one attached object per handle.
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
};

// Windows messages with their MFC handler signatures. Each names the
// handler of CWnd (or the class's own), which the class may override.
#define ON_WM_CREATE()                                                                                                 \
    AFX_MSG_ENTRY(WM_CREATE, call.result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(call.lParam)); return TRUE;)
// An entry body works on self, the object as its own class, and on call, the message. Returning
// TRUE ends the search of the map; call.result is left alone where the handler has no answer to
// give.
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, self->OnDestroy(); return TRUE;)
#define ON_WM_NCDESTROY() AFX_MSG_ENTRY(WM_NCDESTROY, self->OnNcDestroy(); return TRUE;)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, self->OnClose(); return TRUE;)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, self->OnPaint(); return TRUE;)
#define ON_WM_ERASEBKGND()                                                                                             \
    AFX_MSG_ENTRY(WM_ERASEBKGND,                                                                                       \
                  call.result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(call.wParam)));               \
                  return TRUE;)
#define ON_WM_SIZE()                                                                                                   \
    AFX_MSG_ENTRY(WM_SIZE, self->OnSize(static_cast<UINT>(call.wParam), static_cast<short>(LOWORD(call.lParam)),       \
                                        static_cast<short>(HIWORD(call.lParam)));                                      \
                  return TRUE;)
// The answer is TRUE whatever the handler does, which tells Windows to take the possibly changed
// rectangle.
#define ON_WM_SIZING()                                                                                                 \
    AFX_MSG_ENTRY(WM_SIZING, self->OnSizing(static_cast<UINT>(call.wParam), reinterpret_cast<LPRECT>(call.lParam));    \
                  call.result = TRUE; return TRUE;)
// The casts to short keep the sign: a low word of 0xFFF6 becomes -10, as for a window left of the
// primary monitor.
#define ON_WM_MOVE()                                                                                                   \
    AFX_MSG_ENTRY(WM_MOVE,                                                                                             \
                  self->OnMove(static_cast<short>(LOWORD(call.lParam)), static_cast<short>(HIWORD(call.lParam)));      \
                  return TRUE;)
#define ON_WM_SHOWWINDOW()                                                                                             \
    AFX_MSG_ENTRY(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(call.wParam), static_cast<UINT>(call.lParam));   \
                  return TRUE;)
#define ON_WM_ACTIVATE()                                                                                               \
    AFX_MSG_ENTRY(WM_ACTIVATE,                                                                                         \
                  self->OnActivate(LOWORD(call.wParam), CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)),         \
                                   HIWORD(call.wParam));                                                               \
                  return TRUE;)
#define ON_WM_ACTIVATEAPP()                                                                                            \
    AFX_MSG_ENTRY(WM_ACTIVATEAPP,                                                                                      \
                  self->OnActivateApp(static_cast<BOOL>(call.wParam), static_cast<DWORD>(call.lParam));                \
                  return TRUE;)
#define ON_WM_SETFOCUS()                                                                                               \
    AFX_MSG_ENTRY(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))); return TRUE;)
#define ON_WM_KILLFOCUS()                                                                                              \
    AFX_MSG_ENTRY(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))); return TRUE;)
#define ON_WM_ENABLE() AFX_MSG_ENTRY(WM_ENABLE, self->OnEnable(static_cast<BOOL>(call.wParam)); return TRUE;)
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(call.wParam)); return TRUE;)
#define ON_WM_GETMINMAXINFO()                                                                                          \
    AFX_MSG_ENTRY(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(call.lParam)); return TRUE;)
#define ON_WM_WINDOWPOSCHANGING()                                                                                      \
    AFX_MSG_ENTRY(WM_WINDOWPOSCHANGING, self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(call.lParam));          \
                  return TRUE;)
#define ON_WM_WINDOWPOSCHANGED()                                                                                       \
    AFX_MSG_ENTRY(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(call.lParam));            \
                  return TRUE;)
#define ON_WM_SYSCOMMAND()                                                                                             \
    AFX_MSG_ENTRY(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(call.wParam), call.lParam); return TRUE;)
#define ON_WM_CONTEXTMENU()                                                                                            \
    AFX_MSG_ENTRY(WM_CONTEXTMENU,                                                                                      \
                  self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), CPoint(call.lParam));     \
                  return TRUE;)
// The low word of lParam is the hit-test code and the high word the mouse message that caused it.
#define ON_WM_SETCURSOR()                                                                                              \
    AFX_MSG_ENTRY(WM_SETCURSOR, call.result = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), \
                                                                LOWORD(call.lParam), HIWORD(call.lParam));             \
                  return TRUE;)
// The nFlags value is the high word of lParam, so bit 30, set when the key was already down,
// becomes 0x4000 in it.
#define ON_WM_KEYDOWN()                                                                                                \
    AFX_MSG_ENTRY(WM_KEYDOWN,                                                                                          \
                  self->OnKeyDown(static_cast<UINT>(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam));           \
                  return TRUE;)
#define ON_WM_KEYUP()                                                                                                  \
    AFX_MSG_ENTRY(WM_KEYUP, self->OnKeyUp(static_cast<UINT>(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam));   \
                  return TRUE;)
#define ON_WM_CHAR()                                                                                                   \
    AFX_MSG_ENTRY(WM_CHAR, self->OnChar(static_cast<UINT>(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam));     \
                  return TRUE;)
#define ON_WM_GETDLGCODE() AFX_MSG_ENTRY(WM_GETDLGCODE, call.result = self->OnGetDlgCode(); return TRUE;)
// One shape for messages that carry the key flags in wParam and the point in lParam; fn is pasted
// in as the handler's name.
#define AFX_MOUSE_ENTRY(msg, fn)                                                                                       \
    AFX_MSG_ENTRY(msg, self->fn(static_cast<UINT>(call.wParam), CPoint(call.lParam)); return TRUE;)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
// The high word is cast to short for its sign: wParam 0xFF880008 gives zDelta -120 and nFlags 8,
// MK_CONTROL.
#define ON_WM_MOUSEWHEEL()                                                                                             \
    AFX_MSG_ENTRY(WM_MOUSEWHEEL,                                                                                       \
                  call.result = self->OnMouseWheel(LOWORD(call.wParam), static_cast<short>(HIWORD(call.wParam)),       \
                                                   CPoint(call.lParam));                                               \
                  return TRUE;)
#define ON_WM_MOUSELEAVE() AFX_MSG_ENTRY(WM_MOUSELEAVE, self->OnMouseLeave(); return TRUE;)
#define ON_WM_CAPTURECHANGED()                                                                                         \
    AFX_MSG_ENTRY(WM_CAPTURECHANGED, self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)));    \
                  return TRUE;)
#define ON_WM_NCHITTEST()                                                                                              \
    AFX_MSG_ENTRY(WM_NCHITTEST, call.result = self->OnNcHitTest(CPoint(call.lParam)); return TRUE;)
#define ON_WM_NCPAINT() AFX_MSG_ENTRY(WM_NCPAINT, self->OnNcPaint(); return TRUE;)
#define ON_WM_NCACTIVATE()                                                                                             \
    AFX_MSG_ENTRY(WM_NCACTIVATE, call.result = self->OnNcActivate(static_cast<BOOL>(call.wParam)); return TRUE;)
#define ON_WM_NCCALCSIZE()                                                                                             \
    AFX_MSG_ENTRY(WM_NCCALCSIZE, self->OnNcCalcSize(static_cast<BOOL>(call.wParam),                                    \
                                                    reinterpret_cast<NCCALCSIZE_PARAMS*>(call.lParam));                \
                  return TRUE;)
#define ON_WM_NCLBUTTONDOWN()                                                                                          \
    AFX_MSG_ENTRY(WM_NCLBUTTONDOWN, self->OnNcLButtonDown(static_cast<UINT>(call.wParam), CPoint(call.lParam));        \
                  return TRUE;)
#define ON_WM_NCLBUTTONDBLCLK()                                                                                        \
    AFX_MSG_ENTRY(WM_NCLBUTTONDBLCLK, self->OnNcLButtonDblClk(static_cast<UINT>(call.wParam), CPoint(call.lParam));    \
                  return TRUE;)
#define ON_WM_NCMOUSEMOVE()                                                                                            \
    AFX_MSG_ENTRY(WM_NCMOUSEMOVE, self->OnNcMouseMove(static_cast<UINT>(call.wParam), CPoint(call.lParam));            \
                  return TRUE;)
#define ON_WM_ENTERSIZEMOVE() AFX_MSG_ENTRY(WM_ENTERSIZEMOVE, self->OnEnterSizeMove(); return TRUE;)
#define ON_WM_EXITSIZEMOVE() AFX_MSG_ENTRY(WM_EXITSIZEMOVE, self->OnExitSizeMove(); return TRUE;)
#define ON_WM_SETTINGCHANGE()                                                                                          \
    AFX_MSG_ENTRY(WM_SETTINGCHANGE,                                                                                    \
                  self->OnSettingChange(static_cast<UINT>(call.wParam), reinterpret_cast<LPCSTR>(call.lParam));        \
                  return TRUE;)
#define ON_WM_SYSCOLORCHANGE() AFX_MSG_ENTRY(WM_SYSCOLORCHANGE, self->OnSysColorChange(); return TRUE;)
#define ON_WM_DROPFILES()                                                                                              \
    AFX_MSG_ENTRY(WM_DROPFILES, self->OnDropFiles(reinterpret_cast<HDROP>(call.wParam)); return TRUE;)
#define ON_WM_DEVICECHANGE()                                                                                           \
    AFX_MSG_ENTRY(WM_DEVICECHANGE, call.result = self->OnDeviceChange(static_cast<UINT>(call.wParam),                  \
                                                                      static_cast<DWORD_PTR>(call.lParam));            \
                  return TRUE;)
#define ON_WM_QUERYENDSESSION() AFX_MSG_ENTRY(WM_QUERYENDSESSION, call.result = self->OnQueryEndSession(); return TRUE;)
#define ON_WM_ENDSESSION()                                                                                             \
    AFX_MSG_ENTRY(WM_ENDSESSION, self->OnEndSession(static_cast<BOOL>(call.wParam)); return TRUE;)
// This header just declares CMenu, so a source using this entry must have its full definition.
#define ON_WM_INITMENUPOPUP()                                                                                          \
    AFX_MSG_ENTRY(WM_INITMENUPOPUP, self->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(call.wParam)),     \
                                                          LOWORD(call.lParam), HIWORD(call.lParam));                   \
                  return TRUE;)
// The message behind this entry is WM_HELP, despite the name of the handler.
#define ON_WM_HELPINFO()                                                                                               \
    AFX_MSG_ENTRY(WM_HELP, call.result = self->OnHelpInfo(reinterpret_cast<HELPINFO*>(call.lParam)); return TRUE;)
#define ON_WM_COPYDATA()                                                                                               \
    AFX_MSG_ENTRY(WM_COPYDATA, call.result = self->OnCopyData(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)),   \
                                                              reinterpret_cast<COPYDATASTRUCT*>(call.lParam));         \
                  return TRUE;)
// The null handle that comes with the window's own scroll bar turns into a null pointer through
// FromHandle. CScrollBar is merely declared here, hence the reinterpret_cast.
#define ON_WM_HSCROLL()                                                                                                \
    AFX_MSG_ENTRY(WM_HSCROLL, self->OnHScroll(LOWORD(call.wParam), HIWORD(call.wParam),                                \
                                              reinterpret_cast<CScrollBar*>(                                           \
                                                  CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam))));             \
                  return TRUE;)
#define ON_WM_VSCROLL()                                                                                                \
    AFX_MSG_ENTRY(WM_VSCROLL, self->OnVScroll(LOWORD(call.wParam), HIWORD(call.wParam),                                \
                                              reinterpret_cast<CScrollBar*>(                                           \
                                                  CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam))));             \
                  return TRUE;)
// All the WM_CTLCOLORxxx messages; nCtlColor is one of CTLCOLOR_MSGBOX .. CTLCOLOR_STATIC.
#define ON_WM_CTLCOLOR()                                                                                               \
    AFX_MSG_ENTRY(WM_CTLCOLOR, call.result = reinterpret_cast<LRESULT>(                                                \
                                   self->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(call.wParam)),               \
                                                    CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)),             \
                                                    static_cast<UINT>(call.message - WM_CTLCOLORMSGBOX)));             \
                  return TRUE;)
// TRUE tells Windows that the item was drawn. The identifier in wParam is 0 when a menu sent the
// message.
#define ON_WM_DRAWITEM()                                                                                               \
    AFX_MSG_ENTRY(WM_DRAWITEM,                                                                                         \
                  self->OnDrawItem(static_cast<int>(call.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam));    \
                  call.result = TRUE; return TRUE;)
#define ON_WM_MEASUREITEM()                                                                                            \
    AFX_MSG_ENTRY(WM_MEASUREITEM, self->OnMeasureItem(static_cast<int>(call.wParam),                                   \
                                                      reinterpret_cast<LPMEASUREITEMSTRUCT>(call.lParam));             \
                  call.result = TRUE; return TRUE;)
#define ON_WM_COMPAREITEM()                                                                                            \
    AFX_MSG_ENTRY(WM_COMPAREITEM,                                                                                      \
                  call.result = self->OnCompareItem(static_cast<int>(call.wParam),                                     \
                                                    reinterpret_cast<LPCOMPAREITEMSTRUCT>(call.lParam));               \
                  return TRUE;)
#define ON_WM_DELETEITEM()                                                                                             \
    AFX_MSG_ENTRY(WM_DELETEITEM, self->OnDeleteItem(static_cast<int>(call.wParam),                                     \
                                                    reinterpret_cast<LPDELETEITEMSTRUCT>(call.lParam));                \
                  call.result = TRUE; return TRUE;)
// The low word of wParam is the character and the high word the caret position, which the handler
// gets last.
#define ON_WM_CHARTOITEM()                                                                                             \
    AFX_MSG_ENTRY(WM_CHARTOITEM, call.result = self->OnCharToItem(LOWORD(call.wParam),                                 \
                                                                  reinterpret_cast<CListBox*>(CWnd::FromHandle(        \
                                                                      reinterpret_cast<HWND>(call.lParam))),           \
                                                                  HIWORD(call.wParam));                                \
                  return TRUE;)
#define ON_WM_VKEYTOITEM()                                                                                             \
    AFX_MSG_ENTRY(WM_VKEYTOITEM, call.result = self->OnVKeyToItem(LOWORD(call.wParam),                                 \
                                                                  reinterpret_cast<CListBox*>(CWnd::FromHandle(        \
                                                                      reinterpret_cast<HWND>(call.lParam))),           \
                                                                  HIWORD(call.wParam));                                \
                  return TRUE;)
// Just the event code in the low word of wParam is handed on; the child's identifier in the high
// word is not.
#define ON_WM_PARENTNOTIFY()                                                                                           \
    AFX_MSG_ENTRY(WM_PARENTNOTIFY, self->OnParentNotify(LOWORD(call.wParam), call.lParam); return TRUE;)
// Owner-drawn controls: void DrawItem(LPDRAWITEMSTRUCT) and void MeasureItem(LPMEASUREITEMSTRUCT) of the control itself.
#define ON_WM_DRAWITEM_REFLECT()                                                                                       \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam));      \
                  call.result = TRUE; return TRUE;)
// Sits on the shifted number, so it runs for the control's own request and not for its children's.
// The class using it must have a MeasureItem member; the identifier in wParam is dropped because
// the control is itself the target.
#define ON_WM_MEASUREITEM_REFLECT()                                                                                    \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM,                                                                    \
                  self->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(call.lParam));                               \
                  call.result = TRUE; return TRUE;)

// The window of a handle while the object is being created (the CBT hook
// attaches the first window created after this call to pWnd).
void AFXAPI AfxHookWindowCreate(CWnd* pWnd);
// Call it after each creation that was hooked, so that a later window is not attached by mistake.
// FALSE means that no window was picked up, as when the creation failed early.
BOOL AFXAPI AfxUnhookWindowCreate();
