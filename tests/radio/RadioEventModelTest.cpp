// The radio's rules for stream events: one row per event and station state,
// with everything that follows.
#include "ContentInfo.h"
#include "RadioEventModel.h"
#include "RadioResource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Compares whole words split at blanks, with case. A word in a test row that no caller asks for
// changes nothing and raises no error, so a misspelt flag silently stays off.
bool Has(const std::string& words, const char* word)
{
    std::istringstream in(words);
    std::string each;
    while (in >> each)
        if (each == word)
            return true;
    return false;
}

// The record's flags: "titled", "storing", "titleRecording", "failed".
std::unique_ptr<ContentInfo> Record(DWORD code, const std::string& flags)
{
    auto record = std::make_unique<ContentInfo>();
    // Clearing by bytes needs ContentInfo to stay a plain struct; a member with a constructor,
    // such as a std::string, would be destroyed by it.
    memset(record.get(), 0, sizeof(ContentInfo));
    record->CallbackCode = code;
    record->TitleInfo = Has(flags, "titled") ? 1 : 0;
    record->StoringFile = Has(flags, "storing") ? 1 : 0;
    // The same word can stand in the state column, where it sets a field of RadioStationState
    // instead; the two are independent inputs.
    record->TitleRecording = Has(flags, "titleRecording") ? 1 : 0;
    // Any nonzero value would do for the flag's purpose of differing from 0. With
    // RADIO_EVENT_VALUES the failed record turns title recording off, while the same state with 0
    // leads to nothing but nowPlaying.
    record->ValueA = Has(flags, "failed") ? 5 : 0;
    return record;
}

// Sets each field it names from the words, so whatever a row does not mention is off and an empty
// string describes a station that does nothing.
RadioStationState State(const std::string& words)
{
    RadioStationState state;
    state.playing = Has(words, "playing");
    state.recording = Has(words, "recording");
    state.shown = Has(words, "shown");
    // The rows tell only some from none. Attempts left are not enough for a reconnect: on
    // RADIO_EVENT_DISCONNECTED a station that is neither playing nor recording gets no reconnect
    // word.
    state.reconnectsLeft = Has(words, "reconnects");
    state.titleKnown = Has(words, "known");
    state.recordTitleKnown = Has(words, "named");
    state.titleRecording = Has(words, "titleRecording");
    state.scan = Has(words, "scan");
    state.onlineCheck = Has(words, "check");
    state.starting = Has(words, "starting");
    // With other recordings running, the RADIO_EVENT_STOPPED row has no quit=off, so the quit
    // question is left as it is.
    state.othersRecording = Has(words, "others");
    // As an input, the host is either recording or idle; RADIO_PLAYING appears only among the
    // outcomes.
    state.hostState = Has(words, "hostRecording") ? RADIO_RECORDING : RADIO_IDLE;
    return state;
}

std::string OnOff(bool on)
{
    return on ? "on" : "off";
}

