// The station's stream driver: set-up in the order the filter expects,
// playing, recording and stopping.
#include <afxwin.h>

#include "KorTrace.h"

#include "StationInfo.h"

#include "DSLibHttpRadio2.h"
#include "GrabberEvent.h"
#include "RadioBandwidth.h"
#include "RadioProfileKeys.h"
#include "RadioResource.h"
#include "StationEntry.h"
#include "StationPage.h"

#include "KorAppHelpers.h"

namespace {

const DWORD kRadioTrace = 32;
// The title pattern of a station that sets none.
const char kDefaultTitleFormat[] = "%1 - %2";
// The application title in the string table.
const UINT kAppTitleId = 57344;

// Raises the trace's nesting while a set-up runs.
class TraceNesting
{
public:
    // Tied to the object's life, so the nesting falls back on every return path of the set-up.
    TraceNesting() { ++KorTraceIndent; }
    ~TraceNesting() { --KorTraceIndent; }
    TraceNesting(const TraceNesting&) = delete;
    TraceNesting& operator=(const TraceNesting&) = delete;
};

// Passes the result through so that calls can be wrapped. The text serves as the trace's format
// itself and must not contain percent signs.
HRESULT TraceFailure(HRESULT hr, LPCSTR text)
{
    if (FAILED(hr))
        KorTrace(kRadioTrace, text);
    return hr;
}

CString AppName()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName ? CString(app->m_pszAppName) : CString();
}

// The stream servers that serve a station's ".mp3" address without its ending.
const char* const kServersWithoutMp3Ending[] = {"streams.pellworth-media", "192.0.2.80"};

// Compares an upper-case copy of the last four characters, so ".Mp3" is dropped too. The server's
// text may stand anywhere in the address, and the address of any other server stays as it is.
void DropServerMp3Ending(CString& url)
{
    if (url.GetLength() < 4 || url.Right(4).MakeUpper() != ".MP3")
        return;
    for (const char* server : kServersWithoutMp3Ending) {
        if (url.Find(server) >= 0) {
            url = url.Left(url.GetLength() - 4);
            return;
        }
    }
}

}  // namespace

// Starts no playback itself: Play and StartRecording call the driver once it is set up. After a
// failure no driver is left behind, so the other methods can take a non-null driver as one whose
// set-up went through.
HRESULT StationInfo::StartPlaying(StationPage* page)
{
    KorTrace(kRadioTrace, "StartPlaying('%s'/'%s')\n", (LPCSTR)m_strTitle, (LPCSTR)m_strUrl);
    if (m_pDriver)
        return S_OK;
    TraceNesting nesting;
    // The constructor reports through this variable; starting with a failure means that a result
    // it never wrote is not taken for success.
    HRESULT hr = E_FAIL;
    m_pDriver = std::make_unique<CDSLibHttpRadio2>(&hr);
    if (FAILED(hr)) {
        KorTrace(kRadioTrace, "new CDSLibHttpRadio2 failed!!!\n");
        m_pDriver.reset();
        return hr;
    }
    hr = SetUpDriver(page);
    if (FAILED(hr)) {
        // The next play starts with a fresh driver.
        m_pDriver->SetCallback(nullptr, nullptr);
        m_pDriver.reset();
    }
    return hr;
}

