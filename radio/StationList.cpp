/*
 * Keeps the stations in memory as a vector of owned entries, while the CPlsFile object keeps the
 * favourite names, and joins the two again when saving. The constructor turns file rows into
 * entries, the edit methods change them and count the changes, and Write copies everything into a
 * fresh CPlsFile and saves that. Adding and merging move the last-entry pointer; deleting clears
 * it and the playing pointer when they refer to the entry that goes. A station file that was
 * unreadable at load is read again and merged in before Write replaces it.
 */
#include "StationList.h"

#include "KorAppData.h"
#include "KorMessagePump.h"
#include "KorTrace.h"
#include "PlsFile.h"
#include "StationFileBackup.h"
#include "StationInfo.h"

#include <algorithm>

namespace {

const DWORD kTraceStationList = 0x8;
const DWORD kNoTimeLimit = static_cast<DWORD>(-1);
// How long a loop over the stations keeps the thread's messages waiting.
const ULONGLONG kMessageIntervalMs = 50;
// The favourite bit that marks search results rather than a named favourite.
const DWORD kSearchResultBit = 0x80000000;

// The favourite bits of a station after count names were put before the
// names its bits refer to.
DWORD MoveFavoriteBits(DWORD bits, int count)
{
    // A shift by 32 or more is undefined, and from 31 on no named bit would be left, so the result
    // is 0. Bits 0x80000005 with count 2 give 0x14 here and 0x80000014 on return.
    const DWORD named = count >= 31 ? 0 : (bits & ~kSearchResultBit) << count;
    // Favourite 30 moved by one lands on bit 31; masking again keeps that from marking the station
    // as a search result.
    return (named & ~kSearchResultBit) | (bits & kSearchResultBit);
}

}  // namespace

CStationList::CStationList(LPCSTR path) : m_pFile(std::make_unique<CPlsFile>(path))
{
    // The thread that owns the critical section may enter it again, so message handlers run inside
    // the loop can call the list, while other threads wait.
    CSingleLock lock(&m_cs, TRUE);
    ULONGLONG lastRun = 0;
    m_entries.reserve(static_cast<size_t>(m_pFile->GetCount()));
    for (int row = 0; row < m_pFile->GetCount(); ++row) {
        Append(StationFields::TakePlsRow(*m_pFile, row));
        LetMessagesRunAfterAWhile(lastRun);
    }
    // The entries hold the stations now; the file object keeps the favourites.
    m_pFile->Reset(0);
    m_bKeepBackup = m_pFile->IsPartial();
    // Append counted each row as a change; taking the count over starts the list without unsaved
    // changes.
    m_nSavedChanges = m_nChanges;
}

// Messages are held back during this save because a handler could otherwise reach a list that is
// being destroyed.
CStationList::~CStationList()
{
    KorTrace(kTraceStationList, "Destructing StationList...\n");
    const ULONGLONG start = GetTickCount64();
    // A station file that existed but could not be read is not replaced by
    // the empty list, unless the user changed the list since.
    if (!m_pFile->IsUnreadable() || m_nChanges != m_nSavedChanges)
        Write(false);
    KorTrace(kTraceStationList, "Textfile saving time= %ld sec.\n",
             static_cast<long>((GetTickCount64() - start) / 1000));
    m_pPlaying = nullptr;
    m_pLastEntry = nullptr;
    m_entries.clear();
    m_pFile.reset();
    KorTrace(kTraceStationList, "StationList destructed.\n");
}

CString CStationList::GetStationFilePath()
{
    return KorGetDataFilePath("Station.pls", TRUE);
}

int CStationList::GetCount()
{
    CSingleLock lock(&m_cs, TRUE);
    return static_cast<int>(m_entries.size());
}

StationEntry* CStationList::GetAt(int index)
{
    CSingleLock lock(&m_cs, TRUE);
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return nullptr;
    return m_entries[static_cast<size_t>(index)].get();
}

StationEntry* CStationList::FindByUrl(LPCSTR url)
{
    CSingleLock lock(&m_cs, TRUE);
    // The scan starts at the front, so among duplicates loaded from the file the first one wins.
    // Letter case counts.
    for (const auto& entry : m_entries) {
        if (entry->m_strFile == url)
            return entry.get();
    }
    return nullptr;
}

