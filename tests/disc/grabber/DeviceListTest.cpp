// The device list over the library's scan: the recorders with their names,
// capabilities and speeds, shared drives, a removed volume, a drive acquired
// while a device change scans, and the DVD protection check through the
// list's addresses.
#include "RecorderFixture.h"

#include "CutlaneDevices.h"
#include "support/MappedDrive.h"

#include <cstring>
#include <thread>

using namespace CutlaneLib;

namespace {

class DeviceList : public RecorderFixture
{
protected:
    // Every test gets its own list, so scan counts start afresh. The last test works on the global
    // list instead.
    Cutlane::Devices m_devices;
};

TEST_F(DeviceList, TheScanListsEveryRecorderWithItsIdentityCapabilitiesAndSpeeds)
{
    // The write speeds depend on the disc in the drive, so the second disc has to be in place
    // before the first GetDevices scans.
    PutDisc(1, MEDIA_DVD_PLUS_RW, "blank", true, 4700000000ull);
    Cutlane::DeviceInfoList devices;
    m_devices.GetDevices(devices, 0);
    ASSERT_EQ(2u, devices.size());
    for (int i = 0; i < 2; ++i) {
        const Cutlane::DeviceInfo& device = devices[i];
        // The third byte of an address is the recorder's index, and the list keeps the recorders
        // in that order.
        const BYTE address[4] = {1, 0, static_cast<BYTE>(i), 0};
        EXPECT_EQ(0, memcmp(address, device.address, 4)) << i;
        CString product;
        product.Format("VIRTUAL RW %d", i);
        EXPECT_STREQ("CUTLANE", device.vendor);
        EXPECT_STREQ(product, device.product);
        EXPECT_STREQ("1.00", device.revision);
        EXPECT_FALSE(device.drive.IsEmpty());
        // The shown name joins letter, vendor and product, as in "(X:) CUTLANE VIRTUAL RW 0" for a
        // drive X.
        EXPECT_STREQ("(" + device.drive + ":) CUTLANE " + product, device.displayName);
        for (int flag = 0; flag < 14; ++flag)
            EXPECT_TRUE(device.capabilities[flag]) << flag;
        EXPECT_TRUE(device.readSpeeds.empty());  // read speeds are not probed unless asked
        EXPECT_STREQ(device.drive, m_devices.GetDriveOfDevice(address));
    }
    // Each drive's write speeds, fastest first, for the disc it holds.
    EXPECT_EQ((std::vector<DWORD>{7056, 5645, 4234, 2822, 1411, 706}), devices[0].writeSpeeds);
    // The two lists follow the media: 7056 is 40 times the CD rate of 176.4, and 22160 is 16 times
    // the DVD rate of 1385.
    EXPECT_EQ((std::vector<DWORD>{22160, 11080, 5540, 2770}), devices[1].writeSpeeds);
    m_devices.GetDevices(devices, 3);
    EXPECT_EQ(2u, devices.size());
    // The second GetDevices, with another argument, was answered from the scan the first one made.
    EXPECT_EQ(1, m_devices.GetScanCount());

    Cutlane::DeviceInfo found;
    EXPECT_EQ(S_OK, m_devices.FindDevice(kRecorder1, found));
    EXPECT_STREQ("VIRTUAL RW 1", found.product);
    const BYTE missing[4] = {1, 0, 5, 0};
    EXPECT_EQ(E_FAIL, m_devices.FindDevice(missing, found));
}

TEST_F(DeviceList, ARecorderShownAsACdRomDriveIsFoundByItsLetter)
{
    // The letter has to exist before the list scans, because the scan is what ties letters to
    // recorders.
    testsupport::MappedDrive mapped(RecorderFolder(0));
    ASSERT_TRUE(mapped.IsMapped());
    Cutlane::DeviceInfoList devices;
    m_devices.GetDevices(devices, 0);
    ASSERT_EQ(2u, devices.size());
    EXPECT_STREQ(mapped.Letter(), devices[0].drive);
    EXPECT_STREQ("(" + mapped.Letter() + ":) CUTLANE VIRTUAL RW 0", devices[0].displayName);

    BYTE address[4] = {};
    // Just the drive letter of the path counts. The folder is not created here, and the lower case
    // shows that the letter is compared regardless of case.
    CString path = mapped.Root() + "VIDEO_TS";
    path.MakeLower();
    ASSERT_TRUE(m_devices.FindAddressOfDrive(path, address));
    EXPECT_EQ(0, memcmp(kRecorder0, address, 4));

    // The protection check of the drive behind a path, with and without the marker.
    EXPECT_EQ(0, m_devices.CheckDvdProtection(path));
    // The marker is an empty file, so its presence alone turns the answer from 0 to 1.
    ASSERT_TRUE(testsupport::WriteFileBytes(DiscFile(0, "PROTECTED.MARK"), ""));
    EXPECT_EQ(1, m_devices.CheckDvdProtection(path));
    EXPECT_EQ(0, m_devices.CheckDvdProtection(m_folder.Path()));  // not a CD-ROM drive
}

TEST_F(DeviceList, TheProtectionCheckAsksForTheListsAddress)
{
    Cutlane::DeviceInfoList devices;
    m_devices.GetDevices(devices, 0);
    ASSERT_EQ(2u, devices.size());
    // Only recorder 1 gets the marker. Different answers for the two addresses show that the query
    // goes to the drive it was given.
    ASSERT_TRUE(testsupport::WriteFileBytes(DiscFile(1, "PROTECTED.MARK"), ""));
    EXPECT_EQ(0, m_devices.QueryDvdProtection(devices[0].address));
    EXPECT_EQ(1, m_devices.QueryDvdProtection(devices[1].address));
}

TEST_F(DeviceList, HoldersShareOneOpenDriveUntilTheLastLetsGo)
{
    Cutlane::GrabberHolder first;
    Cutlane::GrabberHolder second;
    Cutlane::OperationOwner owner;
    ASSERT_TRUE(m_devices.AcquireGrabber(kRecorder0, first, nullptr, nullptr));
    // The second holder gets the same wrapper instead of a second opening of the drive. The owner
    // it brings is visible through the first holder, because it is set on the shared wrapper.
    ASSERT_TRUE(m_devices.AcquireGrabber(kRecorder0, second, nullptr, &owner));
    EXPECT_EQ(first.grabber, second.grabber);
    EXPECT_EQ(&owner, first.grabber->GetOwner());
    EXPECT_EQ(MEDIA_CD_RW, m_devices.GetMediaTypeOfDevice(kRecorder0));
    second.Release();
    // Releasing the second holder removes its owner but leaves the drive open, so the shared
    // wrapper does not keep a pointer to an operation that has ended.
    EXPECT_EQ(nullptr, first.grabber->GetOwner());
    // Kept just to ask the list about it. After the last release the test does not read through
    // this pointer.
    Cutlane::BurnerGrabber* drive = first.grabber;
    first.Release();
    EXPECT_FALSE(m_devices.CloseGrabber(drive));  // closed with the last holder

    const BYTE missing[4] = {1, 0, 6, 0};
    Cutlane::GrabberHolder none;
    EXPECT_FALSE(m_devices.AcquireGrabber(missing, none, nullptr, nullptr));
    // A failed acquisition leaves the holder empty, so there is nothing to release.
    EXPECT_EQ(nullptr, none.grabber);
    EXPECT_EQ(0, m_devices.GetMediaTypeOfDevice(missing));
}

TEST_F(DeviceList, ARemovedVolumeMarksItsSharedDriveAsNotOpen)
{
    Cutlane::DeviceInfoList devices;
    m_devices.GetDevices(devices, 0);
    ASSERT_EQ(2u, devices.size());
    Cutlane::GrabberHolder holder;
    ASSERT_TRUE(m_devices.AcquireGrabber(kRecorder0, holder, nullptr, nullptr));
    m_devices.OnVolumeRemoved(devices[0].drive);
    // The volume event takes effect on another thread, so the state is polled for up to five
    // seconds. The unsigned difference stays right when the tick count wraps around.
    for (DWORD start = GetTickCount(); holder.grabber->IsOpen() && GetTickCount() - start < 5000;)
        Sleep(5);
    EXPECT_FALSE(holder.grabber->IsOpen());
    // The holder still has its wrapper, which now refuses like one that was never opened. Code
    // that holds a drive has to expect this between two calls.
    EXPECT_EQ(0, holder.grabber->GetMediaType());
    EXPECT_EQ(EN_INVALID_INPUT_PARAMETER, holder.grabber->GetErrorCode());
}

// Holds the list's scan after its first drive until a drive is being acquired.
class ScanHolder : public Cutlane::CallbackObject
{
public:
    ~ScanHolder() override
    {
        CloseHandle(scanRuns);
        CloseHandle(acquiring);
    }

