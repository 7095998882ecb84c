// The size chooser under a real X server: the custom-size editor opened by
// the mouse from the drop-down list, fed by the keyboard, and closed by
// Enter or by a click elsewhere.
#include "KORDriveSizesCombo.h"
#include "ScreenPicture.h"
#include "WindowTestApp.h"
#include "WindowTestIds.h"
#include "controls/SizeEditorWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Opens a size chooser in a dialog and operates it with simulated mouse and keyboard input, as a
// user would. The fixture shows the dialog and opens the editor from the list; the tests type into
// it, close it, and then compare the shown text, the selected size and the recorded notifications.
// Input arrives asynchronously, so each step pumps messages until its effect is visible.
class CChoosersDialog : public CDialog
{
public:
    CChoosersDialog() : CDialog(IDD_TEST_CHOOSERS) {}

    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_CHOOSERS_SIZES, sizes);
    }
    BOOL OnInitDialog() override
    {
        // The base call runs the data exchange that attaches the combo box, so it has to come
        // before the list is filled.
        CDialog::OnInitDialog();
        sizes.FillSizes(2393, 0);
        return TRUE;
    }

    CKORDriveSizesCombo sizes;
    std::vector<WPARAM> sizeChanges;

protected:
    afx_msg LRESULT OnSizeChanged(WPARAM wParam, LPARAM)
    {
        // Keeps the parameter of each notification, so that tests can check both their number and
        // the sender's ID.
        sizeChanges.push_back(wParam);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CChoosersDialog, CDialog)
    ON_MESSAGE(WM_KOR_DRIVESIZE_CHANGED, &CChoosersDialog::OnSizeChanged)
END_MESSAGE_MAP()

// Serves messages until the condition holds; false when it did not within 10 s.
bool PumpUntil(const std::function<bool()>& condition)
{
    // The unsigned difference stays right even when the tick counter wraps around to 0.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000;) {
        if (condition())
            return true;
        PumpMessagesFor(20);
    }
    // One last look, in case the condition came true during the final round of messages.
    return condition();
}

void ClickAt(POINT screen)
{
    INPUT inputs[3] = {};
    for (INPUT& input : inputs)
        input.type = INPUT_MOUSE;
    // Absolute mouse coordinates run from 0 to 65535 over the screen. On a screen 1024 wide, x =
    // 1023 becomes 1023 * 65535 / 1023 = 65535.
    inputs[0].mi.dx = screen.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    inputs[0].mi.dy = screen.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(3, inputs, sizeof(INPUT));
}

void PressKeys(const std::vector<WORD>& keys)
{
    for (WORD key : keys) {
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = inputs[1].ki.wVk = key;
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, inputs, sizeof(INPUT));
        // Lets each key be handled before the next is sent, since a key may close the window that
        // has the focus.
        PumpMessagesFor(30);
    }
}

POINT CenterOf(HWND hWnd)
{
    RECT rect;
    GetWindowRect(hWnd, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

class DriveSizesWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dialog.Create(IDD_TEST_CHOOSERS));
        dialog.SetWindowPos(nullptr, 80, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dialog.ShowWindow(SW_SHOW);
        // Simulated keys go to the window with the focus, so the dialog has to be in front.
        dialog.SetForegroundWindow();
        PumpMessagesFor(500);
    }
    // Drops the list down by a click and clicks its last entry.
    HWND OpenEditorWithTheMouse()
    {
        ClickAt(CenterOf(dialog.sizes.m_hWnd));
        // GetComboBoxInfo requires the structure's size to be filled in beforehand.
        COMBOBOXINFO info = {sizeof(info)};
        if (!PumpUntil([&] { return dialog.sizes.GetDroppedState() && GetComboBoxInfo(dialog.sizes.m_hWnd, &info); }))
            return nullptr;
        RECT item;
        // The last entry opens the editor. Its rectangle is relative to the list window, so the
        // centre is converted to screen coordinates before the click.
        SendMessageA(info.hwndList, LB_GETITEMRECT, dialog.sizes.GetCount() - 1, reinterpret_cast<LPARAM>(&item));
        POINT center = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        ClientToScreen(info.hwndList, &center);
        ClickAt(center);
        PumpUntil([] { return FindSizeEditor() != nullptr; });
        // Null when the editor did not appear in time, which the callers assert against.
        return FindSizeEditor();
    }
    CString SizesText() const
    {
        CString text;
        dialog.sizes.GetWindowText(text);
        return text;
    }

    CChoosersDialog dialog;
};

