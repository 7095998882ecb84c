// The radio's rules for a station's stream event, without a window: the page
// tells what it knows of the station, the model answers what follows, and
// the page applies that in the order of the outcome's fields.
#pragma once

#include <afx.h>

#include "RadioState.h"

#include <optional>

struct ContentInfo;

// What the page knows of the station when its event arrives.
struct RadioStationState
{
    bool playing = false;
    bool recording = false;
    // The station is the page's playing station.
    bool shown = false;
    bool reconnectsLeft = false;
    // The page's current title is one the stream named.
    bool titleKnown = false;
    // The record's own title texts name a title.
    bool recordTitleKnown = false;
    // The playing title is being recorded.
    bool titleRecording = false;
    bool scan = false;
    bool onlineCheck = false;
    // The station's status text is still the one of its start.
    bool starting = false;
    // Another station records.
    bool othersRecording = false;
    RadioState hostState = RADIO_IDLE;
};

// What follows an event, in the order the page applies it.
struct RadioEventOutcome
{
    enum class Title { Keep, FromRecord, Clear };
    enum class Storing { None, Storing, Skipping };
    enum class Row { None, Plain, Full };

    // The connect record: connected, reconnects refilled, the station's
    // name, its stream details and the stream information.
    bool takeConnect = false;
    // The record's genre, content type and bit rate.
    bool takeStreamDetails = false;
    // The page's current title.
    Title title = Title::Keep;
    bool addToHistory = false;
    // One of the station's reconnects is taken: its driver goes and it
    // connects again for what it did.
    bool reconnect = false;
    bool disconnected = false;
    // The driver keeps copies of the playing title for title recording.
    std::optional<bool> saveTempCopies;
    // The title recording button blinks (and the tray shows recording).
    std::optional<bool> titleRecording;
    std::optional<bool> titleRecordingAvailable;
    std::optional<RadioState> hostState;
    // The page's playing station stops playing.
    bool endPlaying = false;
    bool showNotAvailable = false;
    bool onlineCheckConnected = false;
    bool onlineCheckStopped = false;
    // A string id, or the record's storing text.
    UINT status = 0;
    Storing storing = Storing::None;
    bool endRecording = false;
    bool leaveRecordingList = false;
    // The main window's question before it closes.
    std::optional<bool> quitQuestion;
    Row row = Row::None;
    bool statusColumn = false;
    // The now-playing lines show the station.
    bool nowPlaying = false;
    // The page's playing station is cleared when it is this one.
    bool dropPlaying = false;
    bool releaseDriver = false;
    // The station's running state goes.
    bool destroy = false;
};

RadioEventOutcome DecideRadioEvent(const ContentInfo& record, const RadioStationState& state);