void CStationList::LetMessagesRun()
{
    // The repeated quit message carries exit code 0, whatever the first one carried.
    if (KorPumpMessages(nullptr, kNoTimeLimit))
        PostQuitMessage(0);
}

void CStationList::LetMessagesRunAfterAWhile(ULONGLONG& lastRun)
{
    const ULONGLONG now = GetTickCount64();
    // With lastRun 1000, a call at 1049 returns at once and a call at 1050 runs the messages.
    if (lastRun != 0 && now - lastRun < kMessageIntervalMs)
        return;
    LetMessagesRun();
    // The clock is read again so that the time the handlers took does not count towards the next
    // interval.
    lastRun = GetTickCount64();
}

void CStationList::MarkChanged()
{
    ++m_nChanges;
}

StationEntry* CStationList::AddStation(const StationFields& fields, BOOL checkDuplicate, BOOL updateAttributes)
{
    CSingleLock lock(&m_cs, TRUE);
    if (checkDuplicate) {
        if (StationEntry* known = FindByUrl(fields.m_strFile)) {
            // A merge returns null, so the caller reaches the merged entry through GetLastEntry.
            // It counts as a change even when no field gets a new value.
            m_pLastEntry = known;
            MarkChanged();
            known->m_dwFavorites |= fields.m_dwFavorites;
            if (updateAttributes) {
                known->m_strBitrate = fields.m_strBitrate;
                known->m_strTitleFormat = fields.m_strTitleFormat;
                known->m_strBlackList = fields.m_strBlackList;
                known->m_nSplitMode = fields.m_nSplitMode;
                known->m_nOffset = fields.m_nOffset;
                known->m_nOverlap = fields.m_nOverlap;
                known->m_nRating = fields.m_nRating;
            }
            return nullptr;
        }
    }
    return Append(fields);
}

StationEntry* CStationList::Append(StationFields fields)
{
    MarkChanged();
    // The vector holds pointers, so its growth does not move the entries and their addresses stay
    // good until they are deleted.
    m_entries.push_back(std::make_unique<StationEntry>(std::move(fields)));
    m_pLastEntry = m_entries.back().get();
    return m_pLastEntry;
}

StationEntry* CStationList::GetLastEntry()
{
    CSingleLock lock(&m_cs, TRUE);
    return m_pLastEntry;
}

int CStationList::DeleteStation(StationEntry* entry)
{
    CSingleLock lock(&m_cs, TRUE);
    // Compares addresses only, so a pointer to an entry already gone is not dereferenced.
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [entry](const std::unique_ptr<StationEntry>& e) { return e.get() == entry; });
    if (found == m_entries.end())
        return 0;
    if (m_pLastEntry == entry)
        m_pLastEntry = nullptr;
    // Has to come before the erase, which destroys the entry that GetInfo is called on.
    if (m_pPlaying != nullptr && m_pPlaying == entry->GetInfo())
        m_pPlaying = nullptr;
    m_entries.erase(found);
    MarkChanged();
    return 1;
}

int CStationList::AnyInFavorites(DWORD mask)
{
    CSingleLock lock(&m_cs, TRUE);
    for (const auto& entry : m_entries) {
        if ((entry->m_dwFavorites & mask) != 0)
            return 1;
    }
    return 0;
}

void CStationList::RemoveFavorites(DWORD mask)
{
    CSingleLock lock(&m_cs, TRUE);
    for (const auto& entry : m_entries)
        entry->m_dwFavorites &= ~mask;
    MarkChanged();
    m_pFile->RemoveFavorites(mask);
}

void CStationList::ReplaceFavorites(const std::vector<CString>& names, const std::vector<int>& from)
{
    CSingleLock lock(&m_cs, TRUE);
    for (const auto& entry : m_entries) {
        // The new bits are built apart from the old ones, so favourites can trade places: with
        // from {1, 0}, old bits 1 become 2 and old bits 2 become 1.
        DWORD bits = entry->m_dwFavorites & kSearchResultsMask;
        for (size_t k = 0; k < names.size() && k < from.size(); ++k) {
            if ((entry->m_dwFavorites & FavoriteBit(from[k])) != 0)
                bits |= FavoriteBit(static_cast<int>(k));
        }
        entry->m_dwFavorites = bits;
    }
    // Removing the names and adding them in order makes name k belong to bit k again.
    m_pFile->RemoveFavorites(~0u);
    for (const CString& name : names)
        m_pFile->AddFavorite(name, nullptr);
    MarkChanged();
}

