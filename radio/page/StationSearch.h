// The matching rules of the station search: which stations hold the search
// text in the ticked fields, and which row Find Next lands on.
#pragma once

#include <afx.h>

#include <array>
#include <functional>

struct StationSearchOptions
{
    BOOL byName = TRUE;
    BOOL byGenre = TRUE;
    BOOL byBitrate = TRUE;
    BOOL byType = TRUE;
    BOOL ignoreCase = TRUE;
    BOOL ignoreWhitespace = TRUE;
};

// The text as it is compared: whitespace (space, tab, vertical tab, form
// feed, line feed, carriage return) removed and upper-cased, as ticked.
CString PrepareSearchText(const CString& text, const StationSearchOptions& options);

// The name, genre, bit rate and type of a station, in that order.
using StationSearchFields = std::array<CString, 4>;

// True when one of the ticked fields, prepared, contains the prepared text.
bool StationMatches(const StationSearchFields& fields, const CString& preparedText,
                    const StationSearchOptions& options);

// The row Find Next selects: from the row after selectedRow (row 0 without a
// selection, -1, or when that lies beyond the last row) to the end, then
// from row 0, until it comes back; -1 when no row matches.
int FindNextMatchingRow(int rowCount, int selectedRow, const std::function<bool(int row)>& matches);

class CStationList;
class StationEntry;

// The search-results bit of the favourites mask.
const DWORD kSearchResultsBit = 0x80000000;

StationSearchFields SearchFieldsOf(const StationEntry& entry);
// Clears the search-results bit of every station of the list and sets it
// where the station matches the text; the number marked.
int MarkSearchResults(CStationList& list, const CString& text, const StationSearchOptions& options);
