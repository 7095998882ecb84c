// A dialog with skinned buttons and labels on the painted background, as the
// screen shows it; labels that change their text or shorten it with an
// ellipsis, compared with a fresh label and with the static control.
#include "KORLabel.h"
#include "KORResizeableDialog.h"
#include "KORSkinButton.h"
#include "ScreenPicture.h"
#include "WindowTestApp.h"
#include "WindowTestIds.h"

#include <gtest/gtest.h>

namespace {

// The tolerance is inclusive and holds for each channel by itself: with 3, 0xF2 matches 0xF5 but
// not 0xF6, and with 0 the colours must be equal.
bool Near(COLORREF a, COLORREF b, int tolerance = 3)
{
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

class CShowcaseDialog : public CKORResizeableDialog
{
public:
    CShowcaseDialog() : CKORResizeableDialog(IDD_TEST_SHOWCASE) {}

    void DoDataExchange(CDataExchange* pDX) override
    {
        CKORResizeableDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_SHOW_TITLE, title);
        DDX_Control(pDX, IDC_SHOW_TEXT, text);
        DDX_Control(pDX, IDC_SHOW_START, start);
        DDX_Control(pDX, IDC_SHOW_CANCEL, cancel);
    }
    BOOL OnInitDialog() override
    {
        // The base class comes first: its initialisation runs DoDataExchange, which attaches the
        // four members to their controls, and the calls below need those windows.
        CKORResizeableDialog::OnInitDialog();
        const UINT skin = CKORVisualManager::GetInstance()->GetButtonSkinId();
        start.LoadSkin(0, skin, 7);
        cancel.LoadSkin(0, skin, 7);
        title.SetTextColor(RGB(200, 0, 0), static_cast<COLORREF>(-1), static_cast<COLORREF>(-1), FALSE)
            .SetFontBold(TRUE, FALSE)
            .SetTransparent(TRUE, FALSE);
        // Both ends have the same colour, so the band is plain blue. The value is written as ARGB,
        // the reverse of a COLORREF's byte order; the test reads it back as RGB(0, 0, 255).
        title.SetGradient(2, 0xFF0000FF, 0xFF0000FF, 3);
        text.SetTransparent(TRUE, FALSE);
        BindControl(IDC_SHOW_CANCEL, KORResizeableWnd::CtlConstraint("X+Y"));
        return TRUE;
    }
    // The control's rectangle in the dialog's client coordinates, which are also the coordinates
    // of CaptureClient's picture, so its corners can index pixels directly.
    CRect ControlRect(int nID) const
    {
        CRect rect;
        ::GetWindowRect(::GetDlgItem(m_hWnd, nID), &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&rect), 2);
        return rect;
    }

    CKORLabel title;
    CKORLabel text;
    CKORSkinButton start;
    CKORSkinButton cancel;
};

