// The device-change window: which events reach the observers, and how.
#include "KORDeviceChangeHandler.h"
#include "KorOpenProgressDialogs.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <dbt.h>
#include <string>
#include <vector>

namespace {

// Writes each notification down as text in the order of arrival, so that comparing one vector
// checks the kind, the drive and the order together.
class RecordingObserver : public DeviceChangeObserver
{
public:
    std::vector<std::string> calls;

    void OnMediaArrived(const CString& drive) override { calls.push_back("media arrived " + drive.str()); }
    void OnMediaRemoved(const CString& drive) override { calls.push_back("media removed " + drive.str()); }
    void OnVolumeArrived(const CString& drive) override { calls.push_back("volume arrived " + drive.str()); }
    void OnVolumeRemoved(const CString& drive) override { calls.push_back("volume removed " + drive.str()); }
    void OnNetVolumeArrived(const CString& drive) override { calls.push_back("net arrived " + drive.str()); }
    void OnNetVolumeRemoved(const CString& drive) override { calls.push_back("net removed " + drive.str()); }
    void OnDevNodesChanged() override { calls.push_back("nodes changed"); }
    void OnDeviceChange(WPARAM wParam, LPARAM) override { calls.push_back("raw " + std::to_string(wParam)); }
};

DEV_BROADCAST_VOLUME Volume(DWORD unitMask, WORD flags)
{
    DEV_BROADCAST_VOLUME volume = {};
    volume.dbcv_size = sizeof(volume);
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = unitMask;
    volume.dbcv_flags = flags;
    return volume;
}

DWORD Drive(char letter)
{
    // Bit 0 stands for drive A, so 'E' gives 1 << 4 = 16. The letter must be upper case.
    return 1u << (letter - 'A');
}

class DeviceChangeHandler : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(handler.Create());
        ASSERT_EQ(S_OK, handler.AddObserver(&first));
        ASSERT_EQ(S_OK, handler.AddObserver(&second));
    }
    void Send(UINT event, const void* data)
    {
        // SendMessage returns only after the window has handled the event, so a test can check the
        // observers right away. The answer must be TRUE for forwarded and ignored events alike.
        EXPECT_EQ(TRUE, handler.SendMessage(WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(data)));
    }

    CKORDeviceChangeHandler handler;
    RecordingObserver first;
    RecordingObserver second;
};

struct VolumeCase
{
    UINT event;
    DWORD unitMask;
    WORD flags;
    std::vector<std::string> calls;
};

TEST_F(DeviceChangeHandler, VolumeEventsGiveEachObserverTheRawEventAndOneCallPerDrive)
{
    // The raw call comes first and carries the event number: 32768 is DBT_DEVICEARRIVAL, 32772 is
    // DBT_DEVICEREMOVECOMPLETE. A mask with two bits, F and G, then gives two calls in letter
    // order. Flags of 3 set DBTF_MEDIA and DBTF_NET together, which matches no single kind, so
    // that case expects the raw call alone.
    const VolumeCase cases[] = {
        {DBT_DEVICEARRIVAL, Drive('E'), DBTF_MEDIA, {"raw 32768", "media arrived E"}},
        {DBT_DEVICEREMOVECOMPLETE, Drive('E'), DBTF_MEDIA, {"raw 32772", "media removed E"}},
        {DBT_DEVICEARRIVAL, Drive('F') | Drive('G'), 0, {"raw 32768", "volume arrived F", "volume arrived G"}},
        {DBT_DEVICEREMOVECOMPLETE, Drive('G'), 0, {"raw 32772", "volume removed G"}},
        {DBT_DEVICEARRIVAL, Drive('Z'), DBTF_NET, {"raw 32768", "net arrived Z"}},
        {DBT_DEVICEREMOVECOMPLETE, Drive('Z'), DBTF_NET, {"raw 32772", "net removed Z"}},
        {DBT_DEVICEARRIVAL, Drive('E'), 3, {"raw 32768"}},
    };
    for (const VolumeCase& c : cases) {
        // The observers live through the whole loop, so their lists are emptied to compare each
        // case with its own calls.
        first.calls.clear();
        second.calls.clear();
        DEV_BROADCAST_VOLUME volume = Volume(c.unitMask, c.flags);
        Send(c.event, &volume);
        EXPECT_EQ(c.calls, first.calls) << c.event << " " << c.unitMask;
        EXPECT_EQ(c.calls, second.calls);
    }
}

