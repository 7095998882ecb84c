// A folder edit with its "..." button on a dialog, as the screen shows it.
#include "KOREditFileOrFolder.h"
#include "KORResizeableDialog.h"
#include "ScreenPicture.h"
#include "WindowTestApp.h"
#include "WindowTestIds.h"

#include <gtest/gtest.h>

namespace {

// Ties the edit under test to its path through the dialog's data exchange, which MFC runs while
// the dialog initialises. The edit can therefore be measured and read once Create has returned.
class CPickerDialog : public CKORResizeableDialog
{
public:
    CPickerDialog() : CKORResizeableDialog(IDD_TEST_PICKER), edit(TRUE) {}

    void DoDataExchange(CDataExchange* pDX) override
    {
        CKORResizeableDialog::DoDataExchange(pDX);
        DDX_KorEditFileOrFolder(pDX, IDC_PICKER_PATH, edit, path, KOR_FOLDER_MUST_EXIST);
    }
    CRect ControlRect(const CWnd& control) const
    {
        CRect rect;
        control.GetWindowRect(&rect);
        // Client coordinates match the pixels of the client area's picture, so these rectangles
        // can index it directly.
        ScreenToClient(&rect);
        return rect;
    }

    CKOREditFileOrFolder edit;
    CString path = "C:\\Music\\";
};

// Counts pixels with all three channels below 0x80, so pure blue is not dark. Two pixels at each
// edge are left out to keep the control's border from counting.
int DarkPixels(const testsupport::Canvas& shot, const CRect& rect)
{
    int dark = 0;
    for (int y = rect.top + 2; y < rect.bottom - 2; ++y) {
        for (int x = rect.left + 2; x < rect.right - 2; ++x) {
            const COLORREF c = shot.Pixel(x, y);
            dark += GetRValue(c) < 0x80 && GetGValue(c) < 0x80 && GetBValue(c) < 0x80 ? 1 : 0;
        }
    }
    return dark;
}

// Pixels of the rectangle's inside that are not white: the text, or its selection.
int InkedPixels(const testsupport::Canvas& shot, const CRect& rect)
{
    // Covers the same area as the count below, two pixels in from each edge: a 100 x 20 control
    // gives 96 * 16 = 1536. Differing margins would count border as ink or miss some.
    const int inside = (rect.Width() - 4) * (rect.Height() - 4);
    return inside - shot.Count(RGB(0xFF, 0xFF, 0xFF), rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2);
}

TEST(PickerWindow, TheEditShowsTheFolderAndItsSkinnedButtonSitsAtItsRightEnd)
{
    CPickerDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_PICKER));
    dialog.SetWindowPos(nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    // A modeless dialog has no message loop of its own, so it paints only while the test pumps
    // messages.
    PumpMessagesFor(1500);
    std::unique_ptr<testsupport::Canvas> shot = CaptureClient(dialog.m_hWnd, "picker");

    const CRect edit = dialog.ControlRect(dialog.edit);
    const CRect button = dialog.ControlRect(dialog.edit.GetBrowseButton());
    // The right edge is exclusive, so one column stays free: an edit ending at 200 has its button
    // start at 201. The button is as wide as the edit is high.
    EXPECT_EQ(edit.right + 1, button.left);
    EXPECT_EQ(edit.Height(), button.Width());
    CString text;
    dialog.edit.GetWindowText(text);
    // The path was given with a trailing backslash, which the edit does not show.
    EXPECT_EQ(CString("C:\\Music"), text);
    EXPECT_GT(InkedPixels(*shot, edit), 20);
    // The framework's button skin: its face, and the dark dots of "...".
    EXPECT_GT(shot->Count(RGB(0xF2, 0xF2, 0xF2), button.left, button.top, button.right, button.bottom), 10);
    EXPECT_GE(DarkPixels(*shot, button), 3);
    dialog.DestroyWindow();
}

}  // namespace
