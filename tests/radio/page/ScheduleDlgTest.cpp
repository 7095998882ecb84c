// The schedule dialog on a real window: its pickers, mode buttons, station
// and device lists, OK and Cancel.
#include "RadioDialogTestApp.h"
#include "ScheduleData.h"
#include "ScheduleDlg.h"

#include <RadioResource.h>
#include <StationList.h>
#include <support/TempFolder.h>

namespace {

// Drives CScheduleDlg for both kinds of schedule: one fixture hands it a list of three stations,
// the other a combo box of capture devices. Tests that only look at controls create the dialog
// modeless and destroy it themselves. Tests of OK and Cancel use RunModal, whose callback plays
// the user while the dialog is open; afterwards they check the schedule object, the profile and
// the messages shown. The dialog takes its values from the schedule when it is created, so a test
// fills the schedule first. The buttons in this array stand in the order that
// EachModeEnablesItsControls uses as its mode index.
const int kModeButtons[] = {IDC_SCHEDULE_OFF, IDC_SCHEDULE_QUICK, IDC_SCHEDULE_SCHEDULER};

class ScheduleDialog : public RadioDialogTest
{
protected:
    ScheduleDialog() : m_stations(m_folder / "Station.pls")
    {
        for (LPCSTR name : {"One", "Two", "Three"}) {
            // The name serves as the last part of the address and as the title, so "Two" can be
            // found by either.
            StationFields fields = StationFields::ForAddress(CString("http://radio.example/") + name);
            fields.m_strTitle = name;
            m_stations.AddStation(fields, FALSE, FALSE);
        }
    }
    // Runs before the members are destroyed, so the list is no longer marked as changed when its
    // own destructor runs.
    ~ScheduleDialog() override { m_stations.SetDirty(FALSE); }

