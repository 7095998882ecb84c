// The date and time picker over its Windows control, and its data exchange.
#include <afxdtctl.h>
#include <gtest/gtest.h>

namespace {

const UINT PICKER_ID = 7;

// The picker's style is chosen at creation, so SetUp makes only the host and each test calls Make
// with its own style first.
class DateTimePicker : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr));
    }
    void Make(DWORD style)
    {
        ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 200, 24), &host, PICKER_ID));
    }

    // Declared before the picker, so the picker is destroyed first, while its parent still exists.
    CWnd host;
    CDateTimeCtrl picker;
};

TEST_F(DateTimePicker, KeepsDatesAndTimesToTheSecond)
{
    Make(DTS_TIMEFORMAT);
    EXPECT_TRUE(picker.SetFormat("HH:mm:ss"));
    // The values sit at edges: the last seconds of a day, 30 December 1899, which is day zero of
    // COleDateTime so that only the time fraction is left, and a leap day one second after
    // midnight.
    const COleDateTime cases[] = {COleDateTime(2026, 12, 15, 23, 59, 58), COleDateTime(1899, 12, 30, 2, 30, 0),
                                  COleDateTime(2000, 2, 29, 0, 0, 1)};
    for (const COleDateTime& value : cases) {
        ASSERT_TRUE(picker.SetTime(value));
        COleDateTime read;
        ASSERT_TRUE(picker.GetTime(read));
        EXPECT_EQ(COleDateTime::valid, read.GetStatus());
        EXPECT_EQ(value, read) << value.Format("%Y-%m-%d %H:%M:%S").GetString();
    }
    CString shown;
    picker.GetWindowText(shown);
    // The control still holds the last value of the loop.
    EXPECT_EQ("00:00:01", shown);
}

TEST_F(DateTimePicker, ANullValueUnchecksAPickerThatShowsNone)
{
    Make(DTS_SHOWNONE);
    COleDateTime none;
    none.SetStatus(COleDateTime::null);
    ASSERT_TRUE(picker.SetTime(none));
    // Starts with a valid date, so a null status afterwards can only come from GetTime.
    COleDateTime read(2020, 1, 1, 0, 0, 0);
    ASSERT_TRUE(picker.GetTime(read));
    EXPECT_EQ(COleDateTime::null, read.GetStatus());

    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    // Null means no date and can be shown as unchecked, but an invalid value has nothing to show
    // and is refused.
    EXPECT_FALSE(picker.SetTime(invalid));
}

TEST_F(DateTimePicker, DataExchangeFillsThePickerAndReadsItBack)
{
    Make(DTS_SHORTDATEFORMAT);
    COleDateTime value(2026, 3, 4, 5, 6, 7);
    // FALSE moves the value into the control, and TRUE further down reads it back.
    CDataExchange into(&host, FALSE);
    DDX_DateTimeCtrl(&into, PICKER_ID, value);
    SYSTEMTIME st = {};
    ASSERT_EQ(static_cast<DWORD>(GDT_VALID), picker.GetTime(&st));
    EXPECT_EQ(2026, st.wYear);
    // The short date format displays no time, yet the control keeps the time of day it was given.
    EXPECT_EQ(7, st.wSecond);

    // Only the day changes in the control, so the value read back must be 9 March with the time
    // still 5:06:07.
    st.wDay = 9;
    ASSERT_TRUE(picker.SetTime(&st));
    CDataExchange back(&host, TRUE);
    DDX_DateTimeCtrl(&back, PICKER_ID, value);
    EXPECT_EQ(COleDateTime(2026, 3, 9, 5, 6, 7), value);
}

}  // namespace
