// The entry points. The engine holds one device manager and one operation;
// the procedures run on the caller's thread, and ToggleCancelClose may come
// from any thread.
#include "DiscCopy.h"
#include "Devices.h"
#include "ImageFile.h"

#include <windows.h>

#include <cstdlib>
#include <mutex>

using namespace ZelhornLib;
using zelhorn::DeviceManager;

namespace {

// InitOperateDialog leads from any state but Running to Prepared, RunOperation on to Running and
// Finished, and ToggleCancelClose or DeleteOperateDialog back to Idle.
enum class State { Idle, Prepared, Running, Finished };

struct Operation
{
    State state = State::Idle;
    // The device pointers are the caller's and are not followed here; RunOperation looks them up
    // in the manager when the work starts.
    ZelhornDevice* source = nullptr;
    ZelhornDevice* destination = nullptr;
    std::string imagePath;
    ZelhornResult result = RESULT_OK;
};

// Guards g_manager and g_operation. It is not held while an operation works, so g_transfer's
// cancel flag and percentage are atomic and are used by the copy without it.
std::mutex g_mutex;
std::unique_ptr<DeviceManager> g_manager;
Operation g_operation;
zelhorn::Transfer g_transfer;

// The simulated drive speed in KB/s from BRAVIK_ZELHORN_SPEED; 0 when unset.
uint32_t DriveSpeed()
{
    char text[32];
    const DWORD length = GetEnvironmentVariableA("BRAVIK_ZELHORN_SPEED", text, sizeof(text));
    // With too small a buffer the call returns the size it needs, so a length of 32 or more means
    // no text was stored. Text that is not a number also gives 0, which the copy takes as no speed
    // limit.
    return length > 0 && length < sizeof(text) ? static_cast<uint32_t>(strtoul(text, nullptr, 10)) : 0;
}

// Runs the prepared operation with the recorder of its device record.
template <class Work>
void RunOperation(ZelhornDevice* Operation::*device, Work work)
{
    std::optional<cutlane::Recorder> recorder;
    std::string imagePath;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_operation.state != State::Prepared) {
            // A second call during a running operation must leave that operation's result alone;
            // in the other states the caller learns that nothing was prepared.
            if (g_operation.state != State::Running)
                g_operation.result = RESULT_NOT_PREPARED;
            return;
        }
        g_operation.state = State::Running;
        // The recorder and the path are copied under the lock, so a rescan or the manager's
        // deletion during the work does not affect them.
        if (g_manager)
            recorder = g_manager->RecorderOf(g_operation.*device);
        imagePath = g_operation.imagePath;
    }
    // Runs without the lock, or ToggleCancelClose could not get in to cancel.
    const ZelhornResult result = recorder ? work(*recorder, imagePath) : RESULT_NO_DEVICE;
    std::lock_guard<std::mutex> lock(g_mutex);
    // Once cancelled, any failure is reported as the cancellation, but work that still completed
    // keeps RESULT_OK.
    g_operation.result = g_transfer.cancel.load() && result != RESULT_OK ? RESULT_CANCELLED : result;
    g_operation.state = State::Finished;
}

}  // namespace

extern "C" {

ZelhornDeviceManager* ZELHORN_CALL InitDeviceManager()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Repeated calls give the same handle until DeleteDeviceManager.
    if (!g_manager)
        g_manager = std::make_unique<DeviceManager>();
    return g_manager->Handle();
}

void ZELHORN_CALL DeleteDeviceManager()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Frees the device records too, so the callers' device pointers end here. An operation started
    // while there is no manager ends with RESULT_NO_DEVICE.
    g_manager.reset();
}

void ZELHORN_CALL InitOperateDialog(const ZelhornOperation* operation)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The call has no return value: when refused, the earlier operation and its result simply
    // stay.
    if (operation == nullptr || operation->imagePath == nullptr || g_operation.state == State::Running)
        return;
    g_operation.state = State::Prepared;
    g_operation.source = operation->source;
    g_operation.destination = operation->destination;
    g_operation.imagePath = operation->imagePath;
    g_operation.result = RESULT_OK;
    // Cleared here and not when the work starts, so a cancellation between preparing and running
    // still counts.
    g_transfer.cancel = false;
    g_transfer.percent = 0;
    // From KB/s to bytes per second: 100 becomes 102400.
    g_transfer.bytesPerSecond = DriveSpeed() * 1024;
}

void ZELHORN_CALL DeleteOperateDialog()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_operation.state != State::Running)
        g_operation.state = State::Idle;
}

void ZELHORN_CALL RescanDevices()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_manager)
        g_manager->Rescan();
}

void ZELHORN_CALL RecordingProcedure()
{
    // Recording looks up the destination's record and DumpingProcedure the source's; the other
    // pointer is not checked.
    RunOperation(&Operation::destination, [](const cutlane::Recorder& recorder, const std::string& imagePath) {
        return zelhorn::RecordImage(imagePath, recorder, g_transfer);
    });
}

void ZELHORN_CALL DumpingProcedure()
{
    RunOperation(&Operation::source, [](const cutlane::Recorder& recorder, const std::string& imagePath) {
        return zelhorn::DumpDisc(recorder, imagePath, g_transfer);
    });
}

void ZELHORN_CALL GetDeviceName(ZelhornDevice* device, int32_t, int32_t, char* name)
{
    if (name == nullptr)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto recorder = g_manager ? g_manager->RecorderOf(device) : std::nullopt;
    // The limit of 255 includes the terminating null, so the caller's buffer must take that many
    // bytes. An unknown device gives an empty name.
    lstrcpynA(name, recorder ? zelhorn::DeviceName(*recorder).c_str() : "", 255);
}

int32_t ZELHORN_CALL SupportedWritingMode(ZelhornDevice* device)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto recorder = g_manager ? g_manager->RecorderOf(device) : std::nullopt;
    return recorder ? zelhorn::WritingModes(*recorder) : 0;
}

int32_t ZELHORN_CALL GetImageInfoList(const char* imagePath)
{
    if (imagePath == nullptr)
        return -1;
    const auto text = zelhorn::ReadText(zelhorn::DescriptionPath(imagePath));
    const auto description = text ? zelhorn::ParseDescription(*text) : std::nullopt;
    // Gives -1 unless the description parses and the image has exactly the size it tells, the same
    // test as in RecordImage. No lock is taken, since no shared state is touched.
    return description && zelhorn::FileSize(imagePath) == description->bytes ? zelhorn::CountTracks(*description) : -1;
}

int32_t ZELHORN_CALL GetFailedCount()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The result is RESULT_OK from preparing until the end, so this reads 0 while an operation
    // still runs.
    return g_operation.result == RESULT_OK ? 0 : 1;
}

void ZELHORN_CALL ToggleCancelClose()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The same call cancels or closes, depending on the state. Cancelling only sets the flag,
    // which the copy looks at between chunks; in Idle nothing happens.
    if (g_operation.state == State::Prepared || g_operation.state == State::Running)
        g_transfer.cancel = true;
    else if (g_operation.state == State::Finished)
        g_operation.state = State::Idle;
}

// The engine shows no window of its own: nothing to raise.
void ZELHORN_CALL BringToTop()
{
}

// Nor does it load texts or pictures from the program's resources.
void ZELHORN_CALL SetResource(void*)
{
}

int32_t ZELHORN_CALL GetLastResult()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_operation.result;
}

int32_t ZELHORN_CALL GetProgress()
{
    // Needs no lock because the percentage is atomic, so it can be polled during the work.
    return g_transfer.percent.load();
}

}  // extern "C"
