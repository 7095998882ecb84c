// The view management page with the real application: the functions it
// lists, what its check boxes and start view store (at once on Apply, into
// the profile only when the page is left), and when Undo and Apply are enabled.
#include <MainFrame.h>
#include <ManageViewsForm.h>
#include <TasksPaneView.h>
#include <TonwharfApp.h>
#include <ViewTable.h>
#include <XListCtrl.h>

#include "res/BravikResource.h"
#include "PageControls.h"
#include "ProfileSnapshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// In list order, since the whole vector is compared with the rows of the page. Its size is also
// the base for the row count when updates are hidden.
const std::vector<std::string> kListedFunctions = {
    "Convert", "Extract Audio CD/DVD", "Capture Audio", "Internet Radio Recorder", "General", "Update", "Info About"};

// Dereferences the whole chain unchecked, so it needs the main frame and its task pane to exist
// already.
CTasksPaneView& TaskPane()
{
    return *TonwharfGetApp()->m_pMainFrame->m_pTasksPaneView;
}

// Every task shown in the task pane, over all groups.
std::vector<std::string> ShownTasks()
{
    std::vector<std::string> names;
    CKORTasksPane& pane = TaskPane().GetTasksPane();
    for (int g = 0; g < pane.GetGroupCount(); ++g) {
        for (int t = 0; t < pane.GetTaskCount(g); ++t)
            names.emplace_back(pane.GetTask(g, t)->m_strName);
    }
    return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The default of -1 tells a missing entry from a stored 0; the cast brings it back from the
// unsigned result.
int ProfileInt(LPCSTR lpszEntry)
{
    return static_cast<int>(AfxGetApp()->GetProfileInt("", lpszEntry, -1));
}

// The page, the application and the profile outlive each test, so SetUp keeps what a test may
// change and TearDown puts it back.
class ManageViewsForm : public testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before the first view switch, because a switch already writes LastProjectType.
        m_profile = std::make_unique<ProfileSnapshot>(
            "", std::initializer_list<LPCSTR>{"HideIRadio", "HideCapture", "HideCopyCD", "HideProfiles", "HideGeneral",
                                              "HideHelp", "HideUpdate", "HideAbout", "StartWithProjectType",
                                              "LastProjectType"});
        m_pPage = dynamic_cast<CManageViewsForm*>(TaskPane().GetPage(VIEW_MANAGE_VIEWS));
        ASSERT_NE(nullptr, m_pPage);
        // This value lives in the page object, where the profile snapshot does not reach it.
        m_nSavedStartView = m_pPage->m_nSavedStartView;
        // Going away and back shows the page anew, so that it loads its states from the profile.
        ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_ABOUT));
        ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_MANAGE_VIEWS));
    }
    void TearDown() override
    {
        // Leaving the page writes its states; then the profile is put back.
        TonwharfGetApp()->SwitchToView(VIEW_ABOUT);
        // Must follow the switch above: restored any earlier, the values would be overwritten when
        // the page is left.
        m_profile.reset();
        m_pPage->m_nSavedStartView = m_nSavedStartView;
        // Comes last because the rebuild reads the restored Hide entries; a task that a test
        // removed returns here.
        TaskPane().RebuildTaskPane();
    }

    // MFC gives a plain temporary CWnd for a control without an attached object, so the cast
    // relies on the page having attached its CXListCtrl.
    CXListCtrl& List() { return *dynamic_cast<CXListCtrl*>(m_pPage->GetDlgItem(IDC_VIEW_LIST)); }
    std::vector<std::string> Functions()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < List().GetItemCount(); ++i)
            texts.emplace_back(List().GetItemText(i, 0));
        return texts;
    }
    // Zero-based: "Convert" gives 0 and "Capture Audio" 2. A function that is not listed gives the
    // row count, one past the last row.
    int Row(const std::string& function)
    {
        const std::vector<std::string> texts = Functions();
        return static_cast<int>(std::find(texts.begin(), texts.end(), function) - texts.begin());
    }
    bool Shown(const std::string& function) { return List().GetCheckbox(Row(function), 1) == 1; }
    // A click on the function's check box, as the user gives it.
    void ClickShow(const std::string& function)
    {
        CRect cell;
        ASSERT_TRUE(List().GetSubItemRect(Row(function), 1, LVIR_BOUNDS, cell));
        const LPARAM at = MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y);
        // Sent rather than posted, so the list has handled both messages before the caller checks
        // the result. The point is in the list's client coordinates, as these messages expect.
        List().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        List().SendMessage(WM_LBUTTONUP, 0, at);
    }
    std::string ChosenStartView() { return ComboChoice(*m_pPage, IDC_START_VIEW); }
    void ChooseStartView(LPCSTR lpszEntry) { ChooseComboEntry(*m_pPage, IDC_START_VIEW, lpszEntry); }
    void Press(int nID) { PressPageButton(*m_pPage, nID); }
    // Also fails the test if Undo and Apply are not enabled alike.
    bool CanApply() { return CanUndoAndApply(*m_pPage); }

    std::unique_ptr<ProfileSnapshot> m_profile;
    CManageViewsForm* m_pPage = nullptr;
    int m_nSavedStartView = -1;
};

