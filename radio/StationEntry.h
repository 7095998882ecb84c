// One radio station: its stored values and, while it plays, records or is
// asked for its information, its running state.
#pragma once

#include <afx.h>

#include <memory>

class CPlsFile;
class StationInfo;

// How a station's recording is split into files.
enum StationSplitMode : LONG {
    SplitNone = 0,
    SplitByTime = 1,   // a new file every m_nSplitSize seconds
    SplitBySize = 2,   // a new file every m_nSplitSize KB
    SplitByTrack = 3,  // a new file per title, by the stream's track information
};

// The values of a station that "Station.pls" keeps.
struct StationFields
{
    CString m_strFile;  // stream URL, the station's identity
    CString m_strTitle;
    CString m_strType;     // content type
    CString m_strBitrate;  // as shown
    CString m_strGenre;
    CString m_strTitleFormat;  // stream-title pattern
    CString m_strBlackList;    // ignore-list texts separated by "|"
    LONG m_nOffset = 0;        // seconds a track starts before (positive) or after its title information
    LONG m_nOverlap = 0;       // title overlap in seconds
    DWORD m_dwFavorites = 0;   // bit k: member of favourite k; bit 31 also marks search results
    LONG m_nRating = 0;
    LONG m_nSplitSize = 0;  // seconds (by time) or KB (by size)
    LONG m_nSplitMode = SplitNone;

    // A station known only by its address: split by track information,
    // title format "%1 - %2", overlap 10 seconds.
    static StationFields ForAddress(LPCSTR url);
    // A row of a station file; numbers are read from decimal text (0 without digits).
    static StationFields FromPlsRow(const CPlsFile& file, int row);
    // The same, the texts moved out of the row.
    static StationFields TakePlsRow(CPlsFile& file, int row);
    // Writes the thirteen values into a row of a station file.
    void ToPlsRow(CPlsFile& file, int row) const;
};

// The decimal number at the start of a text (after blanks, with a sign); 0 without digits.
LONG ParseStationNumber(LPCSTR text);

class StationEntry : public StationFields
{
public:
    explicit StationEntry(StationFields fields);
    ~StationEntry();
    StationEntry(const StationEntry&) = delete;
    StationEntry& operator=(const StationEntry&) = delete;

    // The station's state as the list shows it; never stored.
    CString m_strStatus;

    StationInfo* GetInfo() const { return m_pInfo.get(); }
    // The running state, created when missing; owned by the entry.
    StationInfo* CreateInfo();
    void DestroyInfo();

private:
    std::unique_ptr<StationInfo> m_pInfo;
};
