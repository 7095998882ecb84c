// The view table, the task pane's model and the main frame's number rules.
#include "MainFrameRules.h"
#include "TaskPaneModel.h"
#include "ViewTable.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// What the model reported in a rebuild, in the order of its calls, so that titles and tasks can be
// compared without a window.
struct BuiltPane
{
    struct Group
    {
        CString title;
        std::vector<CString> tasks;
    };
    std::vector<Group> groups;
};

// The model with every offered view, pages counted instead of created.
TaskPaneModel OfferedModel(std::vector<CRuntimeClass*>* pCreated = nullptr)
{
    TaskPaneModel model;
    for (const OfferedView& offered : g_OfferedViews) {
        // The number that the callback returns becomes the task's nPageIndex. Without a list each
        // page gets 0, which is enough for tests that do not look at pages; with one, the first
        // class gets 0, the second 1 and so on.
        model.AddView(offered.nGroup, offered.nView, [&](CRuntimeClass* pClass) {
            if (pCreated == nullptr)
                return 0;
            pCreated->push_back(pClass);
            return static_cast<int>(pCreated->size()) - 1;
        });
    }
    return model;
}

// The model is taken by reference because the rebuild also stores each task's position in it,
// which FindTask reports afterwards.
BuiltPane Build(TaskPaneModel& model, std::set<int> hidden)
{
    BuiltPane pane;
    TaskPaneSink sink;
    sink.isHidden = [&](int nView) { return hidden.count(nView) != 0; };
    // The index returned here comes back as nGroup in addTask, so a group has to be added before
    // its tasks.
    sink.addGroup = [&](const TaskGroup& group) {
        pane.groups.push_back({group.strTitle, {}});
        return static_cast<int>(pane.groups.size()) - 1;
    };
    sink.addTask = [&](int nGroup, const TaskRecord& task) {
        pane.groups[nGroup].tasks.push_back(task.strName);
        return static_cast<int>(pane.groups[nGroup].tasks.size()) - 1;
    };
    model.Rebuild(sink);
    return pane;
}

TEST(ViewTable, TheOfferedViewsFormThreeGroupsInTheirOrder)
{
    TaskPaneModel model = OfferedModel();
    BuiltPane pane = Build(model, {});
    ASSERT_EQ(3u, pane.groups.size());
    EXPECT_EQ("Main Functions", pane.groups[0].title);
    EXPECT_EQ((std::vector<CString>{"Convert", "Extract Audio CD/DVD", "Capture Audio", "Internet Radio Recorder"}),
              pane.groups[0].tasks);
    EXPECT_EQ("Settings", pane.groups[1].title);
    EXPECT_EQ((std::vector<CString>{"General", "View"}), pane.groups[1].tasks);
    EXPECT_EQ("Help", pane.groups[2].title);
    EXPECT_EQ((std::vector<CString>{"Help", "Update", "Info About"}), pane.groups[2].tasks);
}

TEST(ViewTable, EveryOfferedViewButHelpGetsItsOwnPageOnce)
{
    std::vector<CRuntimeClass*> created;
    TaskPaneModel model = OfferedModel(&created);
    // The list counts the pages made and the set counts the different classes among them; both
    // being 8 means that no class was used twice. The ninth view, Help, has a task but the page
    // number -1.
    EXPECT_EQ(8u, created.size());
    EXPECT_EQ(8u, std::set<CRuntimeClass*>(created.begin(), created.end()).size());
    EXPECT_EQ(-1, model.FindTask(VIEW_HELP)->nPageIndex);
    EXPECT_EQ(0, model.FindTask(VIEW_CONVERT)->nPageIndex);

    // A view that its group holds already makes no second page.
    EXPECT_EQ(E_FAIL, model.AddView(TASK_GROUP_MAIN, VIEW_RADIO, [&](CRuntimeClass* pClass) {
        created.push_back(pClass);
        return 99;
    }));
    EXPECT_EQ(8u, created.size());
    // Views without task text are never added.
    EXPECT_EQ(1, model.AddView(TASK_GROUP_MAIN, VIEW_EDIT, [](CRuntimeClass*) { return 0; }));
    EXPECT_EQ(1, model.AddView(TASK_GROUP_MAIN, VIEW_NONE_17, [](CRuntimeClass*) { return 0; }));
    EXPECT_EQ(nullptr, model.FindTask(VIEW_DUMMY));
}

