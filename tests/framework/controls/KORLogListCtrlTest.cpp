// The log list: its columns, time stamps and scrolling to the newest line.
#include "KORLogListCtrl.h"
#include "KorTimeText.h"
#include "TestParent.h"

#include <gtest/gtest.h>

namespace {

const UINT IDC_LOG = 300;
const DWORD kStampFormat = 43;

CString Stamp(LONGLONG time)
{
    // The expected texts come from the same formatter and format number for every test. The buffer
    // is local, so the text leaves as a CString.
    char text[KOR_FILETIME_TEXT_SIZE];
    return KorFormatFileTime(text, time, kStampFormat);
}

CString NowStamp()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // A FILETIME is two 32-bit halves; the low one goes first into the union to form the 64-bit
    // count.
    return Stamp(static_cast<LONGLONG>(ULARGE_INTEGER{{now.dwLowDateTime, now.dwHighDateTime}}.QuadPart));
}

class LogList : public testing::Test
{
protected:
    void Make(int width, int height)
    {
        // A failed ASSERT leaves only Make, not the test that called it. Init comes second because
        // it needs the window.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, width, height), &parent, IDC_LOG));
        list.Init();
    }
    int ClientWidth() const
    {
        CRect client;
        list.GetClientRect(&client);
        return client.Width();
    }
    CString HeaderText(int column) const
    {
        char text[64] = {};
        LVCOLUMNA info = {};
        info.mask = LVCF_TEXT;
        // The list writes into this buffer, and cchTextMax limits it to 64 characters with the
        // closing zero. An empty heading leaves the buffer as an empty string.
        info.pszText = text;
        info.cchTextMax = sizeof(text);
        list.GetColumn(column, &info);
        return text;
    }

    CTestParent parent;
    CKORLogListCtrl list;
};

TEST_F(LogList, InitGivesTheIconTimeAndDescriptionColumnsSizedToTheTimeText)
{
    Make(380, 120);
    EXPECT_TRUE(list.GetStyle() & LVS_REPORT);
    EXPECT_EQ(CString(""), HeaderText(0));
    EXPECT_EQ(CString("Time"), HeaderText(1));
    EXPECT_EQ(CString("Description"), HeaderText(2));
    EXPECT_EQ(20, list.GetColumnWidth(0));
    const CString now = NowStamp();
    // The list measures the text itself, in the font it draws with, so the expected widths follow
    // the system's settings.
    const int timeWidth = static_cast<int>(
        list.SendMessage(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(now))));
    ASSERT_GT(timeWidth, 0);
    EXPECT_EQ(timeWidth + 20, list.GetColumnWidth(1));
    // The fixed part is the icon column of 20 plus the time column. For a time text of 110 pixels
    // that is 20 + 130 = 150; with a client width of 378 and a scroll bar of 17 the description
    // gets 211.
    EXPECT_EQ(timeWidth + 40, list.GetFixedWidth());
    EXPECT_EQ(ClientWidth() - GetSystemMetrics(SM_CXVSCROLL) - (timeWidth + 40), list.GetColumnWidth(2));
    // The strip's four status icons.
    EXPECT_EQ(4, list.GetImageList(LVSIL_SMALL)->GetImageCount());
}

TEST_F(LogList, ANarrowListKeepsAHundredPixelDescriptionAndGrowingGivesItTheRest)
{
    Make(120, 120);
    // At this width the remainder is too small, so the lower limit of 100 applies.
    EXPECT_EQ(100, list.GetColumnWidth(2));
    // The size change alone must lay out the columns again; Init is not called a second time.
    list.SetWindowPos(nullptr, 0, 0, 500, 120, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ClientWidth() - GetSystemMetrics(SM_CXVSCROLL) - list.GetFixedWidth(), list.GetColumnWidth(2));
    EXPECT_GT(list.GetColumnWidth(2), 100);
}

TEST_F(LogList, AZeroTimeStampsTheLineWithTheCurrentTime)
{
    Make(380, 120);
    // The second may change while the line is added, so the stamp may equal the time before or
    // after.
    const CString before = NowStamp();
    const int row = list.AddLine(FILETIME{}, "Started", 2);
    const CString after = NowStamp();
    ASSERT_EQ(0, row);
    const CString stamp = list.GetItemText(row, 1);
    EXPECT_TRUE(stamp == before || stamp == after) << static_cast<LPCSTR>(stamp);
    EXPECT_EQ(CString("Started"), list.GetItemText(row, 2));
    EXPECT_EQ(CString(""), list.GetItemText(row, 0));
    // GetItemText gives no icon, so the image index is asked for separately.
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(2, item.iImage);
}

TEST_F(LogList, AGivenTimeIsShownAsItsDateAndTime)
{
    Make(380, 120);
    // The order is year, month, weekday, day, so this is 14 March 2021, 15:09:26. The conversion
    // ignores the weekday.
    SYSTEMTIME st = {2021, 3, 0, 14, 15, 9, 26, 0};
    FILETIME time;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &time));
    list.AddLine(FILETIME{}, "First", 0);
    // This time is older than the first line's, yet the line goes to row 1: lines stay in the
    // order they were added.
    const int row = list.AddLine(time, "Second", 1);
    EXPECT_EQ(1, row);
    EXPECT_EQ(Stamp(static_cast<LONGLONG>(ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart)),
              list.GetItemText(row, 1));
    EXPECT_EQ(CString("Second"), list.GetItemText(row, 2));
}

TEST_F(LogList, EveryNewLineIsScrolledIntoView)
{
    Make(380, 100);
    for (int i = 0; i < 40; ++i) {
        CString text;
        text.Format("Line %d", i);
        // The remainder keeps the image index within the four icons.
        const int row = list.AddLine(FILETIME{}, text, i % 4);
        ASSERT_EQ(i, row);
        const int top = list.GetTopIndex();
        EXPECT_LE(top, row);
        // A row is in view from the top index up to top plus page count, exclusive: with top 5 and
        // 4 rows a page, row 8 is the last one visible.
        EXPECT_GT(top + list.GetCountPerPage(), row) << row;
    }
    // Shows that the list really scrolled and the 40 lines did not simply fit.
    EXPECT_GT(list.GetTopIndex(), 0);
}

}  // namespace
