// The running state of a station that plays, records or is asked for its
// information: created on demand for a StationEntry, which owns it. It keeps
// copies of the entry's texts that the stream events update, and what the
// event callback reads on the source filter's thread.
#pragma once

#include <afx.h>

#include "DShowCritSec.h"

#include <atomic>
#include <memory>

class CDSLibHttpRadio2;
class StationEntry;
class StationPage;
struct ContentInfo;

class StationInfo
{
public:
    explicit StationInfo(StationEntry& entry);
    // Gives back the station's share of the bandwidth account.
    ~StationInfo();
    StationInfo(const StationInfo&) = delete;
    StationInfo& operator=(const StationInfo&) = delete;

    StationEntry& GetEntry() const { return m_entry; }

    const CString& GetUrl() const { return m_strUrl; }
    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetType() const { return m_strType; }
    const CString& GetBitrate() const { return m_strBitrate; }
    const CString& GetGenre() const { return m_strGenre; }
    void SetTitle(LPCSTR title) { m_strTitle = title; }
    // "audio/mpeg", in any case, is kept as "mp3".
    void SetType(LPCSTR type);
    void SetBitrate(LPCSTR bitrate) { m_strBitrate = bitrate; }
    void SetGenre(LPCSTR genre) { m_strGenre = genre; }

    // The status text lives in the entry.
    void SetStatusText(LPCSTR text);
    CString GetStatusText() const;

    // The window that receives the station's events (the radio page), or null.
    void SetEventWindow(HWND hWnd) { m_hEventWindow = hWnd; }
    HWND GetEventWindow() const { return m_hEventWindow; }

    // An information request: the next connect of the stream answers it.
    void RequestStationInfo() { m_bInfoRequest = 1; }
    bool IsInfoRequestPending() const { return m_bInfoRequest != 0; }
    // Ends the request; true when one was pending.
    bool EndInfoRequest() { return m_bInfoRequest.exchange(0) != 0; }
    // Stores the answer of a request, a connect record, into the station and
    // its entry: each of name, genre, content type and bit-rate text that is
    // not empty. Runs on the user-interface thread that reads these texts.
    void TakeStationInfo(const ContentInfo& record);

    // The bit rate this station counts in the bandwidth account.
    std::atomic<LONG>& BandwidthShare() { return m_nBandwidthShare; }

    // Creates and sets up the stream driver (nothing when there is one);
    // without a page only the callback and the address are set.
    HRESULT StartPlaying(StationPage* page);
    // Plays the station; the page's playing station stops first.
    HRESULT Play(StationPage& page);
    HRESULT StopPlaying();
    // Records into files below the page's music folder; S_FALSE when it
    // records already. seconds > 0 ends the recording after so long
    // (GetRemainingSeconds).
    HRESULT StartRecording(StationPage& page, LONG seconds);
    HRESULT StopRecording();
    // Seconds until a timed recording ends, 0 when that has passed, -1 when
    // the recording is not timed.
    LONG GetRemainingSeconds() const;
    // A non-empty name replaces the title copy; the file-name pattern is
    // derived again and handed to the driver.
    HRESULT UpdateSavePath(LPCSTR name);
    // The title cut to a file name; forDefault gives the default file name
    // of the settings where the title gives none.
    CString GetFileName(bool forDefault) const;
    // Unregisters the callback, stops and destroys the driver and gives
    // back the station's share of the bandwidth account.
    void ReleaseDriver();
    // Reports the station to the online station database once: 1 when that
    // was done now, 0 on every failure (traced). The upload address comes
    // from the profile.
    int CheckInStation(bool failed);

    // The properties dialog's edit of a running station: the title and
    // address copies and where titles start (splitting stays as created).
    void TakeEditedValues(LPCSTR title, LPCSTR url, LONG offset, LONG overlap);
    // The page's connection state: set by the connect event, cleared by
    // disconnects; the reconnects are refilled on every connect.
    bool IsConnected() const { return m_bConnected; }
    void SetConnected(bool connected);
    CTime GetConnectTime() const { return m_connectTime; }
    // How often a dropped station connects again before it gives up.
    void RefillReconnects(LONG count) { m_nReconnectsLeft = count > 0 ? count : 0; }
    LONG ReconnectsLeft() const { return m_nReconnectsLeft; }
    // Takes one reconnect; false when none is left.
    bool TakeReconnect();
    // Brings a recording that lost its driver back: a new driver records
    // every title again. S_FALSE when the station does not record.
    HRESULT ResumeRecording(StationPage& page);

    bool IsPlaying() const { return m_bPlaying != 0; }
    bool IsRecording() const { return m_bRecording != 0; }
    CDSLibHttpRadio2* GetDriver() const { return m_pDriver.get(); }

private:
    HRESULT SetUpDriver(StationPage* page);
    HRESULT ApplySplitting();
    StationEntry& m_entry;
    CString m_strUrl;
    CString m_strTitle;
    CString m_strType;
    CString m_strBitrate;
    CString m_strGenre;
    std::atomic<HWND> m_hEventWindow{nullptr};
    std::atomic<LONG> m_bInfoRequest{0};
    std::atomic<LONG> m_nBandwidthShare{0};

    CCritSec m_lock;
    CString m_strBlackList;
    CString m_strTitleFormat;
    LONG m_nOffset;
    LONG m_nOverlap;
    LONG m_nSplitSize;
    LONG m_nSplitMode;
    LONG m_bPlaying = 0;
    LONG m_bRecording = 0;
    LONG m_bTimed = 0;
    LONG m_bCheckedIn = 0;
    CTime m_timedEnd;
    std::unique_ptr<CDSLibHttpRadio2> m_pDriver;
    CString m_strSaveFolder;
    StationPage* m_pPage = nullptr;
    bool m_bConnected = false;
    LONG m_nReconnectsLeft = 0;
    CTime m_connectTime;
};
