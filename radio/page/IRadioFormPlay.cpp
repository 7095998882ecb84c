/*
 * Runs playback, recording, scanning and reconnecting for the radio page. Two fixed timers drive
 * the periodic work: the recording tick ends timed recordings, refreshes the quick-record
 * countdown and checks the schedule, while the scan tick moves on to the next station. Station
 * events arrive as posted messages with a raw StationInfo pointer in lParam, and dropped
 * connections wait in m_Reconnects, each with its own timer. A station therefore has to go through
 * DestroyStation, which clears messages, timers and lists before the info is destroyed.
 */
#include "IRadioForm.h"

#include "RadioPageHost.h"
#include "RadioPageTimers.h"

#include <ContentInfo.h>
#include <DSLibHttpRadio2.h>
#include <GrabberEvent.h>
#include <KORFileTool.h>
#include <KorAppHelpers.h>
#include <KorMessagePump.h>
#include <KorTrace.h>
#include <RadioResource.h>
#include <StationInfo.h>
#include <StationList.h>

#include <algorithm>

namespace {

const DWORD kRadioTrace = 32;

}  // namespace

void CIRadioForm::StopPlayback()
{
    // Cleared before the station is stopped, so that a stop reported from here on finds the flag
    // at 0 in OnlineCheckStopped and asks for no further step.
    m_bOnlineCheck = 0;
    if (m_bScan) {
        KillTimer(kScanTimer);
        m_bScan = 0;
    }
    if (!GetSafeHwnd())
        return;
    if (StationInfo* playing = GetPlayingStation())
        playing->StopPlaying();
    SetNowPlaying(" ", "");
    SetInfoText(" ");
    SetPlayingStation(nullptr);
    m_RecordTitleButton.EnableWindow(FALSE);
    SetRecordingState(FALSE);
    SetHostRadioState(RADIO_IDLE);
}

void CIRadioForm::ToggleTitleRecording()
{
    StationInfo* playing = GetPlayingStation();
    CDSLibHttpRadio2* driver = playing ? playing->GetDriver() : nullptr;
    DSLibHttpRadioStatus status = {};
    // The driver has to be connected at this very moment; a press after the connection has dropped
    // changes neither the button state nor the recording.
    if (!driver || FAILED(driver->GetStatus(&status)) || !status.Connected || !m_bTitleRecordingAvailable)
        return;
    if (m_bTitleRecording) {
        SetRecordingState(FALSE);
        driver->StartRecording(CDSLibHttpRadio2::kEveryTitle);
    } else {
        SetRecordingState(TRUE);
        driver->StartRecording(CDSLibHttpRadio2::kPlayingTitleOnly);
    }
}

void CIRadioForm::PlaySelectedStation()
{
    CSingleLock lock(&m_csPage, TRUE);
    if (GetSafeHwnd())
        UpdateData(TRUE);
    m_strMusicFolder.Trim(" ");
    // The fallback folder is also written to the edit control, or the next UpdateData(TRUE) would
    // read the blank text back.
    if (m_strMusicFolder.IsEmpty()) {
        char path[MAX_PATH] = {};
        CKORFileTool::GetSpecialFolderPath(CSIDL_MYMUSIC, path);
        m_strMusicFolder = path;
        if (m_FolderEdit.GetSafeHwnd())
            m_FolderEdit.SetWindowText(m_strMusicFolder);
    }
    StationInfo* station = m_ListCtrl.GetInfo(-1, TRUE);
    StationInfo* playing = GetPlayingStation();
    if (!station || station == playing)
        return;
    // Drops the history after the playing station before a new one is chosen. With A, B, C and B
    // playing after a step back, picking D removes C and leaves A, B. With nothing playing, only
    // the oldest entry stays.
    while (m_History.size() >= 2 && (!playing || m_History.back() != &playing->GetEntry()))
        m_History.pop_back();
    SetTitleRecordingAvailable(false);
    SetHostRadioState(RADIO_IDLE);
    station->Play(*this);
}

