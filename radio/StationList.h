// The process's store of radio stations, read from and written back to the
// station file "Station.pls". Every operation holds the list's critical
// section; loading, saving and importing let the thread's window messages
// run between stations, and calls from those messages may enter again.
#pragma once

#include "StationEntry.h"

#include <afxmt.h>
#include <memory>
#include <vector>

class CPlsFile;
class StationInfo;

class CStationList
{
public:
    // Reads the station file; its stations become entries in file order,
    // without the duplicate check.
    explicit CStationList(LPCSTR path);
    // Saves, then frees every entry.
    ~CStationList();
    CStationList(const CStationList&) = delete;
    CStationList& operator=(const CStationList&) = delete;

    // "Station.pls" in the application-data folder (the installed default is
    // copied there when missing).
    static CString GetStationFilePath();

    int GetCount();
    StationEntry* GetAt(int index);
    // The first entry whose File equals url exactly.
    StationEntry* FindByUrl(LPCSTR url);

    // With checkDuplicate, a station whose File is already listed is merged
    // into the first such entry (favourite bits ORed in; with
    // updateAttributes also Bitrate, TitleFormat, BlackList, SplitMode,
    // Offset, Overlap and Rating replaced) and the result is null. Otherwise
    // the station is appended and returned.
    StationEntry* AddStation(const StationFields& fields, BOOL checkDuplicate, BOOL updateAttributes);
    // The entry added or merged last.
    StationEntry* GetLastEntry();
    // 1 when the entry was in the list and is deleted, else 0.
    int DeleteStation(StationEntry* entry);

    // 1 when any entry has a favourite bit of mask.
    int AnyInFavorites(DWORD mask);
    // Clears the bits of mask in every entry and removes those favourites'
    // names; the remaining names close up, the bits of the others stay.
    void RemoveFavorites(DWORD mask);

    // Adds the stations of a PLS, M3U or ASX playlist, a local file or an
    // http or ftp address, and answers how many were new. PLS stations get
    // favorites as their favourite bits. *found receives the last station of
    // the playlist that was already listed, or null.
    int ImportPlaylist(LPCSTR source, DWORD favorites, StationEntry** found);

    // Writes every station to the station file. The list stays dirty when
    // that fails.
    HRESULT Save();

    BOOL IsDirty();
    void SetDirty(BOOL dirty = TRUE);
    // The station file; the favourites dialog edits its names and sets the
    // dirty flag itself.
    CPlsFile& GetPlsFile() { return *m_pFile; }

    // The station that plays, or null (not owned).
    StationInfo* GetPlayingStation();
    void SetPlayingStation(StationInfo* station);

private:
    // How an import adds one station; counts new ones and notes known ones.
    void ImportStation(const StationFields& fields, BOOL updateAttributes, int& added, StationEntry** found);
    void ImportPlsFile(LPCSTR path, DWORD favorites, BOOL updateAttributes, int& added, StationEntry** found);
    void ImportM3uFile(LPCSTR path, int& added, StationEntry** found);
    void ImportAsxFile(LPCSTR path, int& added, StationEntry** found);

    CCriticalSection m_cs;
    BOOL m_bDirty = FALSE;
    std::unique_ptr<CPlsFile> m_pFile;
    std::vector<std::unique_ptr<StationEntry>> m_entries;
    StationEntry* m_pLastEntry = nullptr;
    StationInfo* m_pPlaying = nullptr;
};
