#include "StationList.h"

#include "KorAppData.h"
#include "KorMessagePump.h"
#include "KorTrace.h"
#include "PlsFile.h"
#include "StationInfo.h"

#include <algorithm>

namespace {

const DWORD kTraceStationList = 0x8;
const DWORD kNoTimeLimit = static_cast<DWORD>(-1);

void LetMessagesRun()
{
    KorPumpMessages(nullptr, kNoTimeLimit);
}

}  // namespace

CStationList::CStationList(LPCSTR path) : m_pFile(std::make_unique<CPlsFile>(path))
{
    CSingleLock lock(&m_cs, TRUE);
    for (int row = 0; row < m_pFile->GetCount(); ++row) {
        AddStation(StationFields::FromPlsRow(*m_pFile, row), FALSE, FALSE);
        LetMessagesRun();
    }
}

CStationList::~CStationList()
{
    KorTrace(kTraceStationList, "Destructing StationList...\n");
    const ULONGLONG start = GetTickCount64();
    // A station file that existed but could not be read is not replaced by
    // the empty list, unless the user changed the list since.
    if (!m_pFile->IsUnreadable() || m_bDirty)
        Save();
    KorTrace(kTraceStationList, "Textfile saving time= %ld sec.\n", static_cast<long>((GetTickCount64() - start) / 1000));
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
    for (const auto& entry : m_entries) {
        if (entry->m_strFile == url)
            return entry.get();
    }
    return nullptr;
}

StationEntry* CStationList::AddStation(const StationFields& fields, BOOL checkDuplicate, BOOL updateAttributes)
{
    CSingleLock lock(&m_cs, TRUE);
    m_bDirty = TRUE;
    if (checkDuplicate) {
        if (StationEntry* known = FindByUrl(fields.m_strFile)) {
            m_pLastEntry = known;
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
    m_entries.push_back(std::make_unique<StationEntry>(fields));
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
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [entry](const std::unique_ptr<StationEntry>& e) { return e.get() == entry; });
    if (found == m_entries.end())
        return 0;
    if (m_pLastEntry == entry)
        m_pLastEntry = nullptr;
    if (m_pPlaying != nullptr && m_pPlaying == entry->GetInfo())
        m_pPlaying = nullptr;
    m_entries.erase(found);
    m_bDirty = TRUE;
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
    m_bDirty = TRUE;
    m_pFile->RemoveFavorites(mask);
}

HRESULT CStationList::Save()
{
    CSingleLock lock(&m_cs, TRUE);
    m_pFile->Reset(static_cast<int>(m_entries.size()));
    for (size_t p = 0; p < m_entries.size(); ++p) {
        // An entry without an address leaves its row empty; the reader drops it.
        if (!m_entries[p]->m_strFile.IsEmpty())
            m_entries[p]->ToPlsRow(*m_pFile, static_cast<int>(p));
        LetMessagesRun();
    }
    const HRESULT hr = m_pFile->Save();
    if (SUCCEEDED(hr))
        m_bDirty = FALSE;
    return hr;
}

BOOL CStationList::IsDirty()
{
    CSingleLock lock(&m_cs, TRUE);
    return m_bDirty;
}

void CStationList::SetDirty(BOOL dirty)
{
    CSingleLock lock(&m_cs, TRUE);
    m_bDirty = dirty;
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