void CIRadioForm::OnRecord()
{
    StationInfo* station = m_ListCtrl.GetInfo(-1, FALSE);
    if (station && station->IsRecording())
        StopRecordingSelected();
    else
        RecordSelectedStation();
}

void CIRadioForm::RecordSelectedStation()
{
    if (GetSafeHwnd())
        UpdateData(TRUE);
    StationInfo* station = m_ListCtrl.GetInfo(-1, TRUE);
    if (!station)
        return;
    const bool quick = m_Schedule.m_nMode == CScheduleData::ModeQuickRecord;
    // A quick recording gets its length in seconds, 1800 for half an hour. Otherwise -1 is passed,
    // and StopManualRecordings later picks out the recordings whose remaining time is negative.
    const LONG seconds = quick ? static_cast<LONG>(m_Schedule.m_QuickRecordDuration.GetTotalSeconds()) : -1;
    // Only S_OK itself starts the countdown; another success code such as S_FALSE does not.
    if (station->StartRecording(*this, seconds) == S_OK && quick) {
        m_Schedule.m_QuickRecordStart = m_ScheduleClock();
        m_Schedule.m_bQuickRecordRunning = 1;
        ShowSchedule();
    }
}

void CIRadioForm::ShowSchedule()
{
    m_SchedulerLabel.SetText(m_Schedule.GetDescription(m_ScheduleClock()), TRUE);
}

void CIRadioForm::UpdateQuickRecordCountdown()
{
    if (!m_Schedule.m_bQuickRecordRunning)
        return;
    // The count-down ends with the recording's timed end or with the last recording.
    const COleDateTime end = m_Schedule.m_QuickRecordStart + m_Schedule.m_QuickRecordDuration;
    // OnRecordingTick removes ended recordings before it calls this, so an emptied list ends the
    // countdown in the same tick.
    if (m_ScheduleClock() >= end || m_RecordingList.empty())
        m_Schedule.m_bQuickRecordRunning = 0;
    ShowSchedule();
}

void CIRadioForm::StopRecordingSelected()
{
    if (m_RecordingList.empty())
        return;
    // The message box below dispatches timer messages, so without this pause OnRecordingTick could
    // change the recording list while the selected rows are being walked.
    KillTimer(kRecordingTimer);
    KorPumpMessages(nullptr, static_cast<DWORD>(-1));
    bool asked = false;
    for (int row = m_ListCtrl.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_ListCtrl.GetNextItem(row, LVNI_SELECTED)) {
        StationInfo* station = m_ListCtrl.GetInfo(row, FALSE);
        if (!station || !station->IsRecording())
            continue;
        // One question covers the whole selection. Answering No leaves the loop rather than the
        // method, so that the timer is started again below.
        if (!asked) {
            asked = true;
            if (AfxMessageBox(LoadModuleString(IDS_RADIO_CANCEL_RECORDING), MB_YESNO | MB_ICONINFORMATION,
                              IDS_RADIO_CANCEL_RECORDING) == IDNO)
                break;
        }
        // Remembers which slot the user ended. Without it CheckSchedule would find the slot still
        // open on the next tick and start the recording again.
        if (&station->GetEntry() == m_pScheduledStation)
            m_StoppedScheduleStart = m_Schedule.m_StartDateTime;
        station->StopRecording();
    }
    SetTimer(kRecordingTimer, 1000, nullptr);
}

void CIRadioForm::StopManualRecordings()
{
    KillTimer(kRecordingTimer);
    // Collected first, because RemoveFromRecordingList erases from the very list that is being
    // searched.
    std::vector<StationInfo*> manual;
    for (StationInfo* station : m_RecordingList)
        if (station && station->GetRemainingSeconds() < 0)
            manual.push_back(station);
    for (StationInfo* station : manual) {
        station->StopRecording();
        RemoveFromRecordingList(station);
    }
    if (m_RecordingList.empty())
        SetQuitQuestion(false);
    SetTimer(kRecordingTimer, 1000, nullptr);
}

