/*
 * Turns the dialog's rows into two parallel lists, the names kept and where each came from, and
 * hands them over in one call.
 */
#include "FavoriteRows.h"

#include "KorAppHelpers.h"
#include "RadioResource.h"
#include "StationList.h"

#include <algorithm>

namespace {

bool HasName(const std::vector<CString>& names, const CString& name)
{
    return std::any_of(names.begin(), names.end(), [&](const CString& n) { return n.CompareNoCase(name) == 0; });
}

}  // namespace

CString NewFavoriteName(const std::vector<CString>& names)
{
    const CString base = LoadModuleString(IDS_RADIO_NEW_FAVORITE);
    CString name = base;
    // With the plain name and "(1)" taken, the result ends in "(2)".
    for (int n = 1; HasName(names, name); ++n)
        name.Format("%s (%d)", static_cast<LPCSTR>(base), n);
    return name;
}

int ApplyFavoriteRows(CStationList& list, const std::vector<FavoriteRow>& rows)
{
    std::vector<CString> names;
    std::vector<int> from;
    int added = -1;
    for (const FavoriteRow& row : rows) {
        // The station file drops empty names, which would move the later ones.
        if (row.strName.IsEmpty() || HasName(names, row.strName))
            continue;
        // The size before the push is the index the name is about to get. Skipped rows do not
        // count: "A", an empty row and a new "B" give 1.
        if (row.nFrom < 0)
            added = static_cast<int>(names.size());
        names.push_back(row.strName);
        from.push_back(row.nFrom);
    }
    list.ReplaceFavorites(names, from);
    return added;
}
