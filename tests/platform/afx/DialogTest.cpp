// Dialogs from dialog templates: modal and modeless, data exchange and validation.
#include <afxcmn.h>
#include <gtest/gtest.h>

#include "AfxTestResources.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// An application whose message boxes are recorded and answered at once.
class CRecordingApp : public CWinApp
{
public:
    // MFC finds the application through the CWinApp object that exists, so the tests create one
    // before running a dialog.
    CRecordingApp() : CWinApp("Dialog Test") {}
    int DoMessageBox(LPCSTR lpszPrompt, UINT, UINT) override
    {
        // Recording instead of showing a box keeps a failed validation from waiting for a user.
        messages.push_back(lpszPrompt);
        return IDOK;
    }
    std::vector<std::string> messages;
};

// A dialog with one member for each kind of data exchange. Tests steer it through two hooks:
// onInit runs during initialisation, and onReady runs later from the message loop, where it can
// act on the controls and end the dialog.
class CTestDialog : public CDialog
{
public:
    CTestDialog() : CDialog(IDD_TEST_DIALOG) {}

    // The values the controls must show at the start. radio and comboIndex count from zero, so
    // radio 2 means the third button of the group.
    CString name = "initial";
    int count = 5;
    int check = 1;
    int radio = 2;
    int comboIndex = 1;
    CString listText = "beta";
    int slider = 30;
    CButton checkButton;

    // Runs at the end of OnInitDialog.
    std::function<void(CTestDialog&)> onInit;
    // Runs once the controls hold the members, inside the dialog's own loop.
    std::function<void(CTestDialog&)> onReady;
    bool parentWasDisabled = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Attaches the member to the control's window at the first exchange, so checkButton can be
        // used directly afterwards.
        DDX_Control(pDX, IDC_CHECK, checkButton);
        DDX_Text(pDX, IDC_NAME, name);
        // A validation has to follow the exchange of its own control directly, because on failure
        // the focus goes to the control exchanged last.
        DDV_MaxChars(pDX, name, 10);
        DDX_Text(pDX, IDC_COUNT, count);
        DDV_MinMaxInt(pDX, count, 1, 10);
        DDX_Check(pDX, IDC_CHECK, check);
        DDX_Radio(pDX, IDC_RADIO1, radio);
        DDX_CBIndex(pDX, IDC_COMBO, comboIndex);
        DDX_LBString(pDX, IDC_LIST, listText);
        DDX_Slider(pDX, IDC_SLIDER, slider);
    }
    BOOL OnInitDialog() override
    {
        // The combo box, list and slider range are prepared before the base call, since that call
        // moves the members into the controls. Without the items, index 1 and "beta" would have
        // nothing to select.
        CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO));
        for (LPCSTR item : {"zero", "one", "two"})
            combo->AddString(item);
        CListBox* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
        for (LPCSTR item : {"alpha", "beta", "gamma"})
            list->AddString(item);
        static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER))->SetRange(0, 100);
        CDialog::OnInitDialog();
        // Read here because a modal dialog disables its owner only while it runs, so the test
        // can't see it after DoModal.
        if (m_pParentWnd != nullptr)
            parentWasDisabled = !m_pParentWnd->IsWindowEnabled();
        if (onInit)
            onInit(*this);
        // Posting instead of sending delays OnReady until OnInitDialog has returned and the loop
        // fetches the message.
        PostMessage(WM_APP);
        // TRUE lets Windows set the focus to the default control.
        return TRUE;
    }
    LRESULT OnReady(WPARAM, LPARAM)
    {
        if (onReady)
            onReady(*this);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
    ON_MESSAGE(WM_APP, &CTestDialog::OnReady)
END_MESSAGE_MAP()

CString ItemText(CWnd& dlg, int id)
{
    CString text;
    dlg.GetDlgItemText(id, text);
    return text;
}

TEST(Dialog, ModalDialogShowsTheMembersAndSavesTheControlsOnOK)
{
    CRecordingApp app;
    CTestDialog dlg;
    std::vector<CString> shown;
    dlg.onReady = [&](CTestDialog& d) {
        shown = {ItemText(d, IDC_NAME), ItemText(d, IDC_COUNT)};
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_CHECK));
        EXPECT_EQ(IDC_RADIO3, d.GetCheckedRadioButton(IDC_RADIO1, IDC_RADIO3));
        EXPECT_EQ(1, static_cast<CComboBox*>(d.GetDlgItem(IDC_COMBO))->GetCurSel());
        EXPECT_EQ(1, static_cast<CListBox*>(d.GetDlgItem(IDC_LIST))->GetCurSel());
        EXPECT_EQ(30, static_cast<CSliderCtrl*>(d.GetDlgItem(IDC_SLIDER))->GetPos());
        // The permanent map yields the member itself and not a temporary wrapper, which shows that
        // the exchange attached it.
        EXPECT_EQ(&d.checkButton, CWnd::FromHandlePermanent(d.GetDlgItem(IDC_CHECK)->m_hWnd));

        d.SetDlgItemText(IDC_NAME, "changed");
        // The spaces around the number must not keep it from being read as 7.
        d.SetDlgItemText(IDC_COUNT, " 7 ");
        d.checkButton.SetCheck(BST_UNCHECKED);
        d.CheckRadioButton(IDC_RADIO1, IDC_RADIO3, IDC_RADIO1);
        static_cast<CComboBox*>(d.GetDlgItem(IDC_COMBO))->SetCurSel(2);
        static_cast<CListBox*>(d.GetDlgItem(IDC_LIST))->SetCurSel(2);
        static_cast<CSliderCtrl*>(d.GetDlgItem(IDC_SLIDER))->SetPos(80);
        // Posted so that this handler finishes before the dialog handles OK and closes.
        d.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ("initial", shown[0]);
    EXPECT_EQ("5", shown[1]);
    EXPECT_EQ("changed", dlg.name);
    EXPECT_EQ(7, dlg.count);
    EXPECT_EQ(0, dlg.check);
    EXPECT_EQ(0, dlg.radio);
    EXPECT_EQ(2, dlg.comboIndex);
    EXPECT_EQ("gamma", dlg.listText);
    EXPECT_EQ(80, dlg.slider);
    // The window is gone once DoModal returns, but the object and its members live on, so the
    // results can be read here.
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_EQ(nullptr, dlg.checkButton.m_hWnd);
    EXPECT_TRUE(app.messages.empty());
}