HRESULT CStationList::Save()
{
    return Write(true);
}

HRESULT CStationList::Write(bool letMessagesRun)
{
    CSingleLock lock(&m_cs, TRUE);
    // Stations that were never loaded would be lost if the file were written over now.
    if (m_pFile->IsUnreadable() && !ReadFileAgain())
        return TraceHResult("StationList", __LINE__, E_FAIL);
    // The flag is cleared only after the copy succeeded: a failed backup stops the save and is
    // tried again next time, while a save that fails later does not repeat the backup.
    if (m_bKeepBackup) {
        if (FAILED(KeepStationFileBackup(m_pFile->GetPath())))
            return TraceHResult("StationList", __LINE__, E_FAIL);
        m_bKeepBackup = false;
    }

    // The stations as they are now: messages that run below may change the list.
    const unsigned changes = m_nChanges;
    CPlsFile file(*m_pFile);
    std::vector<StationFields> stations;
    stations.reserve(m_entries.size());
    // Copies just the StationFields part of each entry. The loop below reads these copies, as a
    // handler may delete entries meanwhile.
    for (const auto& entry : m_entries)
        stations.push_back(*entry);

    file.Reset(static_cast<int>(stations.size()));
    ULONGLONG lastRun = 0;
    for (size_t p = 0; p < stations.size(); ++p) {
        // An entry without an address leaves its row empty; the reader drops it.
        if (!stations[p].m_strFile.IsEmpty())
            stations[p].ToPlsRow(file, static_cast<int>(p));
        if (letMessagesRun)
            LetMessagesRunAfterAWhile(lastRun);
    }
    const HRESULT hr = file.Save();
    // With 7 changes at the start and one more made by a handler, 7 is stored against 8 and the
    // list stays dirty.
    if (SUCCEEDED(hr))
        m_nSavedChanges = changes;
    return hr;
}

bool CStationList::ReadFileAgain()
{
    // Read into a local object, so a failure leaves the list as it was.
    CPlsFile file(m_pFile->GetPath());
    if (file.IsUnreadable())
        return false;
    // The file's favourites come first; the names given since follow, and
    // the bits of the stations listed since move with them.
    const int fileFavorites = file.GetFavoriteCount();
    for (int k = 0; k < m_pFile->GetFavoriteCount(); ++k)
        file.AddFavorite(m_pFile->GetFavorite(k), nullptr);
    // Must run before the merge below, or the file's own bits would move too. With three names in
    // the file, bit 0 of a listed station becomes bit 3.
    for (const auto& entry : m_entries)
        entry->m_dwFavorites = MoveFavoriteBits(entry->m_dwFavorites, fileFavorites);

    std::vector<std::unique_ptr<StationEntry>> entries;
    for (int row = 0; row < file.GetCount(); ++row) {
        const StationFields fields = StationFields::FromPlsRow(file, row);
        // A listed station keeps its own attributes and gains the file's bits. The search does not
        // cover the rows just read, so unlisted addresses that repeat within the file stay
        // separate.
        if (StationEntry* known = FindByUrl(fields.m_strFile))
            known->m_dwFavorites |= fields.m_dwFavorites;
        else
            entries.push_back(std::make_unique<StationEntry>(fields));
    }
    // Only ownership moves, so m_pLastEntry still points at its entry.
    for (auto& entry : m_entries)
        entries.push_back(std::move(entry));
    m_entries.swap(entries);

    m_bKeepBackup = file.IsPartial();
    file.Reset(0);
    *m_pFile = std::move(file);
    return true;
}

BOOL CStationList::IsDirty()
{
    CSingleLock lock(&m_cs, TRUE);
    return m_nChanges != m_nSavedChanges;
}

void CStationList::SetDirty(BOOL dirty)
{
    CSingleLock lock(&m_cs, TRUE);
    // Setting dirty counts as a change, so it also outlasts a save that is running.
    if (dirty)
        MarkChanged();
    else
        m_nSavedChanges = m_nChanges;
}

StationInfo* CStationList::GetPlayingStation()
{
    CSingleLock lock(&m_cs, TRUE);
    return m_pPlaying;
}

void CStationList::SetPlayingStation(StationInfo* station)
{
    CSingleLock lock(&m_cs, TRUE);
    m_pPlaying = station;
}
