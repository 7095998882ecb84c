/*
 * Converts a station between its row of texts in a CPlsFile and StationFields, and lets a
 * StationEntry own the StationInfo made from those fields. Both reading ways share the mapping in
 * FieldsOfRow: FromPlsRow feeds it copies, TakePlsRow moves the texts out and leaves the row
 * empty. ToPlsRow is the way back.
 */
#include "StationEntry.h"

#include "PlsFile.h"
#include "StationInfo.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace {

CString Decimal(LONG value)
{
    return CString(std::to_string(value));
}

// A station of the texts that field(PLS_...) gives.
template <typename Field>
StationFields FieldsOfRow(Field field)
{
    // Each field is asked for exactly once, because TakeField empties it and a second request
    // would get an empty text.
    StationFields fields;
    fields.m_strFile = field(PLS_FILE);
    fields.m_strTitle = field(PLS_TITLE);
    fields.m_strType = field(PLS_TYPE);
    fields.m_strBitrate = field(PLS_BITRATE);
    fields.m_strGenre = field(PLS_GENRE);
    fields.m_strTitleFormat = field(PLS_TITLEFORMAT);
    fields.m_strBlackList = field(PLS_BLACKLIST);
    fields.m_nOffset = ParseStationNumber(field(PLS_OFFSET));
    fields.m_nOverlap = ParseStationNumber(field(PLS_OVERLAP));
    fields.m_dwFavorites = static_cast<DWORD>(ParseStationNumber(field(PLS_FAVORITES)));
    fields.m_nRating = ParseStationNumber(field(PLS_RATING));
    fields.m_nSplitSize = ParseStationNumber(field(PLS_SPLITSIZE));
    fields.m_nSplitMode = ParseStationNumber(field(PLS_SPLITMODE));
    return fields;
}

}  // namespace

LONG ParseStationNumber(LPCSTR text)
{
    // Reads the leading number and ignores the rest: "12abc" gives 12, a text without digits 0,
    // and a number out of range the nearest LONG limit.
    return text == nullptr ? 0 : strtol(text, nullptr, 10);
}

StationFields StationFields::ForAddress(LPCSTR url)
{
    StationFields fields;
    fields.m_strFile = url;
    fields.m_strTitleFormat = "%1 - %2";
    fields.m_nSplitMode = SplitByTrack;
    fields.m_nOverlap = 10;
    return fields;
}

StationFields StationFields::FromPlsRow(const CPlsFile& file, int row)
{
    return FieldsOfRow([&file, row](int field) { return file.GetField(row, field); });
}

StationFields StationFields::TakePlsRow(CPlsFile& file, int row)
{
    return FieldsOfRow([&file, row](int field) { return file.TakeField(row, field); });
}

void StationFields::ToPlsRow(CPlsFile& file, int row) const
{
    // The results of SetField are not looked at, so the row must already exist, for example
    // through Reset.
    file.SetField(row, PLS_FILE, m_strFile);
    file.SetField(row, PLS_TITLE, m_strTitle);
    file.SetField(row, PLS_TYPE, m_strType);
    file.SetField(row, PLS_GENRE, m_strGenre);
    file.SetField(row, PLS_TITLEFORMAT, m_strTitleFormat);
    file.SetField(row, PLS_BITRATE, m_strBitrate);
    file.SetField(row, PLS_BLACKLIST, m_strBlackList);
    file.SetField(row, PLS_SPLITSIZE, Decimal(m_nSplitSize));
    file.SetField(row, PLS_SPLITMODE, Decimal(m_nSplitMode));
    file.SetField(row, PLS_OFFSET, Decimal(m_nOffset));
    file.SetField(row, PLS_OVERLAP, Decimal(m_nOverlap));
    file.SetField(row, PLS_RATING, Decimal(m_nRating));
    // The mask passes through a signed number: 0x80000000 is written as -2147483648, which
    // ParseStationNumber turns back into the same bits.
    file.SetField(row, PLS_FAVORITES, Decimal(static_cast<LONG>(m_dwFavorites)));
}

StationEntry::StationEntry(StationFields fields) : StationFields(std::move(fields))
{
}

StationEntry::~StationEntry() = default;

StationInfo* StationEntry::CreateInfo()
{
    // Repeated calls answer the same object, which the entry owns; the pointer is dead after
    // DestroyInfo.
    if (!m_pInfo)
        m_pInfo = std::make_unique<StationInfo>(*this);
    return m_pInfo.get();
}

void StationEntry::DestroyInfo()
{
    m_pInfo.reset();
}