// With both of its tasks hidden, Settings is not added at all, and Help moves up from the third
// group to the second.
TEST(ViewTable, HiddenViewsLeaveTheirTasksOutAndEmptyGroupsDisappear)
{
    TaskPaneModel model = OfferedModel();
    BuiltPane pane = Build(model, {VIEW_CAPTURE, VIEW_GENERAL_SETTINGS, VIEW_MANAGE_VIEWS, VIEW_HELP});
    ASSERT_EQ(2u, pane.groups.size());
    EXPECT_EQ((std::vector<CString>{"Convert", "Extract Audio CD/DVD", "Internet Radio Recorder"}),
              pane.groups[0].tasks);
    EXPECT_EQ("Help", pane.groups[1].title);

    // Both start at 0 so that the -1 of a hidden task must have been written by FindTask. The
    // radio task is found at 2 instead of 3, because positions count only the tasks shown and
    // Capture before it is hidden.
    int nGroup = 0;
    int nTask = 0;
    ASSERT_NE(nullptr, model.FindTask(VIEW_GENERAL_SETTINGS, &nGroup, &nTask));
    EXPECT_EQ(-1, nGroup);
    EXPECT_EQ(-1, nTask);
    ASSERT_NE(nullptr, model.FindTask(VIEW_RADIO, &nGroup, &nTask));
    EXPECT_EQ(0, nGroup);
    EXPECT_EQ(2, nTask);
    // The capture page stays although its task is hidden.
    EXPECT_NE(nullptr, model.FindTask(VIEW_CAPTURE));
}

TEST(ViewTable, TheManageViewsPageWalksTheTasksInGroupOrder)
{
    TaskPaneModel model = OfferedModel();
    ASSERT_EQ(9, model.GetViewCount());
    std::vector<int> views;
    // The loop runs one past the count on purpose: the tenth call has to return -1. No rebuild is
    // needed before it, as the walk goes over the model's own tasks.
    for (int n = 0; n <= model.GetViewCount(); ++n)
        views.push_back(model.GetViewAt(n));
    EXPECT_EQ((std::vector<int>{VIEW_CONVERT, VIEW_EXTRACT, VIEW_CAPTURE, VIEW_RADIO, VIEW_GENERAL_SETTINGS,
                                VIEW_MANAGE_VIEWS, VIEW_HELP, VIEW_UPDATE, VIEW_ABOUT, -1}),
              views);
    EXPECT_EQ(-1, model.GetViewAt(-1));
}

// The command line decides unless it is -1, then the stored start choice unless it is 0, then the
// last view. A start choice of 40 means view 39, which does not exist, and leads to the general
// settings rather than back to the last view.
TEST(MainFrameRules, TheStartViewComesFromTheProfile)
{
    struct Case
    {
        int commandLine, startWith, last, expected;
    } cases[] = {
        // nothing stored: general settings
        {-1, 0, VIEW_COUNT, VIEW_GENERAL_SETTINGS},
        // a view without a page is still chosen (the switch fails later)
        {-1, 0, VIEW_DUMMY, VIEW_DUMMY},
        {-1, 0, VIEW_CAPTURE, VIEW_CAPTURE},
        // StartWithProjectType counts from 1
        {-1, VIEW_CONVERT + 1, VIEW_CAPTURE, VIEW_CONVERT},
        {-1, 40, VIEW_CAPTURE, VIEW_GENERAL_SETTINGS},
        // a start view of the command line wins
        {VIEW_EXTRACT, VIEW_CONVERT + 1, VIEW_CAPTURE, VIEW_EXTRACT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ChooseStartView(c.commandLine, c.startWith, c.last))
            << c.commandLine << " " << c.startWith << " " << c.last;
}

// The base of 800 by 600 holds for 96 pixels per inch and grows in proportion: 800 * 120 / 96 =
// 1000 and 600 * 120 / 96 = 750.
TEST(MainFrameRules, TheMinimumSizeGrowsWithTheScreensPixelsPerInch)
{
    SIZE normal = MinimumTrackSize(96, 96);
    EXPECT_EQ(800, normal.cx);
    EXPECT_EQ(600, normal.cy);
    SIZE large = MinimumTrackSize(120, 120);
    EXPECT_EQ(1000, large.cx);
    EXPECT_EQ(750, large.cy);
}

// The wanted size is 1024 by 720 at 96 pixels per inch, cut to the work area in each direction
// separately. At 192 it would be 2048 by 1440; the width fits into 2560, the height is cut to
// 1400.
TEST(MainFrameRules, TheFirstSizeFitsThePagesWithinTheWorkArea)
{
    struct Case
    {
        SIZE workArea;
        int dpi;
        SIZE expected;
    } cases[] = {
        {{1920, 1040}, 96, {1024, 720}},
        {{1024, 738}, 96, {1024, 720}},
        {{1000, 700}, 96, {1000, 700}},  // a small screen: the work area
        {{2560, 1400}, 192, {2048, 1400}},
    };
    for (const Case& c : cases) {
        // The minimum is scaled with the same resolution as the size. In these rows it stays below
        // the result, 1600 by 1200 against 2048 by 1400 at 192, so it decides none of them.
        const SIZE minimum = MinimumTrackSize(c.dpi, c.dpi);
        const SIZE size = InitialWindowSize(minimum, c.workArea, c.dpi, c.dpi);
        EXPECT_EQ(c.expected.cx, size.cx) << c.workArea.cx << " at " << c.dpi;
        EXPECT_EQ(c.expected.cy, size.cy) << c.workArea.cy << " at " << c.dpi;
    }
}

}  // namespace