    // Must stay above m_stations: the list's path lies in this folder, and members are built in
    // this order and destroyed in reverse.
    testsupport::TempFolder m_folder;
    CStationList m_stations;
    // Built after the base class, so the application and its profile are in place when the
    // constructor reads them.
    CScheduleData m_schedule{CScheduleData::KindRadio};
};

// The same control lists stations for a radio schedule and devices for a capture one. GetDlgItem
// may return a temporary MFC object, so the callers fetch it anew instead of keeping the
// reference.
CComboBox& Combo(CDialog& dialog)
{
    return *static_cast<CComboBox*>(dialog.GetDlgItem(IDC_SCHEDULE_STATION));
}

void ChooseStation(CDialog& dialog, LPCSTR title)
{
    // The -1 starts the search at the top. A title that is not found also gives -1, which would
    // clear the selection rather than fail.
    Combo(dialog).SetCurSel(Combo(dialog).FindStringExact(-1, title));
}

TEST_F(ScheduleDialog, WithoutAProfileTheEndIsAnHourAfterTheStart)
{
    CScheduleDlg dialog(nullptr, m_schedule, &m_stations);
    ASSERT_TRUE(dialog.Create(IDD_RADIO_SCHEDULE));
    const COleDateTime start = PickerTime(dialog, IDC_SCHEDULE_START_DATE);
    const COleDateTime end = PickerTime(dialog, IDC_SCHEDULE_END_DATE);
    EXPECT_EQ(m_schedule.m_StartDateTime, start);
    // The schedule itself has its end equal to its start here, so the hour comes from the dialog.
    EXPECT_EQ(3600.0, (end - start).GetTotalSeconds());
    // Both pickers of a pair carry the full date and time, not just the half they display.
    EXPECT_EQ(end, PickerTime(dialog, IDC_SCHEDULE_END_TIME));
    EXPECT_EQ(BST_CHECKED, dialog.IsDlgButtonChecked(IDC_SCHEDULE_OFF));
    EXPECT_EQ(CString("01:00:00"), ItemText(dialog, IDC_SCHEDULE_DURATION));
    EXPECT_EQ(CString("&Station:"), ItemText(dialog, IDC_SCHEDULE_STATION_LABEL));
    dialog.DestroyWindow();
}

TEST_F(ScheduleDialog, ShowsTheDurationAndTheScheduledStation)
{
    // An address that no station has names no station: the dialog says so.
    const struct
    {
        LPCSTR url;
        // "/two" differs from the address of station Two only in case and still finds nothing, so
        // addresses are compared with case.
        LPCSTR shown;
    } cases[] = {{"http://radio.example/Two", "Two"}, {"http://radio.example/two", "No station"}, {"", "No station"}};
    for (const auto& c : cases) {
        m_schedule.m_QuickRecordDuration.SetDateTimeSpan(0, 2, 30, 0);
        m_schedule.m_strURL = c.url;
        CScheduleDlg dialog(nullptr, m_schedule, &m_stations);
        ASSERT_TRUE(dialog.Create(IDD_RADIO_SCHEDULE));
        EXPECT_EQ(CString("02:30:00"), ItemText(dialog, IDC_SCHEDULE_DURATION));
        EXPECT_EQ(CString(c.shown), ItemText(dialog, IDC_SCHEDULE_STATION)) << c.url;
        for (int i = 0; i < 3; ++i) {
            // Looks the row up by title, so the check does not depend on the order of the combo
            // box. The row's item data must be the very entry in the station list, not a copy.
            const int row = Combo(dialog).FindStringExact(-1, m_stations.GetAt(i)->m_strTitle);
            ASSERT_GE(row, 0) << i;
            EXPECT_EQ(m_stations.GetAt(i), reinterpret_cast<StationEntry*>(Combo(dialog).GetItemData(row)));
        }
        dialog.DestroyWindow();
    }
}

TEST_F(ScheduleDialog, EachModeEnablesItsControls)
{
    const struct
    {
        int mode;
        bool duration;
        // Stands for the station box and all four start and end pickers, which are switched
        // together. The last case goes back to mode 0 to show that controls enabled earlier are
        // disabled again.
        bool window;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {0, false, false}};
    CScheduleDlg dialog(nullptr, m_schedule, &m_stations);
    ASSERT_TRUE(dialog.Create(IDD_RADIO_SCHEDULE));
    for (const auto& c : cases) {
        ClickButton(dialog, kModeButtons[c.mode]);
        EXPECT_EQ(c.duration, ItemEnabled(dialog, IDC_SCHEDULE_DURATION)) << c.mode;
        for (int nID : {IDC_SCHEDULE_STATION, IDC_SCHEDULE_START_DATE, IDC_SCHEDULE_START_TIME, IDC_SCHEDULE_END_DATE,
                        IDC_SCHEDULE_END_TIME})
            EXPECT_EQ(c.window, ItemEnabled(dialog, nID)) << c.mode << " " << nID;
    }
    dialog.DestroyWindow();
}

TEST_F(ScheduleDialog, CancelLeavesTheScheduleAsItWas)
{
    // A mode other than the default, so that a reset would be noticed as well as a change to the
    // scheduler.
    m_schedule.m_nMode = CScheduleData::ModeQuickRecord;
    const COleDateTime start = m_schedule.m_StartDateTime;
    CScheduleDlg dialog(nullptr, m_schedule, &m_stations);
    // The callback changes the mode, the station and the start before it cancels, so each of them
    // could leak into the schedule.
    const INT_PTR result = RunModal(dialog, [](CDialog& d) {
        ClickButton(d, IDC_SCHEDULE_SCHEDULER);
        ChooseStation(d, "Three");
        SetPickerTime(d, IDC_SCHEDULE_START_DATE, COleDateTime(2030, 1, 1, 0, 0, 0));
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(CScheduleData::ModeQuickRecord, m_schedule.m_nMode);
    EXPECT_EQ(start, m_schedule.m_StartDateTime);
    EXPECT_EQ(CString(), m_schedule.m_strURL);
    EXPECT_EQ(nullptr, m_schedule.m_pStation);
    // No mode in the profile means that cancelling did not save either.
    EXPECT_EQ(CString(), m_app.GetProfileString("Scheduler", "Mode", ""));
}

TEST_F(ScheduleDialog, OKStoresTheChoicesAndSavesThem)
{
    CScheduleDlg dialog(nullptr, m_schedule, &m_stations);
    const INT_PTR result = RunModal(dialog, [](CDialog& d) {
        ClickButton(d, IDC_SCHEDULE_SCHEDULER);
        ChooseStation(d, "Two");
        // A start or end is put together from two pickers: the day from the date picker and the
        // hour from the time picker. The 1 January 2000 given to the time pickers is dropped, so
        // the start becomes 24 December 18:30 and the end 25 December 01:15:10.
        SetPickerTime(d, IDC_SCHEDULE_START_DATE, COleDateTime(2026, 12, 24, 0, 0, 0));
        SetPickerTime(d, IDC_SCHEDULE_START_TIME, COleDateTime(2000, 1, 1, 18, 30, 0));
        SetPickerTime(d, IDC_SCHEDULE_END_DATE, COleDateTime(2026, 12, 25, 0, 0, 0));
        SetPickerTime(d, IDC_SCHEDULE_END_TIME, COleDateTime(2000, 1, 1, 1, 15, 10));
        SetPickerTime(d, IDC_SCHEDULE_DURATION, COleDateTime(1899, 12, 30, 0, 45, 0));
        d.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(m_app.m_messages.empty());
    EXPECT_EQ(CScheduleData::ModeScheduler, m_schedule.m_nMode);
    EXPECT_EQ(COleDateTime(2026, 12, 24, 18, 30, 0), m_schedule.m_StartDateTime);
    EXPECT_EQ(COleDateTime(2026, 12, 25, 1, 15, 10), m_schedule.m_EndDateTime);
    EXPECT_EQ(CString("http://radio.example/Two"), m_schedule.m_strURL);
    // Station Two was added second, so it has index 1; OK stores the pointer to the entry along
    // with its address.
    EXPECT_EQ(m_stations.GetAt(1), m_schedule.m_pStation);
    // The 45 minutes set in the duration picker are 2700 seconds.
    EXPECT_EQ(2700.0, m_schedule.m_QuickRecordDuration.GetTotalSeconds());

    // Reads the profile afresh to show that OK also saved the values and did not just change the
    // object.
    CScheduleData saved(CScheduleData::KindRadio);
    EXPECT_EQ(CScheduleData::ModeScheduler, saved.m_nMode);
    EXPECT_EQ(m_schedule.m_strURL, saved.m_strURL);
    EXPECT_EQ(m_schedule.m_EndDateTime, saved.m_EndDateTime);
    EXPECT_EQ(CString("00:45:00"), saved.m_QuickRecordDuration.Format("%H:%M:%S"));
}

TEST_F(ScheduleDialog, AnEndNotAfterTheStartIsRefused)
{
    m_schedule.m_nMode = CScheduleData::ModeScheduler;
    m_schedule.m_StartDateTime = COleDateTime(2026, 12, 24, 18, 0, 0);
    m_schedule.m_EndDateTime = COleDateTime(2026, 12, 24, 20, 0, 0);
    CScheduleDlg dialog(nullptr, m_schedule, &m_stations);
    HWND hFocus = nullptr;
    HWND hStartDate = nullptr;
    const INT_PTR result = RunModal(dialog, [&](CDialog& d) {
        // Moves the end from 20:00 to 18:00, exactly the start: an equal time is refused too, not
        // only an earlier one.
        SetPickerTime(d, IDC_SCHEDULE_END_TIME, COleDateTime(2000, 1, 1, 18, 0, 0));
        d.SendMessage(WM_COMMAND, IDOK);
        // Has to be read inside the callback, while the dialog and its controls still exist.
        hFocus = ::GetFocus();
        hStartDate = ::GetDlgItem(d.m_hWnd, IDC_SCHEDULE_START_DATE);
    });
    EXPECT_EQ(IDCANCEL, result);
    ASSERT_EQ(1u, m_app.m_messages.size());
    EXPECT_EQ(CString("End date before start date.\nPlease review your settings."), m_app.m_messages[0]);
    EXPECT_EQ(hStartDate, hFocus);
    // The refused end stayed in the picker; the schedule keeps 20:00.
    EXPECT_EQ(COleDateTime(2026, 12, 24, 20, 0, 0), m_schedule.m_EndDateTime);
}

TEST_F(ScheduleDialog, RecordingHoursAndMinutesOutsideTheirRangesAreRefused)
{
    const struct
    {
        LONG hours;
        LONG minutes;
        INT_PTR result;
    } cases[] = {{999, 59, IDOK}, {1000, 0, IDCANCEL}, {0, 60, IDCANCEL}, {-1, 0, IDCANCEL}};
    for (const auto& c : cases) {
        // Messages pile up in the application object, so each case has to start its count at zero.
        m_app.m_messages.clear();
        m_schedule.m_nRecHours = c.hours;
        m_schedule.m_nRecMinutes = c.minutes;
        CScheduleDlg dialog(nullptr, m_schedule, &m_stations);
        EXPECT_EQ(c.result, RunModal(dialog, [](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK); }))
            << c.hours << ":" << c.minutes;
        EXPECT_EQ(c.result == IDOK ? 0u : 1u, m_app.m_messages.size()) << c.hours << ":" << c.minutes;
    }
}

class CaptureScheduleDialog : public RadioDialogTest
{
protected:
    // The windows are created here and not in a constructor because the ASSERT macros return from
    // the function, which a constructor does not allow.
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(m_devices.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 200, 100), &m_host, 1));
        const struct
        {
            LPCSTR name;
            // The device number travels as item data and differs from the row on purpose: "Line
            // In" is row 1 but device 4.
            DWORD_PTR value;
        } devices[] = {{"Microphone", 7}, {"Line In", 4}, {"Stereo Mix", 9}};
        for (const auto& device : devices)
            m_devices.SetItemData(m_devices.AddString(device.name), device.value);
        // Gives the source box a selection for the dialog to fall back on when the schedule names
        // no device.
        m_devices.SetCurSel(2);
    }

    // Declared before m_devices, so the child combo box is destroyed before its parent window.
    CWnd m_host;
    CComboBox m_devices;
    CScheduleData m_schedule{CScheduleData::KindCapture};
};

TEST_F(CaptureScheduleDialog, OffersTheDevicesAndSelectsTheScheduledOne)
{
    const struct
    {
        LONG device;
        int selection;
    } cases[] = {{4, 1}, {-1, 2}, {7, 0}};
    for (const auto& c : cases) {
        m_schedule.m_nDevice = c.device;
        CScheduleDlg dialog(nullptr, m_schedule, &m_devices);
        ASSERT_TRUE(dialog.Create(IDD_RADIO_SCHEDULE));
        EXPECT_EQ(CString("Device:"), ItemText(dialog, IDC_SCHEDULE_STATION_LABEL));
        ASSERT_EQ(3, Combo(dialog).GetCount());
        // The numbers are carried over with the names; without them the dialog could not turn a
        // chosen row back into a device.
        EXPECT_EQ(9u, Combo(dialog).GetItemData(2));
        EXPECT_EQ(c.selection, Combo(dialog).GetCurSel()) << c.device;
        dialog.DestroyWindow();
    }
}

TEST_F(CaptureScheduleDialog, OKStoresTheChosenDevice)
{
    CScheduleDlg dialog(nullptr, m_schedule, &m_devices);
    EXPECT_EQ(IDOK, RunModal(dialog, [](CDialog& d) {
                  Combo(d).SetCurSel(1);
                  d.SendMessage(WM_COMMAND, IDOK);
              }));
    // Row 1 was chosen, and what is stored is its item data 4, not the row.
    EXPECT_EQ(4, m_schedule.m_nDevice);
    EXPECT_EQ(CString("Line In"), m_schedule.m_strDeviceName);
    EXPECT_EQ(CString("Line In"), m_app.GetProfileString("SchedulerCapture", "DeviceName", ""));
}

}  // namespace
