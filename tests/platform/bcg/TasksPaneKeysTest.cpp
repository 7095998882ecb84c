// The tasks pane with the keyboard: the arrow keys move the focus frame over
// the shown tasks, Enter and Space open the framed task, and the frame is
// painted only while the pane has the focus.
#include "BarOwner.h"
#include "BcgTestIds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test starts with the pane shown but the focus on the owner. Of the five tasks three can be
// reached, Play, Stop and Record; Hidden is switched off and Import lies in a collapsed group.
class TasksPaneKeys : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pane.Create("tasks", &owner, CRect(0, 0, 200, 190), 1, WS_VISIBLE));
        pane.SetOwner(&owner);
        const int nFirst = pane.AddGroup("Views");
        pane.AddTask(nFirst, "Play", -1, ID_TEST_PLAY);
        pane.AddTask(nFirst, "Hidden", -1, ID_TEST_DELETE);
        pane.AddTask(nFirst, "Stop", -1, ID_TEST_STOP);
        pane.GetTask(nFirst, 1)->m_bVisible = FALSE;
        const int nCollapsed = pane.AddGroup("Folded");
        pane.AddTask(nCollapsed, "Import", -1, ID_TEST_IMPORT);
        pane.GetTaskGroup(nCollapsed)->m_bIsCollapsed = TRUE;
        pane.AddTask(pane.AddGroup("Tools"), "Record", -1, ID_TEST_RECORD);
        // The visibility and collapse flags above are plain member writes, so the layout has to
        // run after them to take them into account.
        pane.RecalcLayout();
        owner.SetFocus();
    }

    UINT Focused() const { return pane.GetFocusedTask() != nullptr ? pane.GetFocusedTask()->m_uiCommandID : 0; }
    void Press(UINT nKey) { pane.SendMessage(WM_KEYDOWN, nKey, 1); }

    // The first pixels of the top edge of the task with the command, as drawn.
    std::vector<COLORREF> TaskEdge(UINT uiCommandID)
    {
        // The pane is painted before RedrawWindow returns, so the pixels read below show the
        // current state.
        pane.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CRect rect;
        for (int nGroup = 0; nGroup < pane.GetGroupCount(); ++nGroup)
            for (int nTask = 0; nTask < pane.GetTaskCount(nGroup); ++nTask)
                if (pane.GetTask(nGroup, nTask)->m_uiCommandID == uiCommandID)
                    rect = pane.GetTask(nGroup, nTask)->m_rect;
        CClientDC dc(&pane);
        std::vector<COLORREF> pixels;
        // Eight pixels are taken because a dotted frame would leave some of them unchanged; one
        // pixel alone might miss it.
        for (int x = rect.left; x < rect.left + 8; ++x)
            pixels.push_back(dc.GetPixel(x, rect.top));
        return pixels;
    }

    CBarOwner owner;
    CBCGTasksPane pane;
};

}  // namespace

TEST_F(TasksPaneKeys, ArrowsMoveOverTheShownTasksOnly)
{
    pane.SetFocus();
    EXPECT_EQ(static_cast<UINT>(ID_TEST_PLAY), Focused());
    // Down from Stop passes the folded Import and lands on Record. At both ends the key leaves the
    // focus where it is instead of wrapping, and Right and Left act as Down and Up.
    const struct
    {
        UINT nKey;
        UINT uiFocused;
    } steps[] = {{VK_DOWN, ID_TEST_STOP}, {VK_DOWN, ID_TEST_RECORD},  {VK_DOWN, ID_TEST_RECORD},
                 {VK_UP, ID_TEST_STOP},   {VK_RIGHT, ID_TEST_RECORD}, {VK_LEFT, ID_TEST_STOP},
                 {VK_UP, ID_TEST_PLAY},   {VK_UP, ID_TEST_PLAY}};
    for (const auto& step : steps) {
        Press(step.nKey);
        EXPECT_EQ(step.uiFocused, Focused()) << "after key " << step.nKey;
    }
}

TEST_F(TasksPaneKeys, EnterAndSpaceOpenTheFocusedTaskAsAClickDoes)
{
    pane.SetFocus();
    Press(VK_RETURN);
    Press(VK_DOWN);
    Press(VK_SPACE);
    ServePostedMessages();
    EXPECT_EQ((std::vector<UINT>{ID_TEST_PLAY, ID_TEST_STOP}), owner.commands);
    // Enter reaches the pane even inside a dialog's navigation.
    MSG msg = {};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    // A dialog sends WM_GETDLGCODE with the pending message before it uses Enter for its default
    // button; DLGC_WANTMESSAGE in the answer keeps the key for the pane.
    EXPECT_NE(0, pane.SendMessage(WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTMESSAGE);
}

TEST_F(TasksPaneKeys, TheFocusedTaskIsFramedWhileThePaneHasTheFocus)
{
    const std::vector<COLORREF> unfocused = TaskEdge(ID_TEST_PLAY);
    pane.SetFocus();
    EXPECT_NE(unfocused, TaskEdge(ID_TEST_PLAY));
    // Unframed edges look the same for Play and Stop, so Play's pixels serve as the reference for
    // Stop too.
    EXPECT_EQ(unfocused, TaskEdge(ID_TEST_STOP));
    owner.SetFocus();
    EXPECT_EQ(unfocused, TaskEdge(ID_TEST_PLAY));
}
