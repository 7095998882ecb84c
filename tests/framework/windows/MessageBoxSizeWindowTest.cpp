// The framework's message box sized to its text on the screen: as large as
// its text, icon, buttons and check box need, the text wrapped at 5/8 of the
// work area's width, never larger than the work area (a taller text scrolls),
// centred over its owner; beside it the system's own message box.
#include "KorMessageBox.h"
#include "MessageBoxDriver.h"
#include "ScreenPicture.h"
#include "WindowTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

struct SizeCase
{
    const char* name;
    CString text;
    UINT type;
    int minLines, maxLines;  // the lines the text shows in
    bool compact;            // far smaller than the template's box (638 x 178)
    bool wrapsAtLimit;       // as wide as 5/8 of the work area, or nearly
    bool scrolls;            // as tall as the work area, the text scrolling in it
    bool withSystem;         // about as large as the system's box for the text
};

CString NumberedLines(int count)
{
    CString text;
    for (int i = 1; i <= count; ++i) {
        CString line;
        line.Format("%d. The station sent a title that could not be written to the recording.\n", i);
        text += line;
    }
    return text;
}

// A word far wider than the limit.
CString LongWord()
{
    CString checksum;
    for (int i = 0; i < 40; ++i)
        checksum += "9f86d081";
    return "The file's checksum differs from the update list's:\n" + checksum;
}

const CString kLongLine =
    "The station's stream changed to a format that the recorder cannot write, so the recording was stopped. "
    "The files written so far are kept in the music folder and play as they are; the recording starts again "
    "by itself as soon as the station sends its usual format, or when you press Record once more.";

// clang-format off
const SizeCase kCases[] = {
    {"short_line", "Disc ejected.", MB_OK | MB_ICONINFORMATION, 1, 1, true, false, false, true},
    {"long_line", kLongLine, MB_YESNO | MB_ICONQUESTION, 2, 4, false, true, false, false},
    {"several_lines", "The conversion is done.\n\nThree files were written.\nOne file was skipped: it has no sound.", MB_OKCANCEL, 4, 4, true, false, false, true},
    {"check_box", "Delete the partial file?", MB_YESNO | KOR_MB_ASK_CHECKBOX, 1, 1, true, false, false, false},
    {"very_long_text", NumberedLines(150), MB_OK | MB_ICONSTOP, 150, 151, false, false, true, false},
    {"long_word", LongWord(), MB_RETRYCANCEL, 3, 8, false, true, false, false},
};
// clang-format on

// Where the box draws its icon.
const CRect kIcon(22, 9, 54, 41);

CRect WorkArea()
{
    CRect area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

CRect ChildRect(HWND hParent, int nID)
{
    CRect rect;
    GetWindowRect(GetDlgItem(hParent, nID), &rect);
    MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// What a control's text needs in the control's font, wrapped at a width.
CRect Measure(HWND hControl, const CString& text, int width, UINT format)
{
    HDC hDC = GetDC(hControl);
    HGDIOBJ hOld = SelectObject(hDC, reinterpret_cast<HFONT>(SendMessageA(hControl, WM_GETFONT, 0, 0)));
    CRect rect(0, 0, width, 0);
    DrawTextA(hDC, text, -1, &rect, format | DT_CALCRECT);
    SelectObject(hDC, hOld);
    ReleaseDC(hControl, hDC);
    return rect;
}

// The flags a static text control draws its text with.
UINT StaticDrawFlags(HWND hStatic)
{
    const LONG style = GetWindowLongA(hStatic, GWL_STYLE);
    return DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0) |
           ((style & SS_EDITCONTROL) ? DT_EDITCONTROL : 0);
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Describe(const RECT& rect)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%ld, %ld)-(%ld, %ld)", rect.left, rect.top, rect.right, rect.bottom);
    return text;
}

bool IsEdit(HWND hWnd)
{
    char name[16] = {};
    GetClassNameA(hWnd, name, sizeof(name));
    return lstrcmpiA(name, "Edit") == 0;
}

