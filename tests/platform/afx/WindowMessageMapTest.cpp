// Windows with message maps: creation, dispatch, commands and notifications,
// reflection to controls, subclassing, Default() and destruction.
#include <afxcmn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const UINT kIdButton = 101;
const UINT kIdEdit = 102;
const UINT kIdOther = 103;
const UINT WM_TEST_PING = WM_APP + 1;
// The system picks this number at run time, so it is a variable, and the message map refers to the
// variable rather than to a constant.
UINT g_registeredPing = RegisterWindowMessageA("AfxTests_RegisteredPing");

// A button that takes its own clicks back from the parent.
class CReflectingButton : public CButton
{
public:
    int clicks = 0;
    // Returned from OnClicked: true ends the routing at the button, false lets the click go on to
    // the parent's ON_BN_CLICKED handler.
    bool eatClicks = true;

protected:
    BOOL OnClicked()
    {
        ++clicks;
        return eatClicks;
    }
    // A non-null brush settles the colour request at the control. It is a stock object, so nobody
    // has to delete it.
    HBRUSH CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CReflectingButton::OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CTestWnd : public CWnd
{
public:
    // Creation, destruction, size and colour messages in the order they arrive, which lets tests
    // check both the order and the number.
    std::vector<std::string> events;
    int pings = 0;
    int registeredPings = 0;
    UINT_PTR lastTimer = 0;
    int buttonClicks = 0;
    int editChanges = 0;
    int rangeCommand = 0;
    bool failCreate = false;

    CReflectingButton button;
    CEdit edit;

protected:
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        events.push_back("create");
        // Returning -1 from WM_CREATE makes the system abandon the window, so CreateEx fails. The
        // event is logged before this, and the children are not created.
        if (failCreate)
            return -1;
        if (CWnd::OnCreate(lpcs) == -1)
            return -1;
        // The window's handle is already attached to this object during WM_CREATE, so it can serve
        // as the parent here.
        button.Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), this, kIdButton);
        edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 30, 100, 50), this, kIdEdit);
        return 0;
    }
    void OnDestroy()
    {
        events.push_back("destroy");
        CWnd::OnDestroy();
    }
    void OnSize(UINT nType, int cx, int cy)
    {
        events.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
        CWnd::OnSize(nType, cx, cy);
    }
    void OnTimer(UINT_PTR nIDEvent) { lastTimer = nIDEvent; }
    LRESULT OnPing(WPARAM wParam, LPARAM lParam)
    {
        ++pings;
        return static_cast<LRESULT>(wParam + lParam);
    }
    LRESULT OnRegisteredPing(WPARAM, LPARAM)
    {
        ++registeredPings;
        return 42;
    }
    void OnButton() { ++buttonClicks; }
    void OnEditChange() { ++editChanges; }
    void OnRange(UINT nID) { rangeCommand = static_cast<int>(nID); }
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        events.push_back("ctlcolor " + std::to_string(nCtlColor));
        // The base class offers the request to the control itself. Without this call
        // CReflectingButton::CtlColor would not be asked for its brush.
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_TEST_PING, &CTestWnd::OnPing)
    ON_REGISTERED_MESSAGE(g_registeredPing, &CTestWnd::OnRegisteredPing)
    ON_BN_CLICKED(kIdButton, &CTestWnd::OnButton)
    ON_EN_CHANGE(kIdEdit, &CTestWnd::OnEditChange)
    ON_COMMAND_RANGE(200, 210, &CTestWnd::OnRange)
END_MESSAGE_MAP()

// A top-level test window that deletes nothing when destroyed.
struct TestWindow
{
    CTestWnd wnd;
    TestWindow()
    {
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, "test", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    }
};

// What a button sends its parent when it is clicked.
void ClickButton(CWnd& parent, CWnd& button)
{
    // The id goes in the low word, the notification code in the high word and the control's handle
    // in lParam. The message is sent, not posted, so the handlers have run when this returns.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED),
                       reinterpret_cast<LPARAM>(button.m_hWnd));
}

