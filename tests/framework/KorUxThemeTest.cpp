// Theme support without visual styles (as under Wine): classic fallbacks,
// the frame-control mapping, parent backgrounds and error codes.
#include "KorUxTheme.h"

#include "support/Canvas.h"

#include <gtest/gtest.h>

#include <vsstyle.h>

namespace {

// One set of frame-control flags with the theme part and state expected for it. Part and state
// count only where mapped is true.
struct MappingCase
{
    UINT flags;
    bool mapped;
    int part;
    int state;
};

TEST(KorMapFrameControlToThemePart, MapsButtonsRadiosAndCheckBoxes)
{
    // Check box and radio states run 1 to 4 unchecked and 5 to 8 checked, each in the order
    // normal, hot, pressed, disabled. Checked and pushed is therefore 4 + 3 = 7, checked and hot 4
    // + 2 = 6. Inactive wins over hot, and the three-state box has no mapping.
    const MappingCase cases[] = {
        {DFCS_BUTTONPUSH, true, BP_PUSHBUTTON, PBS_NORMAL},
        {DFCS_BUTTONPUSH | DFCS_PUSHED, true, BP_PUSHBUTTON, PBS_PRESSED},
        {DFCS_BUTTONPUSH | DFCS_INACTIVE | DFCS_HOT, true, BP_PUSHBUTTON, PBS_DISABLED},
        {DFCS_BUTTONPUSH | DFCS_HOT, true, BP_PUSHBUTTON, PBS_HOT},
        {DFCS_BUTTONCHECK, true, BP_CHECKBOX, 1},
        {DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_PUSHED, true, BP_CHECKBOX, 7},
        {DFCS_BUTTONCHECK | DFCS_INACTIVE | DFCS_CHECKED, true, BP_CHECKBOX, 8},
        {DFCS_BUTTONCHECK | DFCS_INACTIVE, true, BP_CHECKBOX, 4},
        {DFCS_BUTTONRADIO | DFCS_HOT | DFCS_CHECKED, true, BP_RADIOBUTTON, 6},
        {DFCS_BUTTONRADIO | DFCS_PUSHED, true, BP_RADIOBUTTON, 3},
        {DFCS_BUTTON3STATE, false, 0, 0},
    };
    for (const MappingCase& c : cases) {
        int part = 0, state = 0;
        EXPECT_EQ(c.mapped, KorMapFrameControlToThemePart(c.flags, part, state)) << std::hex << c.flags;
        if (c.mapped) {
            EXPECT_EQ(c.part, part) << std::hex << c.flags;
            EXPECT_EQ(c.state, state) << std::hex << c.flags;
        }
    }
}

TEST(KorHResultFromLastError, MapsWindowsErrorsIntoTheWin32Facility)
{
    SetLastError(ERROR_FILE_NOT_FOUND);
    // The failure bit, facility 7 and error code 2 together make 0x80070002. Error 0 must stay
    // S_OK and not become a failure.
    EXPECT_EQ(static_cast<HRESULT>(0x80070002), KorHResultFromLastError());
    SetLastError(0);
    EXPECT_EQ(S_OK, KorHResultFromLastError());
}

TEST(KorGetComctlVersion, TheLibraryAnswersAVersion)
{
    DWORD major = 0, minor = 0;
    EXPECT_EQ(S_OK, KorGetComctlVersion(&major, &minor));
    // The exact version depends on the system, so only a lower bound is checked.
    EXPECT_GE(major, 4u);
}

LRESULT CALLBACK RedEraseProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        // Red left of x 50 in the parent's coordinates, blue right of it.
        HDC hDC = reinterpret_cast<HDC>(wParam);
        RECT left = {0, 0, 50, 100}, right = {50, 0, 200, 100};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(hDC, &left, red);
        FillRect(hDC, &right, blue);
        DeleteObject(red);
        DeleteObject(blue);
        // A nonzero answer to WM_ERASEBKGND says that the background is already painted.
        return 1;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

TEST(KorDrawParentBackground, WithoutThemesTheParentErasesAtTheChildsPlace)
{
    // The expectations below hold only for the unthemed path, so the test stops here if a theme is
    // active.
    ASSERT_FALSE(KorIsThemeActive());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RedEraseProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BravikRedErase";
    RegisterClassA(&wc);
    HWND hParent = CreateWindowA("BravikRedErase", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    // The child begins at x 40 of the parent, so the colour border at 50 falls on its own x 10.
    // Canvas pixel 9 must be red and pixel 10 blue; without the shift both would be red.
    HWND hChild = CreateWindowA("STATIC", "", WS_CHILD, 40, 10, 20, 20, hParent, nullptr, nullptr, nullptr);
    testsupport::Canvas canvas(20, 20);
    EXPECT_EQ(S_OK, KorDrawParentBackgroundHdc(hChild, canvas.Dc()));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(9, 5));
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(10, 5));
    POINT origin;
    // The shift of the drawing origin is temporary, and the caller's device context must come back
    // with its origin at 0.
    GetWindowOrgEx(canvas.Dc(), &origin);
    EXPECT_EQ(0, origin.x);
    // The popup has no parent that could paint for it, hence the failure.
    EXPECT_EQ(E_FAIL, KorDrawParentBackgroundHdc(hParent, canvas.Dc()));
    // Destroying the parent destroys the child with it.
    DestroyWindow(hParent);
}

TEST(KorDrawThemedFrameControl, WithoutThemesTheClassicCheckBoxIsDrawn)
{
    testsupport::Canvas canvas(16, 16, RGB(0, 255, 0));
    RECT box = {0, 0, 16, 16};
    EXPECT_TRUE(KorDrawThemedFrameControl(DFCS_BUTTONCHECK | DFCS_CHECKED, nullptr, canvas.Dc(), &box));
    // The canvas starts with 16 x 16 = 256 green pixels, so fewer of them afterwards proves that
    // something was drawn, whatever the look of the box.
    EXPECT_LT(canvas.Count(RGB(0, 255, 0), 0, 0, 16, 16), 256);
}

}  // namespace