// Where a window of this size lands when centred over the owner inside the work area.
CPoint CentredOver(const CRect& owner, const CSize& size)
{
    const CRect area = WorkArea();
    const int left = std::clamp<int>(owner.CenterPoint().x - size.cx / 2, area.left, area.right - size.cx);
    const int top = std::clamp<int>(owner.CenterPoint().y - size.cy / 2, area.top, area.bottom - size.cy);
    return CPoint(left, top);
}

struct Shown
{
    CRect window;
    CRect client;
    CRect text;
    int textLines = 0;
    bool scrolls = false;
};

// Looks at the box: the text, the buttons and the check box inside it.
Shown LookAt(HWND hBox, const SizeCase& c, const CRect& owner)
{
    Shown shown;
    GetWindowRect(hBox, &shown.window);
    GetClientRect(hBox, &shown.client);
    shown.text = ChildRect(hBox, IDC_KOR_MB_TEXT);
    const HWND hText = GetDlgItem(hBox, IDC_KOR_MB_TEXT);
    const CRect area = WorkArea();
    EXPECT_TRUE(Inside(shown.window, area)) << c.name << ": the box " << Describe(shown.window);
    const CPoint centred = CentredOver(owner, shown.window.Size());
    EXPECT_EQ(centred.x, shown.window.left) << c.name;
    EXPECT_EQ(centred.y, shown.window.top) << c.name;
    EXPECT_TRUE(Inside(shown.text, shown.client)) << c.name << ": the text " << Describe(shown.text);
    // Beside the icon, centred on it when shorter.
    EXPECT_GE(shown.text.left, kIcon.right) << c.name;
    if (shown.text.Height() < kIcon.Height()) {
        EXPECT_NEAR(kIcon.CenterPoint().y, shown.text.CenterPoint().y, 1) << c.name;
    }

    CRect textClient;
    GetClientRect(hText, &textClient);
    if (IsEdit(hText)) {
        // The whole text, in lines the edit control scrolls through.
        shown.scrolls = (GetWindowLongA(hText, GWL_STYLE) & WS_VSCROLL) != 0;
        CString text = c.text;
        text.Replace("\n", "\r\n");
        char buffer[16384] = {};
        GetWindowTextA(hText, buffer, sizeof(buffer));
        EXPECT_EQ(text, CString(buffer)) << c.name;
        shown.textLines = static_cast<int>(SendMessageA(hText, EM_GETLINECOUNT, 0, 0));
    } else {
        // Every line of the text is inside the control, as the control draws it.
        char buffer[16384] = {};
        GetWindowTextA(hText, buffer, sizeof(buffer));
        EXPECT_EQ(c.text, CString(buffer)) << c.name;
        const CRect needed = Measure(hText, c.text, textClient.Width(), StaticDrawFlags(hText));
        EXPECT_LE(needed.Width(), textClient.Width()) << c.name << ": lines are cut off at the right";
        EXPECT_LE(needed.Height(), textClient.Height()) << c.name << ": lines are cut off at the bottom";
        const CRect line = Measure(hText, "X", textClient.Width(), StaticDrawFlags(hText));
        shown.textLines = needed.Height() / line.Height();
    }

    // Buttons side by side under the text, inside the box.
    CRect previous;
    for (int id = IDC_KOR_MB_BUTTON1; id < static_cast<int>(IDC_KOR_MB_BUTTON1) + 6; ++id) {
        const HWND hButton = GetDlgItem(hBox, id);
        if (hButton == nullptr)
            break;
        const CRect button = ChildRect(hBox, id);
        EXPECT_TRUE(Inside(button, shown.client)) << c.name << ": button " << id << " " << Describe(button);
        EXPECT_GE(button.top, std::max(shown.text.bottom, kIcon.bottom)) << c.name << ": button " << id;
        EXPECT_TRUE(previous.IsRectEmpty() || button.left >= previous.right) << c.name << ": button " << id;
        char caption[64] = {};
        GetWindowTextA(hButton, caption, sizeof(caption));
        EXPECT_LE(Measure(hButton, caption, 0, DT_SINGLELINE).Width(), button.Width()) << c.name << ": " << caption;
        previous = button;
    }
    const HWND hCheck = GetDlgItem(hBox, IDC_KOR_MB_CHECK);
    if (IsWindowVisible(hCheck)) {
        const CRect check = ChildRect(hBox, IDC_KOR_MB_CHECK);
        EXPECT_TRUE(Inside(check, shown.client)) << c.name << ": the check box " << Describe(check);
        EXPECT_GE(check.top, previous.bottom) << c.name;
        char caption[64] = {};
        GetWindowTextA(hCheck, caption, sizeof(caption));
        EXPECT_LE(Measure(hCheck, caption, 0, DT_SINGLELINE).Width() + GetSystemMetrics(SM_CXMENUCHECK), check.Width())
            << c.name;
    }
    return shown;
}