// Needs an existing driver. The first failing step ends the set-up, and StartPlaying then discards
// the driver, so no half-configured one remains.
HRESULT StationInfo::SetUpDriver(StationPage* page)
{
    CDSLibHttpRadio2& driver = *m_pDriver;
    HRESULT hr = TraceFailure(driver.SetCallback(&PostGrabberEvent, this), "SetCallback failed!!!\n");
    if (FAILED(hr))
        return hr;
    // Compares with S_OK instead of using FAILED, so that S_FALSE counts as a wrong version as
    // well.
    if (driver.CheckFilterVersion() != S_OK) {
        if (page)
            page->ShowError(IDS_RADIO_WRONG_FILTER);
        return E_FAIL;
    }
    // Shortens the running copy only; the entry's address is the station's identity and keeps its
    // ending.
    DropServerMp3Ending(m_strUrl);
    hr = TraceFailure(driver.SetUrl(m_strUrl), "SetUrl failed!!!\n");
    if (FAILED(hr) || !page)
        return hr;
    SetEventWindow(page->GetEventWindow());

    // The overlap is halved around the title change and the offset moves it: overlap 10 and offset
    // 3 give 5 - 3 = 2 seconds before and 5 + 3 = 8 after. An odd overlap loses a second, 5 giving
    // 2 and 2. An offset larger than the half makes one of the values negative.
    const LONG half = m_nOverlap / 2;
    const LONG preceding = half - m_nOffset;
    const LONG succeeding = half + m_nOffset;
    driver.SetPreceedingSucceedingTime(preceding, succeeding);
    KorTrace(kRadioTrace, " PreceedingTime=[%ld], SucceedingTime=[%ld]\n", preceding, succeeding);

    // Kept in a member because UpdateSavePath hands the same folder to the driver again with a new
    // pattern.
    m_strSaveFolder = page->GetMusicFolder();
    CString pattern = page->GetPathPattern();
    // The station's name is put in here; other placeholders of the pattern stay for the driver. A
    // name that comes out empty just removes the "%S".
    pattern.Replace("%S", GetFileName(false));
    KorTrace(kRadioTrace, " SetPathForSaving('%s'/'%s')\n", (LPCSTR)m_strSaveFolder, (LPCSTR)pattern);
    hr = TraceFailure(driver.SetPathForSaving(m_strSaveFolder, pattern), "SetPathForSaving failed!!!\n");
    if (FAILED(hr))
        return hr;

    // The default goes into the running copy; the entry's format stays empty and is stored that
    // way.
    if (m_strTitleFormat.IsEmpty())
        m_strTitleFormat = kDefaultTitleFormat;
    KorTrace(kRadioTrace, " SetStreamTitlePattern('%s')\n", (LPCSTR)m_strTitleFormat);
    hr = TraceFailure(driver.SetStreamTitlePattern(m_strTitleFormat), "SetStreamTitlePattern failed!!!\n");
    if (FAILED(hr))
        return hr;

    // Even the default name can be empty, when the profile holds an empty one or only blanks and
    // hyphens.
    CString defaultName = GetFileName(true);
    if (defaultName.IsEmpty())
        defaultName = AppName();
    KorTrace(kRadioTrace, " SetDefFileName('%s')\n", (LPCSTR)defaultName);
    hr = TraceFailure(driver.SetDefFileName(defaultName), "SetDefFileName failed!!!\n");
    if (FAILED(hr))
        return hr;

    CWinApp* app = AfxGetApp();
    const CString client = app ? app->GetProfileString(kKorSettingsSection, kRadioMp3ClientNameKey,
                                                       LoadModuleString(kAppTitleId))
                               : LoadModuleString(kAppTitleId);
    KorTrace(kRadioTrace, " SetClientName('%s')\n", (LPCSTR)client);
    // The result is traced but not kept: a refused client name does not stop the set-up.
    TraceFailure(driver.SetClientName(client), "SetClientName failed!!!\n");

    hr = TraceFailure(driver.SetSaveTempCopies(0), "SetSaveTempCopies failed!!!\n");
    if (FAILED(hr))
        return hr;
    hr = ApplySplitting();
    if (FAILED(hr))
        return hr;
    page->ApplyTitleFilter(driver);
    return S_OK;
}

