// The process's store of radio stations, read from and written back to the
// station file "Station.pls". Every operation holds the list's critical
// section; loading, saving and importing let the thread's window messages
// run between stations (at the first and then at most every few
// milliseconds), and calls from those messages may enter again: no entry
// pointer is kept or handed out across them.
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
    // without the duplicate check. The new list is not dirty.
    explicit CStationList(LPCSTR path);
    // Saves without letting messages run (a station file that could not be
    // read only when the list changed), then frees every entry.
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
    // Makes names the favourites; names[k] takes the members of the
    // favourite at position from[k] (-1: a new, empty favourite). A
    // favourite missing from from loses its members; the search results
    // keep theirs.
    void ReplaceFavorites(const std::vector<CString>& names, const std::vector<int>& from);

    // Adds the stations of a PLS, M3U or ASX playlist, a local file or an
    // http or ftp address, and answers how many were new. PLS stations get
    // favorites as their favourite bits. *found receives the last station of
    // the playlist that was already listed and is still there when the
    // import ends, or null. Addresses lose the blanks around them; only
    // station addresses (IsStationAddress) are taken, the others go to
    // *refused when given.
    int ImportPlaylist(LPCSTR source, DWORD favorites, StationEntry** found, std::vector<CString>* refused = nullptr);

    // Writes the stations as they are when it starts to the station file.
    // The list stays dirty when that fails or when it changed meanwhile. A
    // station file that could not be read is read again first and its
    // stations go before the list's; while it still cannot be read nothing
    // is written (E_FAIL). A file that was read only in part is kept as
    // "<path>.bak" before it is first written over (KeepStationFileBackup).
    HRESULT Save();

    BOOL IsDirty();
    void SetDirty(BOOL dirty = TRUE);
    // The station file's favourite names (the entries hold its stations);
    // the favourites dialog edits them and sets the dirty flag itself.
    CPlsFile& GetPlsFile() { return *m_pFile; }

    // The station that plays, or null (not owned).
    StationInfo* GetPlayingStation();
    void SetPlayingStation(StationInfo* station);

private:
    // What an import did so far: the stations added, the address of the
    // last one already listed, the addresses refused.
    struct ImportResult
    {
        int added = 0;
        CString known;
        std::vector<CString>* refused = nullptr;
    };

    // Serves the thread's queued messages; a WM_QUIT among them is posted
    // again for the message loop.
    static void LetMessagesRun();
    // Lets the messages run when none ran yet (lastRun 0) or a while has
    // passed since lastRun, which it then updates.
    static void LetMessagesRunAfterAWhile(ULONGLONG& lastRun);

    void MarkChanged();
    // Appends the station as the last entry, which becomes the last added.
    StationEntry* Append(StationFields fields);
    HRESULT Write(bool letMessagesRun);
    // Reads the station file that could not be read before; false while it
    // still cannot be.
    bool ReadFileAgain();

    void ImportStation(StationFields fields, BOOL updateAttributes, ImportResult& result);
    void ImportPlsFile(LPCSTR path, DWORD favorites, BOOL updateAttributes, ImportResult& result);
    void ImportM3uFile(LPCSTR path, ImportResult& result);
    void ImportAsxFile(LPCSTR path, ImportResult& result);

    CCriticalSection m_cs;
    // The list is dirty while its change count differs from the count it
    // had when it was last loaded or saved; a save records the count it
    // started with, so a change made while it ran keeps the list dirty.
    unsigned m_nChanges = 0;
    unsigned m_nSavedChanges = 0;
    // The station file was read only in part and has no backup yet.
    bool m_bKeepBackup = false;
    std::unique_ptr<CPlsFile> m_pFile;
    std::vector<std::unique_ptr<StationEntry>> m_entries;
    StationEntry* m_pLastEntry = nullptr;
    StationInfo* m_pPlaying = nullptr;
};

// Favourite k (0-based) is bit k of a station's favourites; bit 31 marks
// the search results, so only the first 31 favourites have a bit.
const int kFavoriteBitCount = 31;
const DWORD kSearchResultsMask = 0x80000000;
// The bit of favourite k; 0 for a favourite without a bit.
inline DWORD FavoriteBit(int k)
{
    return k >= 0 && k < kFavoriteBitCount ? 1u << k : 0;
}

// A path or address of a playlist kind that ImportPlaylist reads (PLS, M3U or ASX, by its ending).
bool IsImportablePlaylist(LPCSTR source);