// The system's own box for the text: its window's size.
CSize SystemBoxSize(HWND hOwner, const SizeCase& c)
{
    CSize size;
    ShowAndAnswer([&] { return MessageBoxA(hOwner, c.text, "Bravik Window Tests", c.type & 0xFFFF); },
                  [](HWND hWnd) { return GetDlgItem(hWnd, 0xFFFF) != nullptr; },
                  [&](HWND hBox) {
                      CRect window;
                      GetWindowRect(hBox, &window);
                      size = window.Size();
                      PostMessageA(hBox, WM_COMMAND, (c.type & 0x0F) >= MB_YESNOCANCEL ? IDNO : IDOK, 0);
                  });
    return size;
}

class MessageBoxSizeWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        // An owner off the screen's centre.
        ASSERT_TRUE(m_Owner.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_POPUP | WS_VISIBLE, 40, 30, 500, 300,
                                     nullptr, nullptr));
        m_Owner.SetActiveWindow();
        theApp.m_pMainWnd = &m_Owner;
    }
    void TearDown() override
    {
        theApp.m_pMainWnd = nullptr;
        m_Owner.DestroyWindow();
    }

    CWnd m_Owner;
};

TEST_F(MessageBoxSizeWindow, TheBoxFollowsItsText)
{
    CRect owner;
    m_Owner.GetWindowRect(&owner);
    const int wrap = WorkArea().Width() * 5 / 8;
    for (const SizeCase& c : kCases) {
        Shown shown;
        ShowAndAnswer([&] { return AfxMessageBox(c.text, c.type); }, &IsKorMessageBox,
                      [&](HWND hBox) {
                          CaptureClient(hBox, CString("messagebox_") + c.name);
                          shown = LookAt(hBox, c, owner);
                          Click(hBox, IDC_KOR_MB_BUTTON1);
                      });
        std::printf("%-15s box %4d x %4d, text %4d x %4d in %3d lines\n", c.name, shown.window.Width(),
                    shown.window.Height(), shown.text.Width(), shown.text.Height(), shown.textLines);
        EXPECT_GE(shown.textLines, c.minLines) << c.name;
        EXPECT_LE(shown.textLines, c.maxLines) << c.name;
        EXPECT_EQ(c.scrolls, shown.scrolls) << c.name;
        const int scrollBar = c.scrolls ? GetSystemMetrics(SM_CXVSCROLL) : 0;
        EXPECT_LE(shown.text.Width(), wrap + scrollBar) << c.name;
        if (c.wrapsAtLimit) {
            EXPECT_GE(shown.text.Width(), wrap * 3 / 4) << c.name;
        } else {
            EXPECT_LT(shown.text.Width(), wrap * 2 / 3) << c.name;
        }
        if (c.scrolls) {
            EXPECT_EQ(WorkArea().Height(), shown.window.Height()) << c.name;
        }
        if (c.compact) {
            EXPECT_LT(shown.window.Width(), 638 / 2) << c.name;
            EXPECT_LT(shown.window.Height(), 178) << c.name;
        }
        if (c.withSystem) {
            // The system's box makes no room for its caption.
            const CSize system = SystemBoxSize(m_Owner.m_hWnd, c);
            std::printf("%-15s the system's box %4ld x %4ld\n", c.name, system.cx, system.cy);
            EXPECT_LE(shown.window.Width(), system.cx * 2) << c.name;
            EXPECT_LE(shown.window.Height(), system.cy * 3 / 2) << c.name;
        }
    }
}

}  // namespace
