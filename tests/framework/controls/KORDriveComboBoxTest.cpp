// The drive chooser: the devices of its kind from the device list, the
// chosen drive remembered in the profile, refilling on device changes.
#include "ControlsTestApp.h"
#include "FakeDriveList.h"
#include "KORDriveComboBox.h"
#include "ChooserTestParent.h"

#include <gtest/gtest.h>

#include <dbt.h>

namespace {

const UINT COMBO_ID = CHOOSER_ID;
// A drive address packed into four bytes. The first and third are the first two numbers given to
// drives.Add, so Add(1, 2, ...) becomes 01 00 02 00.
const DWORD RECORDER = 0x01000200;  // 1 0 2 0
const DWORD READER = 0x01000300;    // 1 0 3 0
const DWORD WRITER = 0x02000100;    // 2 0 1 0

class DriveComboBox : public testing::Test
{
protected:
    void SetUp() override
    {
        // A null entry name deletes the whole section, so a choice remembered by an earlier test
        // cannot preselect a drive here.
        theApp.WriteProfileString("MRU", nullptr, nullptr);
        drives.Add(1, 2, "(R:) Pellworth DVD-RW", "R", true);
        drives.Add(1, 3, "(S:) Pellworth DVD-ROM", "S", false);
        drives.Add(2, 1, "(T:) Pellworth BD-RE", "T", true);
    }
    void Create(CKORDriveComboBox& combo)
    {
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 250, 200), &parent, COMBO_ID));
    }
    // The default 0x12345678 matches none of the three drive addresses, so getting it back means
    // that nothing was stored under this key.
    static DWORD Remembered() { return theApp.GetProfileInt("MRU", "CTRL_0086_03F2", 0x12345678); }

    FakeDriveList drives;
    CChooserTestParent parent;
};

TEST_F(DriveComboBox, ListsTheDevicesOfItsKindWithTheirAddresses)
{
    CKORDriveComboBox combo;
    Create(combo);
    EXPECT_EQ(3, combo.FillDrives());
    EXPECT_EQ(CString("(S:) Pellworth DVD-ROM"), EntryText(combo, 1));
    EXPECT_EQ(READER, static_cast<DWORD>(combo.GetItemData(1)));

    // Kind 1 keeps just the two drives added with true. The reader drops out and the third drive
    // moves up to index 1.
    combo.m_nDeviceKind = 1;
    EXPECT_EQ(2, combo.FillDrives());
    EXPECT_EQ(2, combo.GetCount());
    EXPECT_EQ(CString("(T:) Pellworth BD-RE"), EntryText(combo, 1));
    EXPECT_EQ(0, combo.GetCurSel());
    EXPECT_EQ(RECORDER, combo.GetSelectedDevice());

    drives.records.clear();
    EXPECT_EQ(0, combo.FillDrives());
    EXPECT_EQ(0, combo.GetCount());
    // An empty list has no selection, which is reported by a value of its own instead of an
    // address.
    EXPECT_EQ(KOR_NO_DEVICE, combo.GetSelectedDevice());
}

TEST_F(DriveComboBox, TheChosenDriveIsRememberedUnderTheControlsKeyAndChosenAgainByTheNextFill)
{
    {
        CKORDriveComboBox combo;
        Create(combo);
        combo.FillDrives();
        combo.SetFocus();
        // The fill chose entry 0, so two steps down reach the third drive. Each step counts as a
        // change of its own for the parent.
        combo.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        combo.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_EQ(WRITER, combo.GetSelectedDevice());
        EXPECT_EQ(WRITER, Remembered());
        // The parent hears of the change as well.
        EXPECT_EQ(2, parent.selectionChanges);
    }
    // A new object on the same control id: it can know the choice only from the profile.
    CKORDriveComboBox again;
    Create(again);
    again.FillDrives();
    EXPECT_EQ(2, again.GetCurSel());
    EXPECT_EQ(WRITER, again.GetSelectedDevice());

    // A remembered drive that has gone leaves the first one chosen.
    drives.records.pop_back();
    again.FillDrives();
    EXPECT_EQ(0, again.GetCurSel());
}

TEST_F(DriveComboBox, OtherDialogAndSubNumbersKeepTheirOwnEntry)
{
    CKORDriveComboBox combo;
    // Both numbers become part of the profile key, the sub number first: 7 and 0x1234 give
    // CTRL_0007_1234 followed by the same last group as in the default key.
    combo.m_nDialogNumber = 0x1234;
    combo.m_nSubNumber = 7;
    Create(combo);
    combo.FillDrives();
    combo.SetFocus();
    combo.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(READER, theApp.GetProfileInt("MRU", "CTRL_0007_1234_03F2", 0));
    // The default key still yields the fallback value, so the choice did not leak into it.
    EXPECT_EQ(0x12345678u, Remembered());
}

TEST_F(DriveComboBox, DeviceChangesRefillTheListOnlyWhileItsWindowExists)
{
    CKORDeviceChangeHandler& handler = theApp.m_DeviceChangeHandler;
    // The handler belongs to the application object and outlives a single test, so its window is
    // created only if it does not exist yet.
    if (handler.m_hWnd == nullptr) {
        ASSERT_TRUE(handler.Create());
    }
    DEV_BROADCAST_VOLUME volume = {};
    volume.dbcv_size = sizeof(volume);
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    // Bit 0 stands for drive A, so T is bit 19, or 0x80000.
    volume.dbcv_unitmask = 1u << ('T' - 'A');
    const LPARAM volumeData = reinterpret_cast<LPARAM>(&volume);
    {
        CKORDriveComboBox combo;
        // The combo object exists but has no window to fill, so the drive list must not even be
        // asked.
        handler.SendMessage(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
        EXPECT_EQ(0, drives.requests);

        Create(combo);
        handler.SendMessage(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
        EXPECT_EQ(3, combo.GetCount());
        drives.records.pop_back();
        handler.SendMessage(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, volumeData);
        EXPECT_EQ(2, combo.GetCount());
        drives.Add(2, 1, "(T:) Pellworth BD-RE", "T", true);
        handler.SendMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, volumeData);
        EXPECT_EQ(3, combo.GetCount());
        // Counting requests rather than entries shows that an event of no interest causes no
        // refill; a refill would leave the same three entries.
        const int requests = drives.requests;
        combo.OnDeviceChange(DBT_CONFIGCHANGED, 0);
        EXPECT_EQ(requests, drives.requests);
    }
    // The combo that has gone no longer listens.
    const int requests = drives.requests;
    // A combo still registered here would be called after its destruction. The unchanged request
    // count shows that it has signed off.
    handler.SendMessage(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    EXPECT_EQ(requests, drives.requests);
}

}  // namespace