TEST(Dialog, CancelKeepsTheMembers)
{
    CRecordingApp app;
    CTestDialog dlg;
    dlg.onReady = [](CTestDialog& d) {
        // The text changes only in the control. Cancel skips the exchange back, so the member
        // keeps "initial".
        d.SetDlgItemText(IDC_NAME, "discarded");
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ("initial", dlg.name);
}

// The texts typed into the two fields, the message expected for them and the control that should
// get the focus.
struct ValidationCase
{
    LPCSTR name;
    LPCSTR count;
    LPCSTR message;
    int failingControl;
};

// GoogleTest picks up this overload to describe the parameter in its output.
void PrintTo(const ValidationCase& c, std::ostream* os)
{
    *os << "name \"" << c.name << "\", count \"" << c.count << "\"";
}

class DialogValidation : public testing::TestWithParam<ValidationCase>
{
};

TEST_P(DialogValidation, AFailedValidationKeepsTheDialogOpenAndFocusesTheControl)
{
    const ValidationCase& c = GetParam();
    CRecordingApp app;
    CTestDialog dlg;
    int focused = 0;
    int attempts = 0;
    dlg.onReady = [&](CTestDialog& d) {
        // The counter makes sure the input is entered only once, even if the hook runs again.
        if (attempts++ == 0) {
            d.SetDlgItemText(IDC_NAME, c.name);
            d.SetDlgItemText(IDC_COUNT, c.count);
            // Sent, not posted, so the validation is over and the focus has moved when the next
            // statement reads it.
            d.SendMessage(WM_COMMAND, IDOK);
            focused = CWnd::GetFocus() != nullptr ? CWnd::GetFocus()->GetDlgCtrlID() : 0;
            // The failed OK left the dialog open, so Cancel is needed to end the loop.
            d.PostMessage(WM_COMMAND, IDCANCEL);
        }
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    ASSERT_EQ(1u, app.messages.size());
    EXPECT_EQ(c.message, app.messages[0]);
    EXPECT_EQ(c.failingControl, focused);
}

// "far too long" has 12 characters against a limit of 10, 11 lies outside 1 to 10, and "7x" fails
// because the whole text must be a number. In the last row the count is valid, so only the name
// can cause the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogValidation,
    testing::Values(ValidationCase{"ok", "abc", "Please enter an integer.", IDC_COUNT},
                    ValidationCase{"ok", "7x", "Please enter an integer.", IDC_COUNT},
                    ValidationCase{"ok", "11", "Please enter an integer between 1 and 10.", IDC_COUNT},
                    ValidationCase{"far too long", "3", "Please enter no more than 10 characters.", IDC_NAME}));

TEST(Dialog, TheOwnerIsDisabledWhileTheDialogRunsAndEnabledAfterwards)
{
    CRecordingApp app;
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    CTestDialog dlg;
    // The constructor of the test dialog takes no parent, so the owner is set before DoModal,
    // which reads it.
    dlg.m_pParentWnd = &owner;
    dlg.onReady = [](CTestDialog& d) { d.PostMessage(WM_COMMAND, IDCANCEL); };
    dlg.DoModal();
    EXPECT_TRUE(dlg.parentWasDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

// Chooses which window is given as parent and whether the dialog moves itself during
// initialisation.
struct PlacementCase
{
    const char* name;
    bool fromChildOfOwner;
    bool placesItself;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class DialogPlacement : public testing::TestWithParam<PlacementCase>
{
};

TEST_P(DialogPlacement, AModalDialogIsCentredOnItsOwnerUnlessItPlacedItself)
{
    const PlacementCase& c = GetParam();
    CRecordingApp app;
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 90, 600, 480, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, nullptr, "page", WS_CHILD | WS_VISIBLE, 10, 10, 200, 200, owner.m_hWnd, nullptr));
    const CPoint placed(37, 29);
    CTestDialog dlg;
    // A child window can't own a dialog, so its top-level window counts. The centres lie far
    // apart, about 110 pixels from the left inside the owner for the child and about 300 for the
    // owner, so centring on the wrong window would be noticed.
    dlg.m_pParentWnd = c.fromChildOfOwner ? &child : &owner;
    if (c.placesItself)
        dlg.onInit = [&](CTestDialog& d) {
            d.SetWindowPos(nullptr, placed.x, placed.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        };
    CRect shown;
    dlg.onReady = [&](CTestDialog& d) {
        // Measured from the message loop, when initialisation and any centring are over.
        d.GetWindowRect(&shown);
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dlg.DoModal();
    ASSERT_FALSE(shown.IsRectEmpty());
    if (c.placesItself) {
        EXPECT_EQ(placed, shown.TopLeft());
    } else {
        CRect ownerRect;
        owner.GetWindowRect(&ownerRect);
        // Halving odd sizes loses a pixel here and there, so a difference of up to 2 is accepted.
        EXPECT_NEAR(ownerRect.CenterPoint().x, shown.CenterPoint().x, 2);
        EXPECT_NEAR(ownerRect.CenterPoint().y, shown.CenterPoint().y, 2);
    }
    owner.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogPlacement,
                         testing::Values(PlacementCase{"opened from the owner", false, false},
                                         PlacementCase{"opened from a child of the owner", true, false},
                                         PlacementCase{"placing itself", false, true}));

TEST(Dialog, AQuitMessageEndsTheModalLoopAndStaysInTheQueue)
{
    CRecordingApp app;
    CTestDialog dlg;
    dlg.onReady = [](CTestDialog&) { PostQuitMessage(3); };
    EXPECT_EQ(-1, dlg.DoModal());
    MSG msg;
    // The modal loop leaves the quit message for the loops outside it. Taking it out here also
    // keeps it away from the tests that follow.
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(Dialog, AMissingTemplateGivesMinusOne)
{
    // No template has this number, so both the modal and the modeless way must report failure
    // instead of opening a window.
    CDialog dlg(4242);
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_FALSE(CDialog().Create(4242));
}

TEST(Dialog, AModelessDialogLivesUntilItIsDestroyed)
{
    CRecordingApp app;
    CTestDialog dlg;
    // Create returns at once, with OnInitDialog already run, so the controls hold the members
    // without a message loop.
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
    EXPECT_EQ("initial", ItemText(dlg, IDC_NAME));
    dlg.SetDlgItemText(IDC_COUNT, "9");
    // Reads the controls into the members and validates them while the dialog stays open; 9 lies
    // within 1 to 10 and passes.
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(9, dlg.count);
    dlg.DestroyWindow();
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

}  // namespace
