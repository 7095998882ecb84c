// Enter and Esc as the user presses them in an edit box: a modal dialog ends
// with its default button or with Cancel; a dialog that is a child of another
// window (a page) stays as it is.
#include <afxwin.h>
#include <gtest/gtest.h>

#include "AfxTestResources.h"
#include "support/ModalDialog.h"

namespace {

// The key as the message loop gets it, at the focused control.
void PostKey(UINT nKey)
{
    ::PostMessageA(::GetFocus(), WM_KEYDOWN, nKey, 1);
}

// Posted messages through the application's filters, as its loop passes them.
void PumpThroughTheApp()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!AfxGetApp()->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

struct KeyCase
{
    UINT nKey;
    INT_PTR nModalResult;
};

class DialogKeys : public testing::TestWithParam<KeyCase>
{
protected:
    CWinApp m_app{"Dialog Keys Test"};
};

TEST_P(DialogKeys, AModalDialogEndsWithTheKeysButton)
{
    CDialog dialog(IDD_TEST_DIALOG);
    const INT_PTR result = RunModal(dialog, [](CDialog& d) {
        d.GetDlgItem(IDC_NAME)->SetFocus();
        PostKey(GetParam().nKey);
    });
    EXPECT_EQ(GetParam().nModalResult, result);
}

TEST_P(DialogKeys, AChildDialogStaysShownAndAlive)
{
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CDialog page;
    ASSERT_TRUE(page.Create(IDD_TEST_FORM, &parent));
    page.ShowWindow(SW_SHOW);
    page.GetDlgItem(IDC_NAME)->SetFocus();
    PostKey(GetParam().nKey);
    PumpThroughTheApp();
    EXPECT_TRUE(::IsWindow(page.m_hWnd));
    EXPECT_TRUE(page.IsWindowVisible());
    page.DestroyWindow();
    parent.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeys, testing::Values(KeyCase{VK_RETURN, IDOK}, KeyCase{VK_ESCAPE, IDCANCEL}));

}  // namespace