TEST(ShowcaseWindow, SkinnedButtonsAndLabelsShowOnTheGradient)
{
    CShowcaseDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_SHOWCASE));
    dialog.SetWindowPos(nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    PumpMessagesFor(1500);
    std::unique_ptr<testsupport::Canvas> shot = CaptureClient(dialog.m_hWnd, "showcase");

    CRect client;
    dialog.GetClientRect(&client);
    // The gradient: its first colour at the top, its second at the bottom.
    EXPECT_TRUE(Near(0xFEFCFC, shot->Pixel(client.Width() - 5, 1))) << std::hex << shot->Pixel(client.Width() - 5, 1);
    EXPECT_TRUE(Near(0xEEF3F4, shot->Pixel(client.Width() / 2, client.Height() - 20), 4));

    // The buttons: the normal state of the framework's skin (border and face).
    const CRect start = dialog.ControlRect(IDC_SHOW_START);
    // Tolerance 16 takes 0x60 to 0x80 in each channel for the border; the face below must match
    // exactly.
    EXPECT_TRUE(Near(RGB(0x70, 0x70, 0x70), shot->Pixel(start.left + 10, start.top), 16))
        << std::hex << shot->Pixel(start.left + 10, start.top);
    EXPECT_EQ(RGB(0xF2, 0xF2, 0xF2), shot->Pixel(start.left + 6, start.top + 5));
    const CRect cancel = dialog.ControlRect(IDC_SHOW_CANCEL);
    EXPECT_EQ(RGB(0xF2, 0xF2, 0xF2), shot->Pixel(cancel.left + 6, cancel.bottom - 6));
    // Dark caption pixels in the middle of the button.
    int dark = 0;
    // The loop stays clear of the edges because the border, at about 0x70, would itself count as
    // dark under the limit of 0x80.
    for (int y = start.top + 3; y < start.bottom - 3; ++y) {
        for (int x = start.left + 10; x < start.right - 10; ++x) {
            COLORREF c = shot->Pixel(x, y);
            dark += GetRValue(c) < 0x80 && GetGValue(c) < 0x80 && GetBValue(c) < 0x80 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 10);

    // The title: red bold text on the gradient with its blue band at the bottom.
    const CRect title = dialog.ControlRect(IDC_SHOW_TITLE);
    EXPECT_GT(shot->Count(RGB(200, 0, 0), title.left, title.top, title.right, title.bottom - 3), 10);
    EXPECT_EQ(RGB(0, 0, 255), shot->Pixel(title.left + 100, title.bottom - 2));
    EXPECT_TRUE(Near(0xFEFCFC, shot->Pixel(title.right - 5, title.top + 1), 4));
    // The plain transparent label: the gradient behind dark text.
    const CRect text = dialog.ControlRect(IDC_SHOW_TEXT);
    // With tolerance 0 any shade but the exact button face passes; a label that filled its own
    // background with that face would fail.
    EXPECT_FALSE(Near(GetSysColor(COLOR_BTNFACE), shot->Pixel(text.right - 3, text.top + 1), 0));
    dialog.DestroyWindow();
}

// The plain label's pixels on the screen, its dialog shown at a fixed place.
std::unique_ptr<testsupport::Canvas> ShowTextLabel(CShowcaseDialog& dialog, LPCSTR name)
{
    // Each dialog goes to the same place, so pictures of two dialogs can be compared pixel by
    // pixel.
    dialog.SetWindowPos(nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    PumpMessagesFor(800);
    return CaptureClient(dialog.text.m_hWnd, name);
}

TEST(ShowcaseWindow, ATransparentLabelShowsNoTraceOfItsFormerText)
{
    const char kShorter[] = "00:01";
    CShowcaseDialog changed;
    ASSERT_TRUE(changed.Create(IDD_TEST_SHOWCASE));
    changed.text.SetText("88:88:88 C:\\Music\\A rather long file name.mp3");
    // This picture is not compared, but the call is needed: the long text must have been painted
    // before it is replaced, or there could be no trace to find.
    ShowTextLabel(changed, "label-former-text");
    changed.text.SetText(kShorter);
    std::unique_ptr<testsupport::Canvas> after = ShowTextLabel(changed, "label-changed-text");
    // The first dialog goes before the next one opens, since both stand at the same place on the
    // screen and one would cover the other.
    changed.DestroyWindow();

    CShowcaseDialog fresh;
    ASSERT_TRUE(fresh.Create(IDD_TEST_SHOWCASE));
    fresh.text.SetText(kShorter);
    std::unique_ptr<testsupport::Canvas> expected = ShowTextLabel(fresh, "label-fresh-text");
    fresh.DestroyWindow();

    // Equal sizes are required before the loop, which reads both pictures with the same
    // coordinates.
    ASSERT_EQ(expected->Width(), after->Width());
    ASSERT_EQ(expected->Height(), after->Height());
    int differing = 0;
    for (int y = 0; y < after->Height(); ++y)
        for (int x = 0; x < after->Width(); ++x)
            differing += Near(expected->Pixel(x, y), after->Pixel(x, y)) ? 0 : 1;
    EXPECT_EQ(0, differing);
}

// The framework's label and the system's static control, side by side on a
// plain window with the same font, style and text.
struct StaticPair
{
    explicit StaticPair(DWORD dwStyle, LPCSTR text)
    {
        // A constructor returns nothing, so the ASSERT macros cannot be used here: a failed
        // creation is recorded and the construction goes on.
        EXPECT_TRUE(window.CreateEx(0, nullptr, "statics", WS_POPUP | WS_VISIBLE, 60, 60, 260, 60, nullptr, nullptr));
        const auto hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        // This rectangle and the label's are both 120 by 20 pixels, so wrapping and shortening
        // have the same room.
        EXPECT_TRUE(system.Create(text, WS_CHILD | WS_VISIBLE | dwStyle, CRect(5, 5, 125, 25), &window, 1));
        system.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont));
        EXPECT_TRUE(label.Create(text, WS_CHILD | WS_VISIBLE | dwStyle, CRect(130, 5, 250, 25), &window, 2));
        LOGFONT logFont = {};
        ::GetObjectA(hFont, sizeof(logFont), &logFont);
        label.SetLogFont(logFont);
    }
    // Destroying the parent window destroys both child windows while their objects still exist.
    ~StaticPair() { window.DestroyWindow(); }

    CWnd window;
    CStatic system;
    CKORLabel label;
};

// The parameter holds the static control's style bits, which StaticPair gives to both controls.
class LabelLayout : public testing::TestWithParam<DWORD>
{
};

TEST_P(LabelLayout, ALongTextIsLaidOutAsTheStaticControlDoes)
{
    StaticPair pair(GetParam(), "C:\\Music\\Some Artist\\Some Album\\Track 9.mp3");
    PumpMessagesFor(500);
    std::unique_ptr<testsupport::Canvas> system = CaptureClient(pair.system.m_hWnd, "static-system");
    std::unique_ptr<testsupport::Canvas> label = CaptureClient(pair.label.m_hWnd, "static-label");
    int differing = 0;
    for (int y = 0; y < label->Height(); ++y)
        for (int x = 0; x < label->Width(); ++x)
            differing += Near(system->Pixel(x, y), label->Pixel(x, y), 16) ? 0 : 1;
    EXPECT_EQ(0, differing);
}

// SS_LEFT is 0, so the first case adds no bits and the text wraps at words; the other two shorten
// it on one line, within the path or at its end.
INSTANTIATE_TEST_SUITE_P(Styles, LabelLayout,
                         testing::Values(DWORD{SS_LEFT}, DWORD{SS_LEFT | SS_PATHELLIPSIS},
                                         DWORD{SS_LEFT | SS_ENDELLIPSIS}));

}  // namespace
