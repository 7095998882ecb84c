/*
 * Carries out what a station's stream event means for the page, the station and its list entry.
 * OnHttpRadioEvent lets StateOf collect the current facts, passes them with the record to
 * DecideRadioEvent, and ApplyEventOutcome performs the outcome that comes back. Because the facts
 * are collected before anything changes, the decision rests on the state from before the event.
 * The steps share the page's title and stream texts, the recording list and the playing station,
 * and their order counts: texts are taken first, shown late, and the station goes last.
 */
#include "IRadioForm.h"

#include "RadioPageHost.h"
#include "RadioPageText.h"

#include <ContentInfo.h>
#include <DSLibHttpRadio2.h>
#include <KorAppHelpers.h>
#include <KorTrace.h>
#include <RadioProfileKeys.h>
#include <RadioResource.h>
#include <StationInfo.h>
#include <StationList.h>

#include <algorithm>

namespace {

const DWORD kRadioTrace = 32;

// Falls back to 10 both when the profile holds no value and when there is no application object.
LONG ReconnectCount()
{
    CWinApp* app = AfxGetApp();
    return app ? static_cast<LONG>(app->GetProfileInt(kKorSettingsSection, kRadioReconnectCountKey, 10)) : 10;
}

RadioState HostRadioState()
{
    IRadioPageHost* host = RadioGetPageHost();
    return host ? static_cast<RadioState>(host->GetRadioState()) : RADIO_IDLE;
}

}  // namespace

void CIRadioForm::OnHttpRadioEvent(const ContentInfo& record, StationInfo* station)
{
    // Printed less 1224, so a connect (1228) appears as 4 and a stop (1230) as 6.
    KorTrace(kRadioTrace, " CallbackCode = '%d', StationInfo = '%p', ContentInfo = '%p'\n",
             static_cast<int>(record.CallbackCode) - 1224, station, &record);
    // Up to here the pointer is only printed; everything below dereferences it.
    if (!station)
        return;
    if (record.CallbackCode == RADIO_EVENT_META_INFO)
        KorTrace(kRadioTrace, " MetaInfo from '%s' : '%s'\n", (LPCSTR)station->GetUrl(), (LPCSTR)record.GetMetaText());
    else if (record.CallbackCode == RADIO_ERROR_SERVER_FULL && m_bScan)
        KorTrace(kRadioTrace, ";%s; WM_DSLIB_ERROR_ICY_HEADER_SERVER_FULL\n", (LPCSTR)station->GetUrl());
    if (IsRadioErrorCode(record.CallbackCode))
        KorTrace(kRadioTrace, " StationInfo = '%p'; Runnng Station = '%p'\n", station, GetPlayingStation());
    ApplyEventOutcome(DecideRadioEvent(record, StateOf(record, *station)), record, *station);
}

// Compares with the localized text, so a title that was cleared counts as known unless that text
// is itself empty.
bool CIRadioForm::IsCurrentTitleKnown() const
{
    return m_strCurrentTitle != LoadModuleString(IDS_RADIO_UNKNOWN);
}

RadioStationState CIRadioForm::StateOf(const ContentInfo& record, StationInfo& station)
{
    RadioStationState state;
    state.playing = station.IsPlaying();
    state.recording = station.IsRecording();
    state.shown = GetPlayingStation() == &station;
    state.reconnectsLeft = station.ReconnectsLeft() > 0;
    state.titleKnown = IsCurrentTitleKnown();
    state.recordTitleKnown = RadioTitleText(record) != LoadModuleString(IDS_RADIO_UNKNOWN);
    state.titleRecording = m_bTitleRecording != 0;
    state.scan = m_bScan != 0;
    state.onlineCheck = m_bOnlineCheck != 0;
    // Recognised by the status text alone, so whoever sets this status must load it from the same
    // resource string.
    state.starting = station.GetStatusText() == LoadModuleString(IDS_RADIO_INITIALIZING);
    // The station itself is left out: with A and B in the list, an event of A gives true because
    // of B; with A alone it gives false.
    state.othersRecording = std::any_of(m_RecordingList.begin(), m_RecordingList.end(),
                                        [&](const StationInfo* other) { return other != &station; });
    state.hostState = HostRadioState();
    return state;
}