TEST_F(ManageViewsForm, TheListOffersTheTaskPanesFunctionsAndTheViewsThatCanOpenAtStart)
{
    // No help file beside the tests: no Help function.
    EXPECT_EQ(kListedFunctions, Functions());
    for (const std::string& function : kListedFunctions)
        EXPECT_TRUE(Shown(function)) << function;
    // Not the same set as the list: "Update" and "Info About" cannot be start views, while "View"
    // and "<Last View>" appear only here.
    EXPECT_EQ((std::vector<std::string>{"<Last View>", "Convert", "Extract Audio CD/DVD", "Capture Audio",
                                        "Internet Radio Recorder", "General", "View"}),
              ComboTexts(*m_pPage, IDC_START_VIEW));
    EXPECT_EQ("<Last View>", ChosenStartView());
    EXPECT_FALSE(CanApply());
}

TEST_F(ManageViewsForm, WithHideUpdatesTheUpdateFunctionIsNotListed)
{
    CTonwharfApp* pApp = TonwharfGetApp();
    // The 0 comes last, which leaves the flag cleared and "Update" listed again for later tests.
    for (int bHideUpdates : {1, 0}) {
        pApp->m_bHideUpdates = bHideUpdates;
        m_pPage->FillViewList();
        EXPECT_EQ(bHideUpdates == 0, Contains(Functions(), "Update")) << bHideUpdates;
        EXPECT_EQ(bHideUpdates == 0 ? kListedFunctions.size() : kListedFunctions.size() - 1, Functions().size());
    }
}

TEST_F(ManageViewsForm, UncheckingAFunctionAndApplyingRemovesItsTaskAtOnce)
{
    ClickShow("Capture Audio");
    EXPECT_FALSE(Shown("Capture Audio"));
    EXPECT_TRUE(CanApply());
    Press(IDC_APPLY);
    EXPECT_FALSE(Contains(ShownTasks(), "Capture Audio"));
    EXPECT_TRUE(Contains(ShownTasks(), "Convert"));
    // The entry holds the opposite of the check: unchecked is stored as 1.
    EXPECT_EQ(1, ProfileInt("HideCapture"));
    EXPECT_FALSE(CanApply());
}

TEST_F(ManageViewsForm, LeavingThePageStoresTheChecksButTheTaskStaysUntilApply)
{
    ClickShow("Capture Audio");
    ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_CONVERT));
    EXPECT_EQ(1, ProfileInt("HideCapture"));
    // A 0 and not -1: the untouched check is in the profile as well.
    EXPECT_EQ(0, ProfileInt("HideIRadio"));
    EXPECT_TRUE(Contains(ShownTasks(), "Capture Audio"));
}

TEST_F(ManageViewsForm, LeavingThePageStoresTheStartViewAsViewNumberPlusOne)
{
    const struct
    {
        const char* entry;
        // View number plus one, with 0 kept for "<Last View>": "Convert" is view 3 and gives 4,
        // the radio is view 0 and gives 1. As "Convert" runs first, the 0 has to replace a stored
        // 4.
        int nStored;
    } cases[] = {{"Convert", 4}, {"<Last View>", 0}, {"Internet Radio Recorder", 1}, {"View", 15}};
    for (const auto& c : cases) {
        ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_MANAGE_VIEWS));
        ChooseStartView(c.entry);
        ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_ABOUT));
        EXPECT_EQ(c.nStored, ProfileInt("StartWithProjectType")) << c.entry;
    }
    // Shown again, the page chooses the stored entry.
    ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_MANAGE_VIEWS));
    EXPECT_EQ("View", ChosenStartView());
}

TEST_F(ManageViewsForm, AfterApplyChoosingTheAppliedStartViewAgainIsNoChange)
{
    ChooseStartView("Convert");
    Press(IDC_APPLY);
    EXPECT_EQ(4, ProfileInt("StartWithProjectType"));
    EXPECT_FALSE(CanApply());
    // Apply has made "Convert" the state to compare with, so the earlier choice now counts as a
    // change.
    ChooseStartView("<Last View>");
    EXPECT_TRUE(CanApply());
    ChooseStartView("Convert");
    EXPECT_FALSE(CanApply());
}

TEST_F(ManageViewsForm, LoadDefaultShowsEverythingAndTheLastViewWithoutWritingAndUndoTakesItBack)
{
    // The page is left before the profile is written, since leaving it afterwards would overwrite
    // both values with the page's own.
    ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_ABOUT));
    AfxGetApp()->WriteProfileInt("", "HideCapture", 1);
    AfxGetApp()->WriteProfileInt("", "StartWithProjectType", 4);
    ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(VIEW_MANAGE_VIEWS));
    EXPECT_FALSE(Shown("Capture Audio"));
    EXPECT_EQ("Convert", ChosenStartView());

    Press(IDC_LOAD_DEFAULT);
    for (const std::string& function : kListedFunctions)
        EXPECT_TRUE(Shown(function)) << function;
    EXPECT_EQ("<Last View>", ChosenStartView());
    // The controls now differ from the stored 1 and 4, which the next two checks find untouched.
    EXPECT_TRUE(CanApply());
    EXPECT_EQ(1, ProfileInt("HideCapture"));
    EXPECT_EQ(4, ProfileInt("StartWithProjectType"));

    // Undo returns to the stored states, not to the defaults just loaded, so nothing is left to
    // apply.
    Press(IDC_UNDO);
    EXPECT_FALSE(Shown("Capture Audio"));
    EXPECT_EQ("Convert", ChosenStartView());
    EXPECT_FALSE(CanApply());
}

}  // namespace