void PumpPending()
{
    MSG msg;
    // Empties the queue and returns at once when nothing is left, so callers that expect a later
    // message have to wait for it themselves.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

TEST(WindowMessageMap, CreationMessagesReachTheObjectFromTheStart)
{
    TestWindow t;
    ASSERT_NE(nullptr, t.wnd.m_hWnd);
    EXPECT_EQ(&t.wnd, CWnd::FromHandlePermanent(t.wnd.m_hWnd));
    ASSERT_FALSE(t.wnd.events.empty());
    // Creation also sends size messages, so the test looks at the first event and not at the last.
    EXPECT_EQ("create", t.wnd.events.front());
    // The children created in OnCreate are attached to their objects too.
    EXPECT_EQ(&t.wnd.button, CWnd::FromHandlePermanent(t.wnd.GetDlgItem(kIdButton)->m_hWnd));
    EXPECT_EQ(kIdEdit, static_cast<UINT>(t.wnd.edit.GetDlgCtrlID()));
}

TEST(WindowMessageMap, UserAndRegisteredMessagesReturnTheHandlersResult)
{
    TestWindow t;
    EXPECT_EQ(5, t.wnd.SendMessage(WM_TEST_PING, 2, 3));
    EXPECT_EQ(42, t.wnd.SendMessage(g_registeredPing));
    EXPECT_EQ(1, t.wnd.pings);
    EXPECT_EQ(1, t.wnd.registeredPings);
    // An unhandled message goes on to the default procedure.
    EXPECT_EQ(0, t.wnd.SendMessage(WM_APP + 77));
}

TEST(WindowMessageMap, SizeArgumentsAreUnpacked)
{
    TestWindow t;
    // Drops the events logged during creation, so that the single size event checked below is the
    // one sent here.
    t.wnd.events.clear();
    t.wnd.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(123, 45));
    ASSERT_EQ(1u, t.wnd.events.size());
    EXPECT_EQ("size 123x45", t.wnd.events[0]);
}

TEST(WindowMessageMap, CommandsAndControlNotificationsFindTheirHandlers)
{
    TestWindow t;
    // The button counts the click and passes it on, so both counters reach 1.
    t.wnd.button.eatClicks = false;
    ClickButton(t.wnd, t.wnd.button);
    EXPECT_EQ(1, t.wnd.button.clicks);
    EXPECT_EQ(1, t.wnd.buttonClicks);

    t.wnd.edit.SetWindowText("changed");
    // Setting an edit's text sends EN_CHANGE to the parent before the call returns, so no message
    // pump is needed.
    EXPECT_EQ(1, t.wnd.editChanges);

    t.wnd.SendMessage(WM_COMMAND, MAKEWPARAM(205, 0), 0);
    EXPECT_EQ(205, t.wnd.rangeCommand);
    // The range 200 to 210 includes both ends. Command 205 was stored, while 211 lies just outside
    // and leaves that value alone.
    t.wnd.SendMessage(WM_COMMAND, MAKEWPARAM(211, 0), 0);
    EXPECT_EQ(205, t.wnd.rangeCommand);
}

TEST(WindowMessageMap, AReflectedNotificationThatTheControlEatsNeverReachesTheParent)
{
    TestWindow t;
    ClickButton(t.wnd, t.wnd.button);
    EXPECT_EQ(1, t.wnd.button.clicks);
    EXPECT_EQ(0, t.wnd.buttonClicks);
}

TEST(WindowMessageMap, ControlColoursAreAskedOfTheParentThenReflected)
{
    TestWindow t;
    t.wnd.events.clear();
    HDC dc = GetDC(t.wnd.button.m_hWnd);
    // The request goes to the parent, as a real button would send it. OnCtlColor logs it, the base
    // class reflects it, and the black brush comes back from the button as the result.
    LRESULT brush = t.wnd.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(t.wnd.button.m_hWnd));
    ReleaseDC(t.wnd.button.m_hWnd, dc);
    EXPECT_EQ(reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)), brush);
    ASSERT_EQ(1u, t.wnd.events.size());
    EXPECT_EQ("ctlcolor " + std::to_string(CTLCOLOR_BTN), t.wnd.events[0]);
}