// Starts or ends the scheduled recording, once per recording tick. For a slot from 20:00 to 21:00,
// a tick at 20:10 starts it if it is not running; if the user stops it at 20:15,
// m_StoppedScheduleStart equals 20:00 and later ticks leave it stopped. A slot with another start
// time records again.
void CIRadioForm::CheckSchedule()
{
    if (m_Schedule.m_nMode != CScheduleData::ModeScheduler || !m_pScheduledStation)
        return;
    const COleDateTime now = m_ScheduleClock();
    StationInfo* station = m_pScheduledStation->GetInfo();
    const bool recording = station && station->IsRecording();
    const bool inSlot = now >= m_Schedule.m_StartDateTime && now < m_Schedule.m_EndDateTime;
    const bool stoppedByUser = m_StoppedScheduleStart == m_Schedule.m_StartDateTime;
    if (!recording && inSlot && !stoppedByUser) {
        station = m_pScheduledStation->CreateInfo();
        const COleDateTimeSpan length = m_Schedule.m_EndDateTime - m_Schedule.m_StartDateTime;
        station->StartRecording(*this, static_cast<LONG>(length.GetTotalSeconds()));
    } else if (recording && now > m_Schedule.m_EndDateTime) {
        station->StopRecording();
    }
}

void CIRadioForm::ScanNext()
{
    // The selection marks how far the scan has come: with row 4 selected, row 5 is selected and
    // played next.
    const int row = std::max(m_ListCtrl.GetNextItem(-1, LVNI_SELECTED), 0) + 1;
    if (row < m_ListCtrl.GetItemCount()) {
        m_ListCtrl.SelectEntry(m_ListCtrl.GetEntry(row));
        OnPlay();
        return;
    }
    // Reached once no row is left: the list is saved and the scan state reset, so that a new scan
    // counts its ticks from 0.
    if (GetStationList())
        GetStationList()->Save();
    KillTimer(kScanTimer);
    m_nScanTicks = 0;
    m_bScan = 0;
}

// Removes whatever could still reach the station through its raw pointer: queued messages up to
// the reconnect requests, and reconnect timers already running. It has to run before the info is
// destroyed.
void CIRadioForm::CleanupStationMessages(StationInfo* station)
{
    if (!station || !GetSafeHwnd())
        return;
    RemoveStationMessages(*station, WM_RADIO_RECONNECT_RECORDING);
    m_Reconnects.erase(std::remove_if(m_Reconnects.begin(), m_Reconnects.end(),
                                      [&](const PendingReconnect& pending) {
                                          if (pending.station != station)
                                              return false;
                                          KillTimer(pending.timer);
                                          return true;
                                      }),
                       m_Reconnects.end());
}

// Takes all messages in the id range off the queue and posts the other stations' ones again
// afterwards. Posting them back inside the loop would let PeekMessage find them again and never
// finish.
void CIRadioForm::RemoveStationMessages(StationInfo& station, UINT lastMessage)
{
    // Only this station's messages go; the others' stay queued in order.
    std::vector<MSG> kept;
    MSG message;
    while (PeekMessageA(&message, GetSafeHwnd(), WM_RADIO_STATION_INFO, lastMessage, PM_REMOVE)) {
        if (reinterpret_cast<StationInfo*>(message.lParam) != &station) {
            kept.push_back(message);
            continue;
        }
        KorTrace(kRadioTrace, "Cleanup MessageLoop for '%p' (msg=%d,%ld)\n", &station, message.message,
                 static_cast<long>(message.lParam));
        // These two messages carry a content record in wParam. Their handler will not run now, so
        // the record is taken here instead.
        if (message.message == WM_RADIO_STATION_INFO || message.message == WM_RADIO_GRABBER_EVENT)
            TakePostedContentInfo(message.wParam);
    }
    for (const MSG& other : kept) {
        // When posting back fails, the record has no receiver left and is taken here too.
        if (!PostMessage(other.message, other.wParam, other.lParam) &&
            (other.message == WM_RADIO_STATION_INFO || other.message == WM_RADIO_GRABBER_EVENT))
            TakePostedContentInfo(other.wParam);
    }
}

