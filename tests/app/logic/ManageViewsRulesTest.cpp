// The view management page's rules: the functions it lists, its start-view
// entries and when it holds changes.
#include "ManageViewsRules.h"
#include "ViewTable.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Keeps the order of the table, which the expected lists below rely on.
std::vector<int> OfferedViews()
{
    std::vector<int> views;
    for (const OfferedView& offered : g_OfferedViews)
        views.push_back(offered.nView);
    return views;
}

// A help file adds the help view, and hiding updates removes the update view; the other listed
// views are the same in all three cases.
TEST(ManageViewsRules, TheListKeepsTheFunctionsThatCanBeShownOrHidden)
{
    struct Case
    {
        bool bHelpFile;
        bool bHideUpdates;
        std::vector<int> listed;
    } cases[] = {
        {false,
         false,
         {VIEW_CONVERT, VIEW_EXTRACT, VIEW_CAPTURE, VIEW_RADIO, VIEW_GENERAL_SETTINGS, VIEW_UPDATE, VIEW_ABOUT}},
        {true,
         false,
         {VIEW_CONVERT, VIEW_EXTRACT, VIEW_CAPTURE, VIEW_RADIO, VIEW_GENERAL_SETTINGS, VIEW_HELP, VIEW_UPDATE,
          VIEW_ABOUT}},
        {true,
         true,
         {VIEW_CONVERT, VIEW_EXTRACT, VIEW_CAPTURE, VIEW_RADIO, VIEW_GENERAL_SETTINGS, VIEW_HELP, VIEW_ABOUT}},
    };
    for (const Case& c : cases) {
        ViewListConditions conditions;
        conditions.bHelpFile = c.bHelpFile;
        conditions.bHideUpdates = c.bHideUpdates;
        std::vector<int> listed;
        for (int nView : OfferedViews()) {
            if (IsListedView(nView, conditions))
                listed.push_back(nView);
        }
        // Comparing vectors checks the order as well as the content. The message shows the two
        // flags, for example "10" for a help file with updates not hidden.
        EXPECT_EQ(c.listed, listed) << c.bHelpFile << c.bHideUpdates;
    }
}

// The help file and label editor conditions are switched on, so that a refusal comes from the view
// itself. The values -1 and VIEW_COUNT lie just outside the range of views and must be refused as
// well.
TEST(ManageViewsRules, ViewsWithoutTaskTextAreNeverListedNorLoaded)
{
    ViewListConditions everything;
    everything.bHelpFile = true;
    everything.bLabelEditor = true;
    for (int nView :
         std::vector<int>{VIEW_EDIT, VIEW_DUMMY, VIEW_TESSVANE, VIEW_NONE_17, VIEW_START_ITUNES, -1, VIEW_COUNT}) {
        EXPECT_FALSE(IsListedView(nView, everything)) << nView;
        EXPECT_FALSE(HasRowState(nView)) << nView;
    }
    // The page's own view keeps its task.
    EXPECT_FALSE(IsListedView(VIEW_MANAGE_VIEWS, everything));
    EXPECT_FALSE(HasRowState(VIEW_MANAGE_VIEWS));
    EXPECT_TRUE(HasRowState(VIEW_HELP));
    EXPECT_TRUE(HasRowState(VIEW_UPDATE));
}

// The last-view entry comes first, then the views that may open at start, in the order given. The
// page that manages views is among them although it is never listed as a row.
TEST(ManageViewsRules, TheStartViewsAreTheLastViewAndThePagesThatCanOpenAtStart)
{
    EXPECT_EQ((std::vector<int>{kLastViewChoice, VIEW_CONVERT, VIEW_EXTRACT, VIEW_CAPTURE, VIEW_RADIO,
                                VIEW_GENERAL_SETTINGS, VIEW_MANAGE_VIEWS}),
              StartViewChoices(OfferedViews()));
    // Of this hand-picked input only the edit and erase views remain; the player, help and the
    // views that start other programs are dropped.
    EXPECT_EQ((std::vector<int>{kLastViewChoice, VIEW_EDIT, VIEW_ERASE_RW}),
              StartViewChoices({VIEW_PLAYER, VIEW_EDIT, VIEW_TESSVANE, VIEW_HELP, VIEW_ERASE_RW, VIEW_START_WMP,
                                VIEW_START_ITUNES}));
    // Convert is stored as 4, the last view as 0.
    EXPECT_EQ(4, StartViewSetting(VIEW_CONVERT));
    EXPECT_EQ(0, StartViewSetting(kLastViewChoice));
    EXPECT_EQ(kLastViewChoice, StartViewChoice(0));
}

// A row holds its check state, 1 for checked, 0 for unchecked and -1 for no check box, and then
// its view. A change is a row whose state contradicts the hide setting, or a chosen start view
// that differs from the stored one.
TEST(ManageViewsRules, ChangesAreRowsThatDisagreeWithTheHideSettingsOrAnotherStartView)
{
    // Takes the place of the stored hide settings: only the capture view is hidden, so an
    // unchecked capture row and a checked radio row agree with it.
    const std::set<int> hidden{VIEW_CAPTURE};
    auto isHidden = [&](int nView) { return hidden.count(nView) != 0; };
    const ViewRowState radioShown{1, VIEW_RADIO};
    const ViewRowState captureHidden{0, VIEW_CAPTURE};
    struct Case
    {
        const char* what;
        std::vector<ViewRowState> rows;
        // Empty when no start view is chosen, which does not count as a change.
        std::optional<int> selected;
        bool bChanged;
    } cases[] = {
        {"as loaded", {radioShown, captureHidden}, VIEW_CONVERT, false},
        {"no start view chosen", {radioShown, captureHidden}, std::nullopt, false},
        {"another start view", {radioShown, captureHidden}, kLastViewChoice, true},
        {"a shown view unchecked", {{0, VIEW_RADIO}, captureHidden}, VIEW_CONVERT, true},
        {"a hidden view checked", {radioShown, {1, VIEW_CAPTURE}}, std::nullopt, true},
        {"a row without check box first", {{-1, VIEW_RADIO}, {1, VIEW_CAPTURE}}, kLastViewChoice, false},
        {"a changed row before one without check box", {{0, VIEW_RADIO}, {-1, VIEW_CAPTURE}}, VIEW_CONVERT, true},
    };
    // Rows are judged in order, and one without a check box ends the comparison with "no change".
    // In the sixth case it hides both a changed capture row and another start view; in the last
    // case the changed radio row comes first and decides.
    for (const Case& c : cases)
        EXPECT_EQ(c.bChanged, HasViewChanges(c.rows, isHidden, c.selected, VIEW_CONVERT)) << c.what;
}

}  // namespace
