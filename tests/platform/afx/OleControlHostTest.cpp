// CWnd hosting an ActiveX control: in-place creation as a child window,
// the control's window as the object's window, and closing at destruction.
#include <afxwin.h>

#include <support/FakeOleControl.h>

#include <gtest/gtest.h>

#include <algorithm>

using Microsoft::WRL::ComPtr;

namespace {

// {5F0C33A1-6B1E-4C47-9D43-2A51C8E0B701}
const CLSID CLSID_FakeMeter = {0x5f0c33a1, 0x6b1e, 0x4c47, {0x9d, 0x43, 0x2a, 0x51, 0xc8, 0xe0, 0xb7, 0x01}};

// Members are declared in the order they must come to life: OLE first, then the record and result
// the factory lambda reads, then the registration, and the parent window last. Destruction runs
// backwards, so the parent window goes first and OleUninitialize is called after everything else
// has been torn down.
class OleControlHostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on a
        // registered class and an existing parent.
        ASSERT_HRESULT_SUCCEEDED(registration.Result());
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "form", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    }

    bool Called(const char* name) const
    {
        return std::find(record->calls.begin(), record->calls.end(), name) != record->calls.end();
    }

    struct Ole
    {
        Ole() { ::OleInitialize(nullptr); }
        ~Ole() { ::OleUninitialize(); }
    } ole;
    std::shared_ptr<FakeControlRecord> record = std::make_shared<FakeControlRecord>();
    HRESULT hrDoVerb = S_OK;
    // The lambda captures this and reads record and hrDoVerb when a control is made, so a test may
    // replace either one before calling CreateControl. The cast picks the IOleObject path to
    // IUnknown.
    FakeClassRegistration registration{CLSID_FakeMeter, [this]() -> IUnknown* {
                                           auto* pControl = new FakeOleControl(record);
                                           pControl->m_hrDoVerb = hrDoVerb;
                                           return static_cast<IOleObject*>(pControl);
                                       }};
    CWnd parent;
};

TEST_F(OleControlHostTest, ControlWindowBecomesTheHostWindowAtTheRectangle)
{
    CWnd host;
    const RECT rect = {10, 20, 110, 70};
    ASSERT_TRUE(host.CreateControl(CLSID_FakeMeter, "Meter", WS_CHILD | WS_VISIBLE, rect, &parent, 1266));

    EXPECT_NE(host.m_hWnd, nullptr);
    EXPECT_EQ(host.m_hWnd, record->hWnd);
    // The permanent map holds only attached CWnd objects, so this shows the control's own window
    // was attached to host and no temporary wrapper stands in.
    EXPECT_EQ(CWnd::FromHandlePermanent(host.m_hWnd), &host);
    EXPECT_EQ(::GetParent(host.m_hWnd), parent.m_hWnd);
    EXPECT_EQ(host.GetDlgCtrlID(), 1266);
    EXPECT_NE(host.GetStyle() & WS_VISIBLE, 0u);
    CRect placed;
    host.GetWindowRect(&placed);
    // GetWindowRect answers in screen coordinates, while CreateControl was given client
    // coordinates of the parent.
    parent.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(rect));
    CString text;
    host.GetWindowText(text);
    EXPECT_STREQ(text, "Meter");
    EXPECT_TRUE(record->userMode);

    ComPtr<IOleObject> pObject;
    ASSERT_NE(host.GetControlUnknown(), nullptr);
    EXPECT_HRESULT_SUCCEEDED(host.GetControlUnknown()->QueryInterface(IID_PPV_ARGS(&pObject)));
}

TEST_F(OleControlHostTest, HiddenWithoutVisibleStyle)
{
    CWnd host;
    ASSERT_TRUE(host.CreateControl(CLSID_FakeMeter, nullptr, WS_CHILD, CRect(0, 0, 50, 50), &parent, 7));
    EXPECT_EQ(host.GetStyle() & WS_VISIBLE, 0u);
}

TEST_F(OleControlHostTest, DestroyWindowClosesAndReleasesTheControl)
{
    CWnd host;
    ASSERT_TRUE(host.CreateControl(CLSID_FakeMeter, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 7));
    // Kept aside because m_hWnd is null once the window has been destroyed.
    const HWND hWnd = host.m_hWnd;

    EXPECT_TRUE(host.DestroyWindow());

    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(host.m_hWnd, nullptr);
    EXPECT_EQ(host.GetControlUnknown(), nullptr);
    EXPECT_TRUE(Called("Close"));
    // Being the last recorded call, the removal of the client site must come after Close.
    EXPECT_EQ(record->calls.back(), "SetClientSite(null)");
    EXPECT_TRUE(record->destroyed);
}

TEST_F(OleControlHostTest, ControlWhoseParentWentFirstIsClosedByTheHostsDestructor)
{
    {
        // The inner scope makes the host's destructor run before the checks that follow it.
        CWnd host;
        ASSERT_TRUE(host.CreateControl(CLSID_FakeMeter, nullptr, WS_CHILD, CRect(0, 0, 50, 50), &parent, 7));
        // Windows destroys child windows with their parent, so the host loses its handle here, yet
        // it keeps the control until its own destructor runs.
        parent.DestroyWindow();
        EXPECT_EQ(host.m_hWnd, nullptr);
        EXPECT_FALSE(record->destroyed);
    }
    EXPECT_TRUE(Called("Close"));
    EXPECT_TRUE(record->destroyed);
}

TEST_F(OleControlHostTest, FailedCreationLeavesNoWindowAndNoControl)
{
    // {5F0C33A1-6B1E-4C47-9D43-2A51C8E0B7FF}, registered nowhere
    const CLSID unknown = {0x5f0c33a1, 0x6b1e, 0x4c47, {0x9d, 0x43, 0x2a, 0x51, 0xc8, 0xe0, 0xb7, 0xff}};
    struct Case
    {
        const char* name;
        const CLSID* clsid;
        HRESULT hrDoVerb;
        bool controlMade;
    };
    const Case cases[] = {
        {"class not registered", &unknown, S_OK, false},
        {"in-place activation refused", &CLSID_FakeMeter, E_ACCESSDENIED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case keeps calls and the destroyed flag from carrying over; the
        // factory picks up the replacement.
        record = std::make_shared<FakeControlRecord>();
        hrDoVerb = c.hrDoVerb;
        CWnd host;
        EXPECT_FALSE(host.CreateControl(*c.clsid, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 7));
        EXPECT_EQ(host.m_hWnd, nullptr);
        EXPECT_EQ(host.GetControlUnknown(), nullptr);
        EXPECT_EQ(::GetWindow(parent.m_hWnd, GW_CHILD), nullptr);
        // An unregistered class yields no control, so destroyed stays false. With E_ACCESSDENIED
        // the control exists before activation fails, so it must be detached from its site and
        // released.
        EXPECT_EQ(record->destroyed, c.controlMade);
        EXPECT_EQ(Called("SetClientSite(null)"), c.controlMade);
    }
}

}  // namespace
