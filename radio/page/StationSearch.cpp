/*
 * MarkSearchResults prepares the search text once; StationMatches then prepares the ticked fields
 * with the same options until one contains that text. The outcome is kept as a bit in the entry's
 * m_dwFavorites. FindNextMatchingRow only walks row numbers and leaves the test to its caller.
 */
#include "StationSearch.h"

#include <StationList.h>

CString PrepareSearchText(const CString& text, const StationSearchOptions& options)
{
    CString prepared = text;
    if (options.ignoreWhitespace)
        for (char blank : {' ', '\t', '\v', '\f', '\n', '\r'})
            prepared.Remove(blank);
    if (options.ignoreCase)
        prepared.MakeUpper();
    return prepared;
}

bool StationMatches(const StationSearchFields& fields, const CString& preparedText, const StationSearchOptions& options)
{
    // Must keep the order of SearchFieldsOf, since the index pairs each tick with its field.
    const BOOL ticked[] = {options.byName, options.byGenre, options.byBitrate, options.byType};
    for (size_t i = 0; i < fields.size(); ++i)
        if (ticked[i] && PrepareSearchText(fields[i], options).Find(preparedText) >= 0)
            return true;
    return false;
}

int FindNextMatchingRow(int rowCount, int selectedRow, const std::function<bool(int row)>& matches)
{
    if (rowCount <= 0)
        return -1;
    // With 5 rows and row 4 selected this gives 5, which wraps to 0.
    int start = selectedRow < 0 ? 0 : selectedRow + 1;
    if (start >= rowCount)
        start = 0;
    int row = start;
    do {
        if (matches(row))
            return row;
        // The selected row comes last, so it is found again when nothing else matches.
        row = (row + 1) % rowCount;
    } while (row != start);
    return -1;
}

StationSearchFields SearchFieldsOf(const StationEntry& entry)
{
    return {entry.m_strTitle, entry.m_strGenre, entry.m_strBitrate, entry.m_strType};
}

int MarkSearchResults(CStationList& list, const CString& text, const StationSearchOptions& options)
{
    const CString prepared = PrepareSearchText(text, options);
    int marked = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        StationEntry* entry = list.GetAt(i);
        entry->m_dwFavorites &= ~kSearchResultsBit;
        if (StationMatches(SearchFieldsOf(*entry), prepared, options)) {
            entry->m_dwFavorites |= kSearchResultsBit;
            ++marked;
        }
    }
    return marked;
}
