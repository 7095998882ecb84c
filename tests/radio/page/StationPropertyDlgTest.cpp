// The station properties dialog on a real window: what it shows of a
// station, what OK stores, what Cancel and a refused value leave.
#include "RadioDialogTestApp.h"
#include "StationPropertyDlg.h"

#include <RadioResource.h>
#include <StationEntry.h>
#include <StationInfo.h>

namespace {

// The position of a button here is taken as its split mode, so the order has to follow the values
// of SplitByTime, SplitBySize and SplitByTrack.
const int kSplitButtons[] = {IDC_PROPERTIES_SPLIT_NONE, IDC_PROPERTIES_SPLIT_TIME, IDC_PROPERTIES_SPLIT_SIZE,
                             IDC_PROPERTIES_SPLIT_TRACK};
// These controls are expected to work just while splitting by track is both chosen and possible.
const int kTrackControls[] = {IDC_PROPERTIES_OFFSET, IDC_PROPERTIES_BEFORE_AFTER, IDC_PROPERTIES_OVERLAP,
                              IDC_PROPERTIES_IGNORE};

class StationPropertyDialog : public RadioDialogTest
{
protected:
    StationPropertyDialog() : m_entry(StationFields::ForAddress("http://radio.example/stream"))
    {
        m_entry.m_strTitle = "Example FM";
    }

    // Opens the dialog modeless, lets check look at it, closes it.
    void Inspect(const std::function<void(CDialog&)>& check)
    {
        // Each call builds a new dialog from the entry, so what it shows after an OK comes from
        // the stored values and not from the controls of the earlier dialog.
        CStationPropertyDlg dialog(nullptr, m_entry);
        // A failed ASSERT returns from Inspect alone: the check is skipped, but the calling test
        // goes on.
        ASSERT_TRUE(dialog.Create(IDD_RADIO_STATION_PROPERTIES));
        check(dialog);
        dialog.DestroyWindow();
    }