TEST(WindowMessageMap, NotificationsAreLockedOutWhileDataIsExchanged)
{
    class CExchangingWnd : public CTestWnd
    {
    public:
        void DoDataExchange(CDataExchange* pDX) override
        {
            // UpdateData(FALSE) moves data to the controls, so DDX_Text writes this text into the
            // edit. That would normally raise EN_CHANGE, but the parent's handler is not called
            // during the exchange.
            CString text("during exchange");
            DDX_Text(pDX, kIdEdit, text);
        }
    };
    CExchangingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "test", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    EXPECT_TRUE(wnd.UpdateData(FALSE));
    EXPECT_EQ(0, wnd.editChanges);
    // The same kind of write outside UpdateData is counted, which shows that the lock is lifted
    // afterwards.
    wnd.edit.SetWindowText("after");
    EXPECT_EQ(1, wnd.editChanges);
}

TEST(WindowMessageMap, TimersArriveThroughTheMessageLoop)
{
    TestWindow t;
    ASSERT_EQ(7u, t.wnd.SetTimer(7, 10));
    DWORD start = GetTickCount();
    // Unsigned subtraction keeps the two-second limit right when the tick count wraps: from
    // 0xFFFFFFF0 to 0x10 it gives 32 ms.
    while (t.wnd.lastTimer == 0 && GetTickCount() - start < 2000) {
        // Sleeps until a message arrives or 50 ms pass, so the loop neither spins nor misses its
        // time limit.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        PumpPending();
    }
    EXPECT_TRUE(t.wnd.KillTimer(7));
    EXPECT_EQ(7u, t.wnd.lastTimer);
}

TEST(WindowMessageMap, AFailedCreationLeavesNoHandleBehind)
{
    CTestWnd wnd;
    wnd.failCreate = true;
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, "test", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    EXPECT_EQ(nullptr, wnd.m_hWnd);
}

