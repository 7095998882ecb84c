// The running state of a station that plays, records or is asked for its
// information: created on demand for a StationEntry, which owns it. It keeps
// copies of the entry's texts that the stream events update, and what the
// event callback reads on the source filter's thread.
#pragma once

#include <afx.h>

#include <atomic>

class StationEntry;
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

private:
    StationEntry& m_entry;
    CString m_strUrl;
    CString m_strTitle;
    CString m_strType;
    CString m_strBitrate;
    CString m_strGenre;
    std::atomic<HWND> m_hEventWindow{nullptr};
    std::atomic<LONG> m_bInfoRequest{0};
    std::atomic<LONG> m_nBandwidthShare{0};
};
