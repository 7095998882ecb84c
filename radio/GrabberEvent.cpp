/*
 * Copies each event record, settles the bandwidth account for connects and disconnects, and hands
 * the copy to the station's window by a posted message. While an information request is pending,
 * HandOff ends it on a connect or an error and drops other events.
 */
#include "GrabberEvent.h"

#include "RadioBandwidth.h"
#include "StationInfo.h"

#include <new>

namespace {

bool Post(UINT message, ContentInfoCopy& copy, StationInfo& station)
{
    const HWND window = station.GetEventWindow();
    if (window == nullptr ||
        !PostMessageA(window, message, reinterpret_cast<WPARAM>(copy.get()), reinterpret_cast<LPARAM>(&station)))
        return false;
    // The receiver owns the copy only once the post has succeeded; before that, the unique_ptr
    // frees it on return.
    copy.release();
    return true;
}

LONG HandOff(ContentInfoCopy copy, StationInfo& station)
{
    if (!station.IsInfoRequestPending())
        return Post(WM_RADIO_GRABBER_EVENT, copy, station) ? 1 : 0;
    // Read from the copy, whose code may have been replaced, so a connect over the bandwidth limit
    // does not count as connected.
    const DWORD code = copy->CallbackCode;
    if (code == RADIO_EVENT_CONNECTED) {
        station.EndInfoRequest();
        Post(WM_RADIO_STATION_INFO, copy, station);
        return -1;
    }
    if (IsRadioErrorCode(code)) {
        station.EndInfoRequest();
        return -1;
    }
    return 0;
}

}  // namespace

LONG CALLBACK PostGrabberEvent(const ContentInfo* record, void* user)
{
    if (record == nullptr)
        return -1;
    auto* station = static_cast<StationInfo*>(user);
    if (station == nullptr)
        return 0;
    try {
        ContentInfoCopy copy(new ContentInfo(*record));
        bool exceeded = false;
        if (record->CallbackCode == RADIO_EVENT_CONNECTED) {
            exceeded = RadioBandwidth().Connect(station->BandwidthShare(), record->Bitrate);
            if (exceeded)
                copy->CallbackCode = RADIO_ERROR_BANDWIDTH_EXCEEDED;
        } else if (record->CallbackCode == RADIO_EVENT_DISCONNECTED) {
            RadioBandwidth().Disconnect(station->BandwidthShare());
        }
        const LONG result = HandOff(std::move(copy), *station);
        // A connect over the limit answers -1 even if its message was posted.
        return exceeded ? -1 : result;
    } catch (const std::bad_alloc&) {
        // Runs on the filter's thread: nothing may leave the callback.
        return 0;
    }
}
