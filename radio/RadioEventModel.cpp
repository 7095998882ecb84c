/*
 * Turns one stream event into a RadioEventOutcome, touching no window or driver itself.
 * DecideRadioEvent starts from an outcome in which nothing follows, Decide fills it by callback
 * code, and small helpers hold the rules that are longer or shared by several events. Unless
 * Decide answers false, a common end then adds the recording station's row, the now-playing lines
 * and the end of the stream on an error. An optional left unset is distinct from one set to false,
 * so a rule sets only what its event decides.
 */
#include "RadioEventModel.h"

#include "ContentInfo.h"
#include "RadioResource.h"

namespace {

using Outcome = RadioEventOutcome;

// The status text of the events that set nothing else, or 0.
UINT PlainStatusText(DWORD code)
{
    // An unknown code gives 0, so its event brings no status text but still goes through the
    // common end.
    switch (code) {
    case RADIO_EVENT_INITIALIZING:
        return IDS_RADIO_INITIALIZING;
    case RADIO_ERROR_CONNECTION_TIMEOUT:
        return IDS_RADIO_CONNECTION_TIMEOUT;
    case RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE:
    case RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE_2:
        return IDS_RADIO_NOT_AVAILABLE;
    case RADIO_ERROR_BANDWIDTH_EXCEEDED:
        return IDS_RADIO_BANDWIDTH_EXCEEDED;
    case RADIO_ERROR_UNSUPPORTED_FORMAT:
        return IDS_RADIO_UNSUPPORTED_FORMAT;
    default:
        return 0;
    }
}

bool Active(const RadioStationState& state)
{
    return state.playing || state.recording;
}

// Title recording is offered while the station plays a known title and does
// not record; true when offered.
bool OfferTitleRecording(bool titleKnown, const RadioStationState& state, Outcome& outcome)
{
    const bool available = titleKnown && state.playing && !state.recording;
    // Without an offer saveTempCopies stays unset instead of becoming false; OnRecordingStopped is
    // the one rule that can set it to false.
    if (available)
        outcome.saveTempCopies = true;
    outcome.titleRecordingAvailable = available;
    return available;
}

void LeaveRecordingList(const RadioStationState& state, Outcome& outcome)
{
    outcome.leaveRecordingList = true;
    // Left unset while another station records, so that the quit question is not withdrawn from
    // under it.
    if (!state.othersRecording)
        outcome.quitQuestion = false;
}

void OnConnected(const RadioStationState& state, Outcome& outcome)
{
    outcome.takeConnect = true;
    outcome.onlineCheckConnected = state.onlineCheck && !state.scan;
    outcome.row = state.scan || state.onlineCheck ? Outcome::Row::Full : Outcome::Row::Plain;
    outcome.status = IDS_RADIO_CONNECTED;
}

void OnDisconnected(const RadioStationState& state, Outcome& outcome)
{
    // An idle station, or one without reconnects left, is marked disconnected without a new
    // attempt.
    outcome.reconnect = Active(state) && state.reconnectsLeft;
    outcome.disconnected = true;
    outcome.status = IDS_RADIO_DISCONNECTED;
}

void OnStopped(const RadioStationState& state, Outcome& outcome)
{
    // A station may play and record at once, so both branches can run; one that only played leaves
    // the status at 0.
    if (state.playing) {
        outcome.titleRecording = false;
        outcome.titleRecordingAvailable = false;
        outcome.hostState = RADIO_IDLE;
        outcome.endPlaying = true;
        outcome.showNotAvailable = state.starting;
        outcome.onlineCheckStopped = state.onlineCheck;
    }
    if (state.recording) {
        outcome.status = IDS_RADIO_STOPPED;
        outcome.endRecording = true;
    }
    LeaveRecordingList(state, outcome);
    outcome.row = Outcome::Row::Plain;
    outcome.releaseDriver = true;
    // With reconnects left the running state survives the stop.
    outcome.destroy = !state.reconnectsLeft;
}

void OnRecordingStopped(const ContentInfo& record, const RadioStationState& state, Outcome& outcome)
{
    outcome.status = IDS_RADIO_STOPPED;
    // Set here because the common end sets it only while state.recording holds.
    outcome.statusColumn = true;
    LeaveRecordingList(state, outcome);
    // Unlike OfferTitleRecording, this does not ask state.recording, since the event itself ends
    // the recording.
    const bool available = state.titleKnown && state.playing;
    outcome.saveTempCopies = available;
    if (available)
        outcome.titleRecording = record.TitleRecording != 0;
    outcome.titleRecordingAvailable = available;
    // RADIO_RECORDING steps down to RADIO_PLAYING; either other state ends at RADIO_IDLE.
    outcome.hostState = state.hostState == RADIO_RECORDING ? RADIO_PLAYING : RADIO_IDLE;
}

void OnStationNotAvailable(const RadioStationState& state, Outcome& outcome)
{
    if (!(Active(state) && state.reconnectsLeft)) {
        outcome.status = IDS_RADIO_NOT_AVAILABLE;
        return;
    }
    outcome.reconnect = true;
    outcome.disconnected = true;
    // Set before the common end, which then leaves nowPlaying false for a station about to
    // reconnect.
    outcome.dropPlaying = true;
    outcome.status = IDS_RADIO_DISCONNECTED;
}

// The handling by code; false when the common end is skipped.
bool Decide(const ContentInfo& record, const RadioStationState& state, Outcome& outcome)
{
    switch (record.CallbackCode) {
    case RADIO_EVENT_META_INFO:
        outcome.takeStreamDetails = true;
        outcome.row = state.scan ? Outcome::Row::Full : Outcome::Row::Plain;
        outcome.title = Outcome::Title::FromRecord;
        if (record.TitleInfo)
            OfferTitleRecording(state.recordTitleKnown, state, outcome);
        break;
    case RADIO_EVENT_CONNECTED:
        OnConnected(state, outcome);
        break;
    case RADIO_EVENT_DISCONNECTED:
        OnDisconnected(state, outcome);
        break;
    case RADIO_EVENT_STOPPED:
        OnStopped(state, outcome);
        // The outcome is complete here: the common end would still ask for the now-playing lines
        // of a shown station that has just stopped.
        return false;
    case RADIO_EVENT_TITLE_CHANGED:
        outcome.title = Outcome::Title::FromRecord;
        if (record.TitleInfo) {
            outcome.addToHistory = true;
            // Without an offer the host falls to RADIO_IDLE, for example when the station records
            // but does not play.
            outcome.hostState = OfferTitleRecording(state.recordTitleKnown, state, outcome) ? RADIO_PLAYING
                                                                                            : RADIO_IDLE;
        }
        break;
    case RADIO_EVENT_TITLE_CLEARED:
        outcome.title = Outcome::Title::Clear;
        break;
    case RADIO_EVENT_STORING_FILE:
        if (record.StoringFile)
            outcome.storing = Outcome::Storing::Storing;
        if (state.shown)
            outcome.titleRecordingAvailable = !state.recording;
        outcome.quitQuestion = true;
        break;
    case RADIO_EVENT_RECORDING_STOPPED:
        OnRecordingStopped(record, state, outcome);
        break;
    case RADIO_EVENT_TITLE_STORED:
    case RADIO_EVENT_TITLE_SKIPPED:
        if (state.recording)
            outcome.storing = record.CallbackCode == RADIO_EVENT_TITLE_SKIPPED ? Outcome::Storing::Skipping
                                                                               : Outcome::Storing::Storing;
        break;
    case RADIO_EVENT_VALUES:
        // Either value being nonzero ends a running title recording; with both 0 only the common
        // end follows.
        if ((record.ValueA != 0 || record.ValueB != 0) && state.titleRecording) {
            outcome.titleRecording = false;
            outcome.hostState = RADIO_PLAYING;
        }
        break;
    case RADIO_ERROR_CONNECTION_BROKEN:
        if (state.playing) {
            outcome.titleRecordingAvailable = false;
            outcome.hostState = RADIO_IDLE;
        }
        outcome.status = IDS_RADIO_CONNECTION_BROKEN;
        break;
    case RADIO_ERROR_DISCONNECTED:
        if (Active(state))
            outcome.status = IDS_RADIO_DISCONNECTED;
        break;
    case RADIO_ERROR_STATION_NOT_AVAILABLE:
    case RADIO_ERROR_STATION_NOT_AVAILABLE_2:
        OnStationNotAvailable(state, outcome);
        break;
    case RADIO_ERROR_SERVER_FULL:
        outcome.status = IDS_RADIO_SERVER_FULL;
        break;
    case RADIO_ERROR_STREAM_CORRUPT:
        if (state.playing) {
            outcome.titleRecording = false;
            outcome.hostState = RADIO_PLAYING;
        }
        break;
    default:
        outcome.status = PlainStatusText(record.CallbackCode);
        break;
    }
    return true;
}

}  // namespace

RadioEventOutcome DecideRadioEvent(const ContentInfo& record, const RadioStationState& state)
{
    Outcome outcome;
    if (!Decide(record, state, outcome))
        return outcome;
    // Every other event ends alike: a recording station's row, the playing
    // station's lines, and an error ends the stream.
    if (state.recording) {
        // A Full row, as RADIO_EVENT_META_INFO asks for during a scan, must not shrink to Plain.
        if (outcome.row == Outcome::Row::None)
            outcome.row = Outcome::Row::Plain;
        outcome.statusColumn = true;
    }
    // Computed before the error branch sets dropPlaying: an ordinary error on the shown station
    // still updates the lines, while the retry in OnStationNotAvailable, which set dropPlaying
    // earlier, does not.
    outcome.nowPlaying = state.shown && !outcome.dropPlaying;
    if (IsRadioErrorCode(record.CallbackCode)) {
        outcome.dropPlaying = true;
        outcome.releaseDriver = true;
    }
    return outcome;
}
