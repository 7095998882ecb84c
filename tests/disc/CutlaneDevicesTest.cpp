// The disc device list: the kinds of device lists, scans on demand and on
// device changes, and the device search on a disc task manager.
#include "CutlaneTasks.h"

#include <gtest/gtest.h>

namespace {

using Cutlane::DeviceInfo;

// Flags that are not named keep the value a new DeviceInfo gives them.
DeviceInfo WithFlags(std::initializer_list<int> flags)
{
    DeviceInfo device;
    for (int flag : flags)
        device.capabilities[flag] = true;
    return device;
}

// Kinds 0 to 3 stand for all devices, recorders, DVD devices and DVD recorders. In this table a
// device is of kind 3 exactly when it is of both kinds 1 and 2; a kind without a list, such as 7,
// takes no device.
TEST(CutlaneDevices, EachKindOfListTakesItsDevices)
{
    const struct
    {
        DeviceInfo device;
        bool all, recorder, dvd, dvdRecorder;
    } cases[] = {
        {WithFlags({}), true, false, false, false},    {WithFlags({0}), true, false, false, false},  // reads CDs only
        {WithFlags({0, 8}), true, true, false, false},                                               // CD recorder
        {WithFlags({12}), true, true, true, true},                                                   // DVD recorder
        {WithFlags({2}), true, false, true, false},                                                  // DVD reader
        {WithFlags({11}), true, true, true, true},     {WithFlags({13, 14, 15}), true, true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.all, Cutlane::IsDeviceOfKind(c.device, 0));
        EXPECT_EQ(c.recorder, Cutlane::IsDeviceOfKind(c.device, 1));
        EXPECT_EQ(c.dvd, Cutlane::IsDeviceOfKind(c.device, 2));
        EXPECT_EQ(c.dvdRecorder, Cutlane::IsDeviceOfKind(c.device, 3));
        EXPECT_FALSE(Cutlane::IsDeviceOfKind(c.device, 7));
    }
}

// Scans after a device change run in the background, so the count is polled for up to 5 s. More
// scans than asked for are accepted.
bool WaitForScans(const Cutlane::Devices& devices, LONG count)
{
    DWORD start = GetTickCount();
    while (devices.GetScanCount() < count && GetTickCount() - start < 5000)
        Sleep(5);
    return devices.GetScanCount() >= count;
}

TEST(CutlaneDevices, TheFirstListScansOnceAndLaterListsDoNot)
{
    Cutlane::Devices devices;
    EXPECT_EQ(0, devices.GetScanCount());
    // Starts with three entries, so that the empty list below shows that old content is cleared.
    Cutlane::DeviceInfoList list(3);
    devices.GetDevices(list, 0);
    EXPECT_EQ(1, devices.GetScanCount());
    EXPECT_TRUE(list.empty());
    devices.GetDevices(list, 1);
    EXPECT_EQ(1, devices.GetScanCount());
    const BYTE address[4] = {1, 0, 2, 0};
    // An unknown device gives an empty text, whether it is looked up by address or by name.
    EXPECT_STREQ("", devices.GetDriveOfDevice(address));
    EXPECT_STREQ("", devices.GetDriveOfDevice("(E:) Vendor Product"));
}

TEST(CutlaneDevices, NewDrivesAndChangedDevicesMakeTheListScanAgain)
{
    Cutlane::Devices devices;
    devices.OnMediaArrived("E");
    devices.OnVolumeRemoved("E");
    // Gives a scan started by mistake time to show up; a medium arriving or a volume going away
    // must not cause one.
    Sleep(100);
    EXPECT_EQ(0, devices.GetScanCount());
    devices.OnVolumeArrived("F");
    EXPECT_TRUE(WaitForScans(devices, 1));
    // Sent only after the first scan was counted, so the two requests cannot merge into one.
    devices.OnDevNodesChanged();
    EXPECT_TRUE(WaitForScans(devices, 2));
}

TEST(CutlaneTasks, TheDeviceSearchScansTheListOnTheManagersWorker)
{
    Cutlane::Devices devices;
    Cutlane::CutlaneTaskManager manager(nullptr, "TaskManager-FindDevices");
    auto* search = new Cutlane::TaskFindDevices(&devices);
    ASSERT_EQ(S_OK, manager.AddTask(search, 100, "", ""));
    ASSERT_EQ(S_OK, manager.Start());
    ASSERT_EQ(S_OK, manager.WaitForCompletion(5000));
    EXPECT_EQ(KOR::TaskCompleted, search->GetState());
    EXPECT_EQ(1, devices.GetScanCount());
    // The search stops listening to the list when it is done.
    EXPECT_EQ(S_OK, devices.AddListener(search));
    // Takes back the test's own registration, since the manager deletes the search while the list
    // still exists.
    devices.RemoveListener(search);
}

class PlainTask : public KOR::Task
{
public:
    int Execute() override { return KOR::TaskCompleted; }
};

// A listener is refused when it is added twice. The refusal of the manager therefore shows that
// AddTask had already registered it with the search.
TEST(CutlaneTasks, TheManagerListensToDiscTasksOnly)
{
    Cutlane::CutlaneTaskManager manager(nullptr, "CutlaneTaskManager");
    auto* search = new Cutlane::TaskFindDevices(&Cutlane::g_Devices);
    ASSERT_EQ(S_OK, manager.AddTask(search, 50, "", ""));
    EXPECT_EQ(E_INVALIDARG, search->AddListener(&manager));
    // The same task cannot be added again, and the refused attempt does not count: the search and
    // the plain task make 2.
    EXPECT_EQ(E_INVALIDARG, manager.AddTask(search, 50, "", ""));
    EXPECT_EQ(S_OK, manager.AddTask(new PlainTask, 50, "", ""));
    EXPECT_EQ(2, manager.GetTaskCount());
}

// The search was never started, so there is no call to interrupt, which S_FALSE tells apart from
// S_OK.
TEST(CutlaneTasks, CancelWithoutALibraryCallSetsTheRequestOnly)
{
    Cutlane::TaskFindDevices search(&Cutlane::g_Devices);
    EXPECT_EQ(S_FALSE, search.Cancel());
}

}  // namespace