// The driver's first argument selects the unit: 0 splits by track, 1 by time, 2 by size. A mode
// outside the four known ones, which a station file can hold, leaves the driver's splitting
// untouched and still succeeds.
HRESULT StationInfo::ApplySplitting()
{
    CDSLibHttpRadio2& driver = *m_pDriver;
    KorTrace(kRadioTrace, " Splitting('%d')\n", m_nSplitMode);
    HRESULT hr = S_OK;
    switch (m_nSplitMode) {
    case SplitNone:
        // No splitting is expressed as a size limit that is not reached in practice: 2147483646 KB
        // is about 2 TB.
        return TraceFailure(driver.SetTrackSplitting(2, 2147483646), "SetTrackSplitting failed!!!\n");
    case SplitByTime:
        hr = driver.SetTrackSplitting(1, m_nSplitSize);
        if (FAILED(hr))
            KorTrace(kRadioTrace, "SetTrackSplitting(Time=%d) failed!!!\n", m_nSplitSize);
        return hr;
    case SplitBySize:
        hr = driver.SetTrackSplitting(2, m_nSplitSize);
        if (FAILED(hr))
            KorTrace(kRadioTrace, "SetTrackSplitting(Size=%d) failed!!!\n", m_nSplitSize);
        return hr;
    case SplitByTrack:
        hr = TraceFailure(driver.SetTrackSplitting(0, 0), "SetTrackSplitting failed!!!\n");
        if (FAILED(hr))
            return hr;
        // The ignore list works on titles, so it is handed over only when files follow the titles.
        return TraceFailure(driver.AddIgnoreListEntry(m_strBlackList), "AddIgnoreListEntry failed!!!\n");
    default:
        return S_OK;
    }
}

// Takes over as the page's playing station. The other station's lock is taken by StopPlaying while
// this one's is held.
HRESULT StationInfo::Play(StationPage& page)
{
    CAutoLock lock(m_lock);
    m_pPage = &page;
    StationInfo* playing = page.GetPlayingStation();
    if (playing && playing != this) {
        KorTrace(kRadioTrace, "Stop Playing '%s'\n", (LPCSTR)playing->GetTitle());
        // Ends only the other station's playback; if it also records, its driver goes on
        // recording.
        playing->StopPlaying();
    }
    m_bPlaying = 1;
    // A station that already records has its driver, and playback simply joins the running stream.
    if (!m_pDriver) {
        const HRESULT hr = StartPlaying(&page);
        if (FAILED(hr)) {
            page.ShowError(IDS_RADIO_INIT_FAILED);
            m_bPlaying = 0;
            return hr;
        }
    }
    if (FAILED(m_pDriver->Play()))
        KorTrace(kRadioTrace, "StartPlaying('%s'/'%s') failed!!!\n", (LPCSTR)m_strTitle, (LPCSTR)m_strUrl);
    page.SetPlayingStation(this);
    return S_OK;
}

// The driver object is kept in either case, so that playing again needs no new set-up;
// ReleaseDriver destroys it.
HRESULT StationInfo::StopPlaying()
{
    CAutoLock lock(m_lock);
    m_bPlaying = 0;
    if (!m_pDriver)
        return S_FALSE;
    // A full stop would end the recording too, so only the playback is stopped.
    if (m_bRecording) {
        m_pDriver->StopPlayback();
        return S_OK;
    }
    return m_pDriver->Stop();
}

HRESULT StationInfo::StartRecording(StationPage& page, LONG seconds)
{
    CAutoLock lock(m_lock);
    if (m_bRecording)
        return S_FALSE;
    m_bRecording = 1;
    m_pPage = &page;
    m_strSaveFolder = page.GetMusicFolder();
    if (seconds > 0) {
        // Only notes the end, for example 5400 seconds for an hour and a half; nothing here stops
        // the recording. GetRemainingSeconds counts down to this time.
        m_timedEnd = CTime::GetCurrentTime() + CTimeSpan(0, 0, 0, seconds);
        m_bTimed = 1;
    } else {
        m_bTimed = 0;
    }
    HRESULT hr = S_OK;
    if (!m_pDriver) {
        // A new driver gets the title filter with the rest of its set-up.
        hr = StartPlaying(&page);
        if (FAILED(hr)) {
            page.ShowError(IDS_RADIO_INIT_FAILED);
            m_bRecording = 0;
            return hr;
        }
    } else {
        // This driver was set up earlier, perhaps just for playing, so the page's title filter is
        // applied afresh.
        page.ApplyTitleFilter(*m_pDriver);
    }
    // Derived again although the set-up did it, because the title may have changed since an
    // existing driver was set up.
    CString defaultName = GetFileName(true);
    if (defaultName.IsEmpty())
        defaultName = AppName();
    hr = m_pDriver->SetDefFileName(defaultName);
    if (SUCCEEDED(hr))
        hr = m_pDriver->StartRecording(CDSLibHttpRadio2::kEveryTitle);
    if (FAILED(hr)) {
        // Nothing records: the flag must not say otherwise.
        m_bRecording = 0;
        return TraceHResult("StationList", __LINE__, hr);
    }
    m_bRecording = 1;
    // The page learns of the recording only after the driver has accepted it; every failure above
    // returns first.
    page.AddRecordingStation(*this);
    return S_OK;
}

