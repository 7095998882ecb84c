// The pages the task pane opens, as they show: Tab reads each from top to
// bottom and, within a row, from left to right.
#include <MainFrame.h>
#include <TasksPaneView.h>
#include <TonwharfApp.h>
#include <ViewTable.h>

#include "TabOrder.h"

#include <gtest/gtest.h>

namespace {

CTasksPaneView& TaskPane()
{
    return *TonwharfGetApp()->m_pMainFrame->m_pTasksPaneView;
}

}  // namespace

TEST(PageTabOrder, TabReadsEveryOfferedPageInOrder)
{
    for (int nView : {VIEW_RADIO, VIEW_CAPTURE, VIEW_CONVERT, VIEW_EXTRACT, VIEW_GENERAL_SETTINGS, VIEW_MANAGE_VIEWS,
                      VIEW_UPDATE, VIEW_ABOUT}) {
        ASSERT_EQ(S_OK, TonwharfGetApp()->SwitchToView(nView)) << "view " << nView;
        CWnd* pPage = TaskPane().GetPage(nView);
        ASSERT_NE(nullptr, pPage) << "view " << nView;
        SCOPED_TRACE(testing::Message() << "view " << nView);
        // By window: a page may hold two browse buttons of one id.
        const std::vector<HWND> order = TabWindows(*pPage);
        EXPECT_FALSE(order.empty());
        ExpectReadingOrder(order);
    }
    TonwharfGetApp()->SwitchToView(VIEW_ABOUT);
}