    // The tests set it up before a dialog is built on it and read it again afterwards to see what
    // was stored.
    StationEntry m_entry;
};

CComboBox& ComboItem(CDialog& dialog, int nID)
{
    // GetDlgItem may hand out a temporary CWnd, so the cast holds only for calls that work through
    // the window handle, and the reference should not be kept beyond the current step.
    return *static_cast<CComboBox*>(dialog.GetDlgItem(nID));
}

TEST_F(StationPropertyDialog, ShowsTheOffsetAsANumberBeforeOrAfter)
{
    // The edit shows the size of the offset and the combo box its sign: -7 gives "7" with row 1,
    // 12 gives "12" with row 0, "before". Zero goes with row 1, so 1 is the lowest offset that
    // selects "before".
    const struct
    {
        LONG offset;
        LPCSTR shown;
        int selection;
    } cases[] = {{-7, "7", 1}, {0, "0", 1}, {1, "1", 0}, {12, "12", 0}};
    for (const auto& c : cases) {
        m_entry.m_nOffset = c.offset;
        Inspect([&](CDialog& d) {
            EXPECT_EQ(CString(c.shown), ItemText(d, IDC_PROPERTIES_OFFSET));
            CComboBox& beforeAfter = ComboItem(d, IDC_PROPERTIES_BEFORE_AFTER);
            ASSERT_EQ(2, beforeAfter.GetCount());
            CString text;
            beforeAfter.GetLBText(0, text);
            EXPECT_EQ(CString("before"), text);
            EXPECT_EQ(c.selection, beforeAfter.GetCurSel()) << c.offset;
        });
    }
}

TEST_F(StationPropertyDialog, EachSplitModeEnablesItsControls)
{
    m_entry.m_nSplitMode = SplitByTrack;
    Inspect([](CDialog& d) {
        // Counting down starts with the mode the dialog opened in. Each later click must also
        // disable the controls of the mode before it, which a new dialog per mode would not show.
        for (int mode = 3; mode >= 0; --mode) {
            ClickButton(d, kSplitButtons[mode]);
            EXPECT_EQ(mode == SplitByTime, ItemEnabled(d, IDC_PROPERTIES_SPLIT_TIME_PICKER)) << mode;
            EXPECT_EQ(mode == SplitByTime, ItemEnabled(d, IDC_PROPERTIES_SPLIT_TIME_HINT)) << mode;
            EXPECT_EQ(mode == SplitBySize, ItemEnabled(d, IDC_PROPERTIES_SPLIT_SIZES)) << mode;
            for (int nID : kTrackControls)
                EXPECT_EQ(mode == SplitByTrack, ItemEnabled(d, nID)) << mode << " " << nID;
        }
    });
}

TEST_F(StationPropertyDialog, WindowsMediaStreamsHaveNoTrackInformation)
{
    // The scheme and the extension both count, in either case of letters. A "wma" elsewhere in the
    // path does not.
    const struct
    {
        LPCSTR url;
        bool windowsMedia;
    } cases[] = {
        {"http://radio.example/live.WMA", true},  {"mms://radio.example/live", true},
        {"MMS://radio.example/live", true},       {"http://radio.example/live.wma", true},
        {"http://radio.example/wma/live", false}, {"http://radio.example/live.mp3", false},
    };
    // With track splitting chosen the track controls would be enabled, so finding them disabled
    // can only be due to the address.
    m_entry.m_nSplitMode = SplitByTrack;
    for (const auto& c : cases) {
        m_entry.m_strFile = c.url;
        Inspect([&](CDialog& d) {
            EXPECT_EQ(!c.windowsMedia, ItemEnabled(d, IDC_PROPERTIES_SPLIT_TRACK)) << c.url;
            for (int nID : kTrackControls)
                EXPECT_EQ(!c.windowsMedia, ItemEnabled(d, nID)) << c.url << " " << nID;
        });
    }
}

TEST_F(StationPropertyDialog, SplitByTimeStoresSecondsAndShowsThemAgain)
{
    CStationPropertyDlg dialog(nullptr, m_entry);
    EXPECT_EQ(IDOK, RunModal(dialog, [](CDialog& d) {
                  ClickButton(d, IDC_PROPERTIES_SPLIT_TIME);
                  // Day zero of COleDateTime, so that the value is a bare time of day: half an
                  // hour, stored as 30 * 60 = 1800 seconds.
                  SetPickerTime(d, IDC_PROPERTIES_SPLIT_TIME_PICKER, COleDateTime(1899, 12, 30, 0, 30, 0));
                  d.SendMessage(WM_COMMAND, IDOK);
              }));
    EXPECT_EQ(SplitByTime, m_entry.m_nSplitMode);
    EXPECT_EQ(1800, m_entry.m_nSplitSize);
    Inspect([](CDialog& d) {
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_PROPERTIES_SPLIT_TIME));
        EXPECT_EQ(CString("00:30:00"), ItemText(d, IDC_PROPERTIES_SPLIT_TIME_PICKER));
    });
}

TEST_F(StationPropertyDialog, SplitBySizeStoresKilobytes)
{
    CStationPropertyDlg dialog(nullptr, m_entry);
    EXPECT_EQ(IDOK, RunModal(dialog, [](CDialog& d) {
                  ClickButton(d, IDC_PROPERTIES_SPLIT_SIZE);
                  CComboBox& sizes = ComboItem(d, IDC_PROPERTIES_SPLIT_SIZES);
                  CString text;
                  // The text is checked first because the row number alone would not tell which
                  // size is being stored.
                  sizes.GetLBText(4, text);
                  EXPECT_EQ(CString("CD-R (700 MB)"), text);
                  sizes.SetCurSel(4);
                  d.SendMessage(WM_COMMAND, IDOK);
              }));
    EXPECT_EQ(SplitBySize, m_entry.m_nSplitMode);
    // The figure that belongs to the CD-R row, which is not 700 * 1024 = 716800. The same figure
    // has to lead back to row 4 below.
    EXPECT_EQ(712891, m_entry.m_nSplitSize);
    Inspect([](CDialog& d) { EXPECT_EQ(4, ComboItem(d, IDC_PROPERTIES_SPLIT_SIZES).GetCurSel()); });
}