// The outcome as words, in the order of its fields.
std::string Describe(const RadioEventOutcome& o)
{
    using Outcome = RadioEventOutcome;
    // An id that is missing here is printed as "?", which makes the row fail visibly; a new status
    // needs an entry.
    const std::map<UINT, const char*> statusNames = {
        {IDS_RADIO_CONNECTED, "Connected"},
        {IDS_RADIO_DISCONNECTED, "Disconnected"},
        {IDS_RADIO_STOPPED, "Stopped"},
        {IDS_RADIO_NOT_AVAILABLE, "NotAvailable"},
        {IDS_RADIO_CONNECTION_BROKEN, "Broken"},
        {IDS_RADIO_SERVER_FULL, "Full"},
        {IDS_RADIO_INITIALIZING, "Initializing"},
        {IDS_RADIO_CONNECTION_TIMEOUT, "Timeout"},
        {IDS_RADIO_BANDWIDTH_EXCEEDED, "Bandwidth"},
        {IDS_RADIO_UNSUPPORTED_FORMAT, "Unsupported"},
    };
    // Indexed by the host state itself, so the order must follow the numeric values of RADIO_IDLE,
    // RADIO_PLAYING and RADIO_RECORDING, and a further state needs a further name.
    const char* hostNames[] = {"idle", "playing", "recording"};
    std::ostringstream out;
    // Adds a blank after each word; the last one is taken off at the end. The text is built by the
    // caller even when the word is not wanted, so every argument below must be valid for an unset
    // field too.
    auto word = [&](bool on, const std::string& text) {
        if (on)
            out << text << ' ';
    };
    word(o.takeConnect, "connect");
    word(o.takeStreamDetails, "details");
    // With any other value of title, neither word appears, and a row without "title=" expects
    // exactly that. The words for storing and row work the same way.
    word(o.title == Outcome::Title::FromRecord, "title=record");
    word(o.title == Outcome::Title::Clear, "title=clear");
    word(o.addToHistory, "history");
    word(o.reconnect, "reconnect");
    word(o.disconnected, "disconnected");
    // An optional has three outcomes: no word when it is unset, otherwise on or off. value_or
    // supplies a stand-by value for the unset case, where reading the optional directly would be
    // undefined.
    word(o.saveTempCopies.has_value(), "tempCopies=" + OnOff(o.saveTempCopies.value_or(false)));
    word(o.titleRecording.has_value(), "titleRec=" + OnOff(o.titleRecording.value_or(false)));
    word(o.titleRecordingAvailable.has_value(), "offer=" + OnOff(o.titleRecordingAvailable.value_or(false)));
    word(o.hostState.has_value(), std::string("host=") + hostNames[o.hostState.value_or(RADIO_IDLE)]);
    word(o.endPlaying, "endPlaying");
    word(o.showNotAvailable, "notAvailable");
    word(o.onlineCheckConnected, "checkConnected");
    word(o.onlineCheckStopped, "checkStopped");
    // Status 0 means no status text. The name is looked up even then, and at() would throw for an
    // id that is not in the map, so count() is asked first.
    word(o.status != 0, std::string("status=") + (statusNames.count(o.status) ? statusNames.at(o.status) : "?"));
    word(o.storing == Outcome::Storing::Storing, "storing");
    word(o.storing == Outcome::Storing::Skipping, "skipping");
    word(o.endRecording, "endRecording");
    word(o.leaveRecordingList, "leaveList");
    word(o.quitQuestion.has_value(), "quit=" + OnOff(o.quitQuestion.value_or(false)));
    word(o.row == Outcome::Row::Plain, "row");
    word(o.row == Outcome::Row::Full, "row=full");
    word(o.statusColumn, "statusColumn");
    word(o.nowPlaying, "nowPlaying");
    word(o.dropPlaying, "dropPlaying");
    word(o.releaseDriver, "release");
    word(o.destroy, "destroy");
    std::string text = out.str();
    // An outcome without any words gives an empty string, and pop_back on an empty string is
    // undefined.
    if (!text.empty())
        text.pop_back();
    return text;
}