    void OnDeviceFound(const BYTE*) override
    {
        // The scan finds two recorders, and just the first one may hold it up. The second passes
        // straight through.
        if (m_bHeld)
            return;
        m_bHeld = true;
        SetEvent(scanRuns);
        // The event is set before the other thread calls AcquireGrabber, so the extra sleep gives
        // that thread time to get into the call while the scan is still running. The timeout lets
        // the scan go on if the event never comes.
        WaitForSingleObject(acquiring, 5000);
        Sleep(200);
    }

    // Both events stay set once signalled, so it does not matter whether the waiting side arrives
    // before or after the signal.
    HANDLE scanRuns = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE acquiring = CreateEventA(nullptr, TRUE, FALSE, nullptr);

private:
    bool m_bHeld = false;
};

// Shared by the test and the acquiring thread. The thread sets done last, so ok and holder may be
// read once the wait for it has succeeded.
struct Acquisition
{
    ~Acquisition() { CloseHandle(done); }

    Cutlane::GrabberHolder holder;
    bool ok = false;
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
};

TEST_F(DeviceList, ADriveIsAcquiredWhileADeviceChangeScans)
{
    // Both are left behind when the acquiring thread never ends.
    auto* held = new ScanHolder;
    auto* acquisition = new Acquisition;
    Cutlane::g_Devices.AddListener(held);
    // Other tests in the same process may already have made the global list scan, so the
    // difference is checked and not the absolute count.
    const LONG scans = Cutlane::g_Devices.GetScanCount();
    Cutlane::g_Devices.OnDevNodesChanged();
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(held->scanRuns, 5000));
    std::thread([held, acquisition] {
        SetEvent(held->acquiring);
        acquisition->ok = Cutlane::AcquireGrabber(kRecorder0, acquisition->holder, nullptr, nullptr);
        SetEvent(acquisition->done);
    }).detach();
    // The limit is longer than the five seconds the scan can be held. If scan and acquisition
    // block each other, the test fails here instead of hanging.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(acquisition->done, 15000)) << "the threads wait for each other";
    EXPECT_TRUE(acquisition->ok);
    // One more scan in all: the acquisition used the one already running and did not start its
    // own.
    EXPECT_EQ(scans + 1, Cutlane::g_Devices.GetScanCount());
    // The list keeps a plain pointer to the listener, so it is removed before it is deleted.
    Cutlane::g_Devices.RemoveListener(held);
    delete acquisition;
    delete held;
}

}  // namespace