HRESULT StationInfo::StopRecording()
{
    CAutoLock lock(m_lock);
    // Ends the countdown as well: after a timed recording GetRemainingSeconds now gives 0. An
    // untimed one still gives -1.
    m_timedEnd = CTime::GetCurrentTime();
    m_bRecording = 0;
    if (!m_pDriver)
        return S_FALSE;
    SetStatusText(LoadModuleString(IDS_RADIO_STOPPED));
    m_pDriver->StopRecording();
    // While the station plays, its stream has to stay, so the driver is stopped completely only
    // when nobody listens.
    if (!m_bPlaying) {
        m_pDriver->Stop();
        return S_OK;
    }
    const HRESULT hr = m_pDriver->SetSaveTempCopies(0);
    return FAILED(hr) ? TraceHResult("StationList", __LINE__, hr) : hr;
}

LONG StationInfo::GetRemainingSeconds() const
{
    if (!m_bTimed)
        return -1;
    const LONGLONG left = (m_timedEnd - CTime::GetCurrentTime()).GetTotalSeconds();
    // An end that passed 10 seconds ago gives 0 and not -10, which keeps negative results free for
    // recordings without a time limit.
    return left > 0 ? static_cast<LONG>(left) : 0;
}

// The new title is kept even when S_FALSE is returned; the next set-up then uses it. The page is
// known only after Play or StartRecording has stored it.
HRESULT StationInfo::UpdateSavePath(LPCSTR name)
{
    CAutoLock lock(m_lock);
    if (name && *name)
        m_strTitle = name;
    if (!m_pPage || !m_pDriver)
        return S_FALSE;
    CString pattern = m_pPage->GetPathPattern();
    pattern.Replace("%S", GetFileName(false));
    const HRESULT hr = m_pDriver->SetPathForSaving(m_strSaveFolder, pattern);
    return FAILED(hr) ? TraceHResult("StationList", __LINE__, hr) : hr;
}

// The playing and recording flags stay as they are: ResumeRecording relies on this to recognise a
// recording that lost its driver. Without a driver the call still clears the bandwidth share and
// the status text.
void StationInfo::ReleaseDriver()
{
    if (m_pDriver) {
        KorTrace(kRadioTrace, "Delete HTTPRadio('%s'/'%s')\n", (LPCSTR)m_strTitle, (LPCSTR)m_strUrl);
        // The callback goes first, so that events raised by the stop no longer reach this object.
        m_pDriver->SetCallback(nullptr, nullptr);
        m_pDriver->Stop();
        m_pDriver.reset();
    }
    // However the stream ended, its bit rate no longer counts.
    RadioBandwidth().Disconnect(m_nBandwidthShare);
    SetStatusText("");
}

void StationInfo::SetConnected(bool connected)
{
    m_bConnected = connected;
    // A disconnect leaves the time alone, so GetConnectTime keeps giving the last connect.
    if (connected)
        m_connectTime = CTime::GetCurrentTime();
}

// After a refill to 3 it succeeds three times and then fails until the next refill.
bool StationInfo::TakeReconnect()
{
    if (m_nReconnectsLeft < 1)
        return false;
    --m_nReconnectsLeft;
    return true;
}

// The end of a timed recording is not moved by the interruption. If the new driver cannot be set
// up, the recording flag stays set and a later call can try again.
HRESULT StationInfo::ResumeRecording(StationPage& page)
{
    CAutoLock lock(m_lock);
    if (!m_bRecording)
        return S_FALSE;
    if (!m_pDriver) {
        const HRESULT hr = StartPlaying(&page);
        if (FAILED(hr))
            return hr;
        page.ApplyTitleFilter(*m_pDriver);
    }
    return m_pDriver->StartRecording(CDSLibHttpRadio2::kEveryTitle);
}