TEST(RadioEventModelTest, EveryEventAndStationStateHasItsOutcome)
{
    // The words of an outcome are compared as one string, so an extra consequence fails a row just
    // as a missing one does, and they must stand in the order in which Describe writes them.
    const struct
    {
        // Rows for the same code differ in one or two flags to show what those decide.
        // RADIO_EVENT_CONNECTED with "playing check" gives checkConnected, and adding "scan" takes
        // it away. RADIO_EVENT_STOPPED with "playing shown" ends in "release destroy", but with
        // "reconnects" added the destroy is gone.
        DWORD code;
        const char* record;
        // In these rows nowPlaying comes only with "shown", and statusColumn only with
        // "recording".
        const char* state;
        const char* outcome;
    } cases[] = {
        // clang-format off
        {RADIO_EVENT_META_INFO, "", "playing shown", "details title=record row nowPlaying"},
        {RADIO_EVENT_META_INFO, "titled", "playing shown named", "details title=record tempCopies=on offer=on row nowPlaying"},
        {RADIO_EVENT_META_INFO, "titled", "playing recording shown named", "details title=record offer=off row statusColumn nowPlaying"},
        {RADIO_EVENT_META_INFO, "titled", "playing shown scan", "details title=record offer=off row=full nowPlaying"},
        {RADIO_EVENT_CONNECTED, "", "playing shown", "connect status=Connected row nowPlaying"},
        {RADIO_EVENT_CONNECTED, "", "playing scan check", "connect status=Connected row=full"},
        {RADIO_EVENT_CONNECTED, "", "playing check", "connect checkConnected status=Connected row=full"},
        {RADIO_EVENT_DISCONNECTED, "", "playing shown reconnects", "reconnect disconnected status=Disconnected nowPlaying"},
        {RADIO_EVENT_DISCONNECTED, "", "recording reconnects", "reconnect disconnected status=Disconnected row statusColumn"},
        {RADIO_EVENT_DISCONNECTED, "", "playing shown", "disconnected status=Disconnected nowPlaying"},
        {RADIO_EVENT_DISCONNECTED, "", "reconnects", "disconnected status=Disconnected"},
        {RADIO_EVENT_DISCONNECTED, "", "playing recording shown reconnects", "reconnect disconnected status=Disconnected row statusColumn nowPlaying"},
        {RADIO_EVENT_STOPPED, "", "playing shown reconnects", "titleRec=off offer=off host=idle endPlaying leaveList quit=off row release"},
        {RADIO_EVENT_STOPPED, "", "playing shown starting check", "titleRec=off offer=off host=idle endPlaying notAvailable checkStopped leaveList quit=off row release destroy"},
        {RADIO_EVENT_STOPPED, "", "recording others reconnects", "status=Stopped endRecording leaveList row release"},
        {RADIO_EVENT_STOPPED, "", "playing shown", "titleRec=off offer=off host=idle endPlaying leaveList quit=off row release destroy"},
        {RADIO_EVENT_STOPPED, "", "", "leaveList quit=off row release destroy"},
        {RADIO_EVENT_TITLE_CHANGED, "titled", "playing shown named", "title=record history tempCopies=on offer=on host=playing nowPlaying"},
        {RADIO_EVENT_TITLE_CHANGED, "titled", "playing shown", "title=record history offer=off host=idle nowPlaying"},
        {RADIO_EVENT_TITLE_CHANGED, "", "playing shown named", "title=record nowPlaying"},
        {RADIO_EVENT_TITLE_CLEARED, "", "playing shown", "title=clear nowPlaying"},
        {RADIO_EVENT_STORING_FILE, "storing", "recording", "storing quit=on row statusColumn"},
        {RADIO_EVENT_STORING_FILE, "", "playing recording shown", "offer=off quit=on row statusColumn nowPlaying"},
        {RADIO_EVENT_STORING_FILE, "", "playing shown", "offer=on quit=on nowPlaying"},
        {RADIO_EVENT_RECORDING_STOPPED, "titleRecording", "playing recording shown known hostRecording", "tempCopies=on titleRec=on offer=on host=playing status=Stopped leaveList quit=off row statusColumn nowPlaying"},
        {RADIO_EVENT_RECORDING_STOPPED, "", "recording others known", "tempCopies=off offer=off host=idle status=Stopped leaveList row statusColumn"},
        {RADIO_EVENT_TITLE_STORED, "", "recording", "storing row statusColumn"},
        {RADIO_EVENT_TITLE_SKIPPED, "", "recording", "skipping row statusColumn"},
        {RADIO_EVENT_TITLE_STORED, "", "playing shown", "nowPlaying"},
        {RADIO_EVENT_VALUES, "failed", "playing shown titleRecording", "titleRec=off host=playing nowPlaying"},
        {RADIO_EVENT_VALUES, "", "playing shown titleRecording", "nowPlaying"},
        {RADIO_EVENT_INITIALIZING, "", "playing shown", "status=Initializing nowPlaying"},
        {RADIO_ERROR_CONNECTION_BROKEN, "", "playing shown", "offer=off host=idle status=Broken nowPlaying dropPlaying release"},
        {RADIO_ERROR_DISCONNECTED, "", "recording", "status=Disconnected row statusColumn dropPlaying release"},
        {RADIO_ERROR_DISCONNECTED, "", "", "dropPlaying release"},
        {RADIO_ERROR_STATION_NOT_AVAILABLE, "", "playing shown reconnects", "reconnect disconnected status=Disconnected dropPlaying release"},
        {RADIO_ERROR_STATION_NOT_AVAILABLE, "", "playing shown", "status=NotAvailable nowPlaying dropPlaying release"},
        {RADIO_ERROR_STATION_NOT_AVAILABLE_2, "", "playing shown", "status=NotAvailable nowPlaying dropPlaying release"},
        {RADIO_ERROR_STATION_NOT_AVAILABLE, "", "reconnects", "status=NotAvailable dropPlaying release"},
        {RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE_2, "", "recording", "status=NotAvailable row statusColumn dropPlaying release"},
        {RADIO_ERROR_CONNECTION_TIMEOUT, "", "playing shown", "status=Timeout nowPlaying dropPlaying release"},
        {RADIO_ERROR_BANDWIDTH_EXCEEDED, "", "", "status=Bandwidth dropPlaying release"},
        {RADIO_ERROR_UNSUPPORTED_FORMAT, "", "", "status=Unsupported dropPlaying release"},
        {RADIO_ERROR_SERVER_FULL, "", "playing shown", "status=Full nowPlaying dropPlaying release"},
        {RADIO_ERROR_STREAM_CORRUPT, "", "playing shown", "titleRec=off host=playing nowPlaying dropPlaying release"},
        // clang-format on
    };
    for (const auto& c : cases) {
        // All rows share one assertion, so the trace is what tells which row failed; the code
        // appears as its number.
        SCOPED_TRACE(testing::Message() << c.code << " [" << c.record << "] [" << c.state << "]");
        // The record is a temporary that lives until the end of the whole statement, so the
        // reference stays valid while the outcome is decided and described. EXPECT lets the
        // remaining rows run after a failure.
        EXPECT_EQ(c.outcome, Describe(DecideRadioEvent(*Record(c.code, c.record), State(c.state))));
    }
}

}  // namespace