TEST(WindowMessageMap, DestroyWindowDetachesAndTheObjectCanBeReused)
{
    TestWindow t;
    // Kept in a local because destroying the window clears m_hWnd, and the checks below still need
    // the old value.
    HWND hWnd = t.wnd.m_hWnd;
    EXPECT_TRUE(t.wnd.DestroyWindow());
    EXPECT_EQ(nullptr, t.wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ("destroy", t.wnd.events.back());
    // OnCreate runs again and creates the button and edit a second time, which works because their
    // objects were detached along with their destroyed windows.
    EXPECT_TRUE(t.wnd.CreateEx(0, nullptr, "again", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
}

// A window object that deletes itself when its window is gone, as frames and views do.
class CSelfDeletingWnd : public CWnd
{
public:
    // The flag belongs to the caller and must outlive this object, since the destructor writes
    // through the pointer.
    explicit CSelfDeletingWnd(bool* deleted) : m_deleted(deleted) {}
    ~CSelfDeletingWnd() override { *m_deleted = true; }
    // The object must come from new, and nothing may touch its members after this call.
    void PostNcDestroy() override { delete this; }

private:
    bool* m_deleted;
};

TEST(WindowMessageMap, PostNcDestroyRunsLastAndMayDeleteTheObject)
{
    bool deleted = false;
    auto* pWnd = new CSelfDeletingWnd(&deleted);
    ASSERT_TRUE(pWnd->CreateEx(0, nullptr, "self", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HWND hWnd = pWnd->m_hWnd;
    // From here on pWnd dangles. The checks use the saved handle and the local flag instead.
    pWnd->DestroyWindow();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST(WindowMessageMap, SubclassingRoutesAForeignWindowAndUnsubclassingRestoresIt)
{
    HWND hWnd = CreateWindowExA(0, "BUTTON", "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hWnd);
    // Remembered to prove later that unsubclassing puts back exactly this procedure.
    auto original = GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
    {
        CTestWnd wnd;
        ASSERT_TRUE(wnd.SubclassWindow(hWnd));
        // A handle can belong to one permanent object at a time, so a second object is refused
        // while wnd holds it.
        EXPECT_FALSE(CWnd().SubclassWindow(hWnd));
        // Subclassing sends no WM_CREATE, so OnCreate does not run here, but the message map
        // already answers: 4 + 1 = 5.
        EXPECT_EQ(5, SendMessageA(hWnd, WM_TEST_PING, 4, 1));
        // The button's own procedure still answers what the map leaves alone.
        SendMessageA(hWnd, BM_SETCHECK, BST_CHECKED, 0);
        // Has to happen before wnd leaves its scope, because a CWnd destructor destroys a window
        // that is still attached.
        EXPECT_EQ(hWnd, wnd.UnsubclassWindow());
        EXPECT_EQ(nullptr, wnd.m_hWnd);
    }
    EXPECT_EQ(original, GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    EXPECT_TRUE(IsWindow(hWnd));
    // The handler is out of the way, so the button's own procedure answers the unknown message
    // with 0 instead of 5.
    EXPECT_EQ(0, SendMessageA(hWnd, WM_TEST_PING, 4, 1));
    DestroyWindow(hWnd);
}

TEST(WindowMessageMap, TemporaryObjectsStandForForeignHandlesUntilTheyAreFreed)
{
    HWND hWnd = CreateWindowExA(0, "STATIC", "foreign", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CWnd* pTemp = CWnd::FromHandle(hWnd);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(pTemp, CWnd::FromHandle(hWnd));
    // The temporary object is kept apart from the permanent map, so this lookup does not find it.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    CString text;
    pTemp->GetWindowText(text);
    EXPECT_EQ("foreign", text);
    // Deletes the object behind pTemp, so the pointer must not be used after this line.
    CWnd::DeleteTempMap();
    // Freeing the temporary object leaves the window alone.
    EXPECT_TRUE(IsWindow(hWnd));
    DestroyWindow(hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandle(nullptr));
}

// An application that records the exceptions that leave window procedures.
class CExceptionRecordingApp : public CWinApp
{
public:
    LRESULT ProcessWndProcException(CException* e, const MSG* pMsg) override
    {
        message = pMsg->message;
        wasUserException = e->IsKindOf(RUNTIME_CLASS(CUserException));
        // For WM_CREATE, -1 reports failure and stops the creation. With 0 the system would go on
        // as if the handler had succeeded.
        return pMsg->message == WM_CREATE ? -1 : 0;
    }
    UINT message = 0;
    bool wasUserException = false;
};

class CThrowingWnd : public CWnd
{
protected:
    // Needs no return statement, because AfxThrowUserException does not come back.
    int OnCreate(LPCREATESTRUCT) { AfxThrowUserException(); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(WindowMessageMap, AnExceptionLeavingAHandlerGoesToTheApplication)
{
    // Constructing the application makes it the current one, so an exception caught around a
    // window procedure is handed to its override.
    CExceptionRecordingApp app;
    CThrowingWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, "throws", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(static_cast<UINT>(WM_CREATE), app.message);
    EXPECT_TRUE(app.wasUserException);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
}

class CListOwner : public CWnd
{
public:
    CListCtrl list;
    int itemChanged = -1;

protected:
    int OnCreate(LPCREATESTRUCT)
    {
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), this, kIdOther);
        return 0;
    }
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
    {
        itemChanged = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iItem;
        *pResult = 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListOwner, CWnd)
    ON_WM_CREATE()
    ON_NOTIFY(LVN_ITEMCHANGED, kIdOther, &CListOwner::OnItemChanged)
END_MESSAGE_MAP()

TEST(WindowMessageMap, NotificationsWithNegativeCodesReachTheirHandlers)
{
    // Registers the list-view window class, which must exist before OnCreate makes the list.
    InitCommonControls();
    CListOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "list", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    owner.list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    ASSERT_EQ(0, owner.list.InsertItem(0, "first"));
    ASSERT_EQ(1, owner.list.InsertItem(1, "second"));
    owner.list.SetItemText(1, 0, "second, renamed");
    EXPECT_EQ("second, renamed", owner.list.GetItemText(1, 0));
    // Selecting the item makes the list send LVN_ITEMCHANGED with iItem 1. The LVN codes are
    // negative numbers held in an unsigned field, and the map entry has to match them all the
    // same.
    owner.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(1, owner.itemChanged);
    POSITION pos = owner.list.GetFirstSelectedItemPosition();
    ASSERT_NE(nullptr, pos);
    EXPECT_EQ(1, owner.list.GetNextSelectedItem(pos));
    // GetNextSelectedItem moves pos on, and null means that no further item is selected.
    EXPECT_EQ(nullptr, pos);
}

}  // namespace