void CIRadioForm::ApplyEventOutcome(const RadioEventOutcome& outcome, const ContentInfo& record, StationInfo& station)
{
    using Outcome = RadioEventOutcome;
    if (outcome.takeConnect)
        TakeConnect(record, station);
    if (outcome.takeStreamDetails)
        TakeStreamDetails(record, station);
    if (outcome.title == Outcome::Title::FromRecord)
        m_strCurrentTitle = RadioTitleText(record);
    else if (outcome.title == Outcome::Title::Clear)
        m_strCurrentTitle.Empty();
    if (outcome.addToHistory && std::find(m_History.begin(), m_History.end(), &station.GetEntry()) == m_History.end())
        m_History.push_back(&station.GetEntry());
    // TakeReconnect is called only when the outcome asks for a reconnect, so other events don't
    // reach it.
    if (outcome.reconnect && station.TakeReconnect()) {
        // Must precede the posting: releasing also discards the station's queued events.
        ReleaseDroppedDriver(station);
        PostReconnects(station);
    }
    if (outcome.disconnected)
        station.SetConnected(false);
    // The reconnect step above may have released the driver, hence the test. The outcome value has
    // three cases: unset changes nothing, false switches off, true switches on.
    if (outcome.saveTempCopies && station.GetDriver())
        station.GetDriver()->SetSaveTempCopies(*outcome.saveTempCopies ? 1 : 0);
    if (outcome.titleRecording)
        ShowTitleRecording(*outcome.titleRecording);
    if (outcome.titleRecordingAvailable)
        SetTitleRecordingAvailable(*outcome.titleRecordingAvailable);
    if (outcome.hostState)
        SetHostRadioState(*outcome.hostState);
    if (outcome.endPlaying) {
        SetPlayingStation(nullptr);
        station.StopPlaying();
    }
    if (outcome.showNotAvailable)
        ShowStationNotAvailable();
    if (outcome.onlineCheckConnected)
        OnlineCheckConnected(&station);
    if (outcome.onlineCheckStopped)
        OnlineCheckStopped(&station);
    if (outcome.status)
        station.SetStatusText(LoadModuleString(outcome.status));
    // Comes after the plain status, so the storing text wins when both are given.
    if (outcome.storing != Outcome::Storing::None)
        station.SetStatusText(RadioStoringText(record, outcome.storing == Outcome::Storing::Skipping));
    if (outcome.endRecording)
        station.StopRecording();
    if (outcome.leaveRecordingList)
        RemoveFromRecordingList(&station);
    if (outcome.quitQuestion)
        SetQuitQuestion(*outcome.quitQuestion);
    if (outcome.row != Outcome::Row::None)
        m_ListCtrl.UpdateRowOf(&station, outcome.row == Outcome::Row::Full);
    if (outcome.statusColumn)
        m_ListCtrl.UpdateStatusOf(&station);
    // Relies on the connected flag and status set above: after a drop the title is blank and the
    // info line shows the new status instead of the old stream details.
    if (outcome.nowPlaying) {
        const bool connected = station.IsConnected();
        SetNowPlaying(station.GetTitle(), connected ? m_strCurrentTitle : CString());
        SetInfoText(connected ? m_strStreamInfo : station.GetStatusText());
    }
    // Tested again because another station may be playing, or the steps above may already have
    // cleared this one.
    if (outcome.dropPlaying && GetPlayingStation() == &station)
        SetPlayingStation(nullptr);
    if (outcome.releaseDriver)
        station.ReleaseDriver();
    // Has to stay last, since the steps above still use the station.
    if (outcome.destroy)
        DestroyStation(&station);
}

void CIRadioForm::TakeConnect(const ContentInfo& record, StationInfo& station)
{
    station.SetConnected(true);
    // Each connect restores the full count, so a later drop doesn't start with what earlier drops
    // left over.
    station.RefillReconnects(ReconnectCount());
    const CString name = record.GetStationName();
    // The stream's name only fills an empty title; a title already there is kept, and the save
    // path with it.
    if (!name.IsEmpty() && station.GetTitle().IsEmpty()) {
        station.GetEntry().m_strTitle = name;
        station.UpdateSavePath(name);
    }
    TakeStreamDetails(record, station);
    m_strStreamInfo = RadioStreamInfoText(record);
}

// An empty text or a zero bitrate leaves the earlier value alone, so an event with few details
// erases nothing. Station and entry are always written together.
void CIRadioForm::TakeStreamDetails(const ContentInfo& record, StationInfo& station)
{
    StationEntry& entry = station.GetEntry();
    const CString genre = record.GetGenre();
    if (!genre.IsEmpty()) {
        station.SetGenre(genre);
        entry.m_strGenre = genre;
    }
    const CString type = record.GetContentType();
    if (!type.IsEmpty()) {
        station.SetType(type);
        // Read back from the station, so the entry holds the type as SetType left it.
        entry.m_strType = station.GetType();
    }
    if (record.Bitrate != 0) {
        CString bitrate;
        bitrate.Format("%d", static_cast<int>(record.Bitrate));
        entry.m_strBitrate = bitrate;
        station.SetBitrate(bitrate);
    }
}