TEST_F(DeviceChangeHandler, ChangedDeviceNodesReachEveryObserver)
{
    Send(DBT_DEVNODES_CHANGED, nullptr);
    // DBT_DEVNODES_CHANGED is 7 and comes without a structure, hence the null data.
    EXPECT_EQ((std::vector<std::string>{"raw 7", "nodes changed"}), first.calls);
    EXPECT_EQ(first.calls, second.calls);
}

// A pending removal, a configuration change and the arrival of a port must not even give the raw
// call.
TEST_F(DeviceChangeHandler, OtherEventsAndOtherDevicesAreNotForwarded)
{
    DEV_BROADCAST_VOLUME volume = Volume(Drive('E'), DBTF_MEDIA);
    Send(DBT_DEVICEREMOVEPENDING, &volume);
    Send(DBT_CONFIGCHANGED, nullptr);
    DEV_BROADCAST_PORT_A port = {};
    port.dbcp_size = sizeof(port);
    port.dbcp_devicetype = DBT_DEVTYP_PORT;
    Send(DBT_DEVICEARRIVAL, &port);
    EXPECT_TRUE(first.calls.empty());
}

TEST_F(DeviceChangeHandler, EventsAreTracedAlsoWhenTheyAreNotForwarded)
{
    // The capture has to exist before the events are sent, since their trace text is read from it.
    TraceCapture trace;
    DEV_BROADCAST_VOLUME volume = Volume(Drive('E') | Drive('F'), DBTF_MEDIA);
    Send(DBT_DEVICEREMOVEPENDING, &volume);
    Send(DBT_DEVNODES_CHANGED, nullptr);
    std::string text = trace.Text();
    // Each drive letter in the text is followed by a space, the last one too, which gives 'E F '
    // for two drives.
    EXPECT_NE(std::string::npos, text.find("OnDeviceChanged: DBT_DEVICEREMOVEPENDING: VOLUME Media Drive(s): 'E F '"))
        << text;
    EXPECT_NE(std::string::npos, text.find("OnDeviceChanged: DBT_DEVNODES_CHANGED")) << text;
}

TEST_F(DeviceChangeHandler, NothingIsForwardedWhileAProgressDialogIsOpen)
{
    // The handler's own address serves merely as an entry that makes the list non-empty. The list
    // outlives the test, so it is emptied again below.
    KorOpenProgressDialogs.Add(&handler);
    DEV_BROADCAST_VOLUME volume = Volume(Drive('E'), DBTF_MEDIA);
    Send(DBT_DEVICEARRIVAL, &volume);
    KorOpenProgressDialogs.RemoveAll();
    EXPECT_TRUE(first.calls.empty());
    Send(DBT_DEVICEARRIVAL, &volume);
    // Two calls, the raw one and the media one, come from the second event alone: the first was
    // dropped and not kept for later.
    EXPECT_EQ(2u, first.calls.size());
}

// One changed-nodes event adds two calls to a listed observer. The refused second AddObserver must
// therefore leave first at 2 and not 4; after its removal first stays at 2 while second reaches 4.
TEST_F(DeviceChangeHandler, ObserversAreListedOnceAndRemovedOnce)
{
    EXPECT_EQ(E_INVALIDARG, handler.AddObserver(&first));
    Send(DBT_DEVNODES_CHANGED, nullptr);
    EXPECT_EQ(2u, first.calls.size());
    EXPECT_EQ(S_OK, handler.RemoveObserver(&first));
    EXPECT_EQ(E_INVALIDARG, handler.RemoveObserver(&first));
    Send(DBT_DEVNODES_CHANGED, nullptr);
    EXPECT_EQ(2u, first.calls.size());
    EXPECT_EQ(4u, second.calls.size());
}

// An observer whose handling sends another device event, as a message box would let through.
class NestingObserver : public DeviceChangeObserver
{
public:
    CKORDeviceChangeHandler* pHandler = nullptr;
    int calls = 0;
    void OnDevNodesChanged() override
    {
        ++calls;
        // Sent straight to the window, this arrives while the outer event is still being handled.
        // If the handler passed it on, the two would call each other without end.
        pHandler->SendMessage(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    }
};

TEST_F(DeviceChangeHandler, AnEventDuringTheHandlingOfAnotherIsIgnored)
{
    NestingObserver nesting;
    nesting.pHandler = &handler;
    handler.AddObserver(&nesting);
    Send(DBT_DEVNODES_CHANGED, nullptr);
    EXPECT_EQ(1, nesting.calls);
    // The observer is a local object, so it leaves the list before it goes out of scope.
    handler.RemoveObserver(&nesting);
}

}  // namespace