// The order matters: messages, timers, the playing station and the recording list all refer to the
// info by pointer, so they let go of it before DestroyInfo.
void CIRadioForm::DestroyStation(StationInfo* station)
{
    if (!station)
        return;
    CleanupStationMessages(station);
    if (GetPlayingStation() == station)
        SetPlayingStation(nullptr);
    RemoveFromRecordingList(station);
    station->GetEntry().DestroyInfo();
}

void CIRadioForm::RemoveFromRecordingList(StationInfo* station)
{
    m_RecordingList.erase(std::remove(m_RecordingList.begin(), m_RecordingList.end(), station), m_RecordingList.end());
}

void CIRadioForm::SetTitleRecordingAvailable(bool available)
{
    m_RecordTitleButton.EnableWindow(available);
    m_bTitleRecordingAvailable = available ? 1 : 0;
}

void CIRadioForm::SetQuitQuestion(bool recording)
{
    if (IRadioPageHost* host = RadioGetPageHost())
        host->SetQuitQuestion(recording ? LoadModuleString(IDS_RADIO_QUIT_WHILE_RECORDING) : CString());
}

void CIRadioForm::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kRecordingTimer:
        OnRecordingTick();
        return;
    case kScanTimer:
        OnScanTick();
        return;
    default:
        break;
    }
    // Reconnect timers have ids of their own, which must differ from the two fixed ids, since the
    // switch above would take those first.
    if (std::any_of(m_Reconnects.begin(), m_Reconnects.end(),
                    [&](const PendingReconnect& pending) { return pending.timer == nIDEvent; })) {
        OnReconnectTimer(nIDEvent);
        return;
    }
    CWharfFormView::OnTimer(nIDEvent);
}

void CIRadioForm::OnRecordingTick()
{
    const size_t count = m_RecordingList.size();
    std::vector<StationInfo*> ended;
    // Ended stations are only noted here and removed in the second loop, as erasing during this
    // walk would shift the next station into the current index and skip it. The walk is bounded by
    // both the starting count and the current size.
    for (size_t i = 0; i < count && i < m_RecordingList.size(); ++i) {
        StationInfo* station = m_RecordingList[i];
        if (station && station->GetRemainingSeconds() == 0)
            ended.push_back(station);
    }
    for (StationInfo* station : ended) {
        station->StopRecording();
        m_ListCtrl.UpdateRowOf(station, FALSE);
        RemoveFromRecordingList(station);
    }
    if (m_RecordingList.empty())
        SetQuitQuestion(false);
    UpdateQuickRecordCountdown();
    CheckSchedule();
}

void CIRadioForm::OnScanTick()
{
    // The counter is tested before it is raised, so the list is saved on ticks 0, 10, 20 and so
    // on, which limits what an interrupted scan can lose.
    if (m_nScanTicks++ % 10 == 0 && GetStationList())
        GetStationList()->Save();
    ScanNext();
}

LRESULT CIRadioForm::OnStationInfo(WPARAM wParam, LPARAM lParam)
{
    // Taken before the station is tested, so that the record is claimed even when the message
    // names no station.
    const ContentInfoCopy record = TakePostedContentInfo(wParam);
    auto* station = reinterpret_cast<StationInfo*>(lParam);
    if (record && station) {
        station->TakeStationInfo(*record);
        m_ListCtrl.UpdateRowOf(station, TRUE);
    }
    return 0;
}

LRESULT CIRadioForm::OnGrabberEvent(WPARAM wParam, LPARAM lParam)
{
    const ContentInfoCopy record = TakePostedContentInfo(wParam);
    auto* station = reinterpret_cast<StationInfo*>(lParam);
    if (record && station)
        OnHttpRadioEvent(*record, station);
    return 0;
}