TEST_F(StationPropertyDialog, IgnoredTitlesAreOnePerLineAndStoredJoined)
{
    CStationPropertyDlg dialog(nullptr, m_entry);
    EXPECT_EQ(IDOK, RunModal(dialog, [](CDialog& d) {
                  // A multiline edit needs "\r\n" between lines. The entry keeps "|" instead, and
                  // the next dialog must turn it back.
                  d.SetDlgItemText(IDC_PROPERTIES_IGNORE, "News\r\nAdvert");
                  d.SendMessage(WM_COMMAND, IDOK);
              }));
    EXPECT_EQ(CString("News|Advert"), m_entry.m_strBlackList);
    Inspect([](CDialog& d) { EXPECT_EQ(CString("News\r\nAdvert"), ItemText(d, IDC_PROPERTIES_IGNORE)); });
}

TEST_F(StationPropertyDialog, OKWritesTheEntryAndTheRunningStation)
{
    m_entry.m_nSplitMode = SplitByTrack;
    // Splitting by track has no size to enter, so OK must leave this number as it is.
    m_entry.m_nSplitSize = 77;
    // Made before the dialog runs, so that there is a running station for OK to update along with
    // the entry.
    StationInfo* info = m_entry.CreateInfo();
    CStationPropertyDlg dialog(nullptr, m_entry);
    EXPECT_EQ(IDOK, RunModal(dialog, [](CDialog& d) {
                  d.SetDlgItemText(IDC_PROPERTIES_NAME, "Renamed FM");
                  d.SetDlgItemText(IDC_PROPERTIES_URL, "http://radio.example/other");
                  d.SetDlgItemText(IDC_PROPERTIES_OFFSET, "9");
                  // Row 1 is the one for offsets that are not above zero, so the 9 typed above is
                  // stored as -9.
                  ComboItem(d, IDC_PROPERTIES_BEFORE_AFTER).SetCurSel(1);
                  // The highest overlap accepted; the next test has 301 refused.
                  d.SetDlgItemText(IDC_PROPERTIES_OVERLAP, "300");
                  d.SendMessage(WM_COMMAND, IDOK);
              }));
    EXPECT_EQ(CString("Renamed FM"), m_entry.m_strTitle);
    EXPECT_EQ(CString("http://radio.example/other"), m_entry.m_strFile);
    EXPECT_EQ(-9, m_entry.m_nOffset);
    EXPECT_EQ(300, m_entry.m_nOverlap);
    EXPECT_EQ(SplitByTrack, m_entry.m_nSplitMode);
    EXPECT_EQ(77, m_entry.m_nSplitSize);
    EXPECT_EQ(CString("Renamed FM"), info->GetTitle());
    EXPECT_EQ(CString("http://radio.example/other"), info->GetUrl());
}

TEST_F(StationPropertyDialog, RefusedValuesAndCancelChangeNothing)
{
    const struct
    {
        int field;
        LPCSTR text;
        // The number of messages expected, which also decides whether OK is pressed: the case with
        // 0 only types a new name and leaves the dialog to be cancelled.
        size_t messages;
    } cases[] = {
        {IDC_PROPERTIES_OVERLAP, "301", 1},
        {IDC_PROPERTIES_OFFSET, "301", 1},
        {IDC_PROPERTIES_NAME, "Discarded", 0},
    };
    // Differs from the zero offset, so that an overlap reset to zero would be noticed as well as a
    // changed one.
    m_entry.m_nOverlap = 10;
    for (const auto& c : cases) {
        // The app gathers messages across dialogs, so each case has to start from none.
        m_app.m_messages.clear();
        CStationPropertyDlg dialog(nullptr, m_entry);
        // A refused OK keeps the dialog open, and the lambda never closes it, so the run has to
        // end as a cancel.
        EXPECT_EQ(IDCANCEL, RunModal(dialog, [&](CDialog& d) {
                      d.SetDlgItemText(c.field, c.text);
                      if (c.messages != 0)
                          d.SendMessage(WM_COMMAND, IDOK);
                  }));
        EXPECT_EQ(c.messages, m_app.m_messages.size()) << c.field;
        EXPECT_EQ(CString("Example FM"), m_entry.m_strTitle);
        EXPECT_EQ(10, m_entry.m_nOverlap);
        EXPECT_EQ(0, m_entry.m_nOffset);
    }
}

}  // namespace