TEST_F(DriveSizesWindow, TheEditorOpenedFromTheListTakesTheTypedSizeOnEnter)
{
    HWND hEditor = OpenEditorWithTheMouse();
    ASSERT_NE(nullptr, hEditor);
    PumpMessagesFor(300);
    std::unique_ptr<testsupport::Canvas> shot = CaptureClient(hEditor, "drive-sizes-editor");
    CRect client;
    GetClientRect(hEditor, &client);
    // The value field is an empty white field; the unit list with its text
    // and its button fits into the last 38 pixels.
    const int middle = client.Height() / 2;
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), shot->Pixel(client.Width() / 4, middle));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), shot->Pixel(client.Width() - 10, middle))
        << std::hex << shot->Pixel(client.Width() - 10, middle);
    bool unitText = false;
    // Looks for at least one dark pixel in the middle row, left of the list's button; the exact
    // shape of the letters does not matter.
    for (int x = client.Width() - 36; x < client.Width() - 18; ++x)
        unitText = unitText || GetRValue(shot->Pixel(x, middle)) < 0x80;
    EXPECT_TRUE(unitText);
    // The unit list's right border is inside the editor.
    EXPECT_LT(static_cast<int>(GetRValue(shot->Pixel(client.Width() - 3, middle))), 0x80);

    // The letter and the minus sign are dropped by the editor, so 7, 0, 0 remain, and Enter
    // accepts 700 MB, or 700 * 1048576 bytes.
    PressKeys({'7', 'Q', '0', VK_OEM_MINUS, '0', VK_RETURN});
    ASSERT_TRUE(PumpUntil([] { return FindSizeEditor() == nullptr; }));
    EXPECT_EQ(CString("Custom (700 MB)"), SizesText());
    EXPECT_EQ(700LL * 1048576, dialog.sizes.GetSelectedSize());
    // Exactly one notification, carrying the chooser's control ID.
    EXPECT_EQ(std::vector<WPARAM>{IDC_CHOOSERS_SIZES}, dialog.sizeChanges);
    PumpMessagesFor(300);
    CaptureClient(dialog.m_hWnd, "drive-sizes-chosen");
}

TEST_F(DriveSizesWindow, EscKeepsThePreviousSizeAndAClickElsewhereTakesTheTypedOne)
{
    ASSERT_NE(nullptr, OpenEditorWithTheMouse());
    // The typed 9 is thrown away, and the chooser shows the entry it had before the editor opened.
    PressKeys({'9', VK_ESCAPE});
    ASSERT_TRUE(PumpUntil([] { return FindSizeEditor() == nullptr; }));
    EXPECT_EQ(CString("DVD+R DL (8.5 GB)"), SizesText());
    EXPECT_EQ(8560000000LL, dialog.sizes.GetSelectedSize());

    ASSERT_NE(nullptr, OpenEditorWithTheMouse());
    PressKeys({'5', '1', '2'});
    // The click moves the focus out of the editor, which closes it and takes over 512 as Enter
    // would.
    ClickAt(CenterOf(dialog.GetDlgItem(IDC_CHOOSERS_ELSEWHERE)->m_hWnd));
    ASSERT_TRUE(PumpUntil([] { return FindSizeEditor() == nullptr; }));
    EXPECT_EQ(CString("Custom (512 MB)"), SizesText());
    EXPECT_EQ(512LL * 1048576, dialog.sizes.GetSelectedSize());
    // The cancelled and the accepted round together leave two notifications.
    EXPECT_EQ(2u, dialog.sizeChanges.size());
}

}  // namespace