// A station that plays and records at once gets two messages, and so two timers; each activity
// resumes separately.
void CIRadioForm::PostReconnects(StationInfo& station)
{
    if (station.IsPlaying())
        PostMessage(WM_RADIO_RECONNECT_PLAYING, 0, reinterpret_cast<LPARAM>(&station));
    if (station.IsRecording())
        PostMessage(WM_RADIO_RECONNECT_RECORDING, 0, reinterpret_cast<LPARAM>(&station));
}

// The message range ends at the grabber event here, while CleanupStationMessages goes on to the
// reconnect requests.
void CIRadioForm::ReleaseDroppedDriver(StationInfo& station)
{
    station.ReleaseDriver();
    // What the released driver queued (its stop among it) must not end what the reconnect resumes.
    RemoveStationMessages(station, WM_RADIO_GRABBER_EVENT);
}

LRESULT CIRadioForm::OnReconnectPlaying(WPARAM, LPARAM lParam)
{
    if (lParam)
        StartReconnectTimer(reinterpret_cast<StationInfo*>(lParam), true);
    return 0;
}

LRESULT CIRadioForm::OnReconnectRecording(WPARAM, LPARAM lParam)
{
    if (lParam)
        StartReconnectTimer(reinterpret_cast<StationInfo*>(lParam), false);
    return 0;
}

// Each request gets a fresh timer id, so several stations can wait at the same time;
// OnReconnectTimer finds the station again by that id.
void CIRadioForm::StartReconnectTimer(StationInfo* station, bool playing)
{
    const UINT_PTR timer = m_nNextReconnectTimer++;
    m_Reconnects.push_back({timer, station, playing});
    SetTimer(timer, m_nReconnectDelayMs, nullptr);
}

void CIRadioForm::OnReconnectTimer(UINT_PTR nIDEvent)
{
    // A window timer repeats until it is killed, but a reconnect is tried once per request.
    KillTimer(nIDEvent);
    const auto found = std::find_if(m_Reconnects.begin(), m_Reconnects.end(),
                                    [&](const PendingReconnect& pending) { return pending.timer == nIDEvent; });
    if (found == m_Reconnects.end())
        return;
    // Copied before the erase, which invalidates the iterator. The entry is gone before the
    // station starts, so a new request made meanwhile stands by itself.
    const PendingReconnect pending = *found;
    m_Reconnects.erase(found);
    CSingleLock lock(&m_csPage, TRUE);
    if (pending.playing)
        pending.station->Play(*this);
    else
        pending.station->ResumeRecording(*this);
}

// Finds the history entry that lies step places from the playing one, or null past either end.
// With three entries and the last one playing, step 1 gives index 3 and so null, while step -1
// gives the entry at index 1.
StationEntry* CIRadioForm::HistoryNeighbour(int step)
{
    StationInfo* playing = GetPlayingStation();
    if (m_History.size() < 2 || !playing)
        return nullptr;
    const auto found = std::find(m_History.begin(), m_History.end(), &playing->GetEntry());
    if (found == m_History.end())
        return nullptr;
    const auto index = (found - m_History.begin()) + step;
    return index >= 0 && index < static_cast<int>(m_History.size()) ? m_History[index] : nullptr;
}

void CIRadioForm::OnPreviousStation()
{
    CSingleLock lock(&m_csPage, TRUE);
    if (StationEntry* previous = HistoryNeighbour(-1)) {
        m_ListCtrl.SelectEntry(previous);
        previous->CreateInfo()->Play(*this);
    }
}

void CIRadioForm::OnNextStation()
{
    CSingleLock lock(&m_csPage, TRUE);
    StationEntry* next = HistoryNeighbour(1);
    // A station that the favourites view hides is not played.
    if (next && SUCCEEDED(m_ListCtrl.SelectEntry(next)))
        next->CreateInfo()->Play(*this);
}
