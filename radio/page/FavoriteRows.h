// What the favourites dialog's rows make of the station list's favourites.
// Names compare as the list view finds them: whole, ignoring case.
#pragma once

#include <afx.h>

#include <vector>

class CStationList;

struct FavoriteRow
{
    CString strName;
    // The favourite the row was filled from; -1 for a row added in the dialog.
    int nFrom = -1;
};

// "New Favorite", or "New Favorite (n)" with the first n from 1 that no name has.
CString NewFavoriteName(const std::vector<CString>& names);

// Makes the rows the list's favourites, in row order: a favourite keeps its
// members under its row's name; a favourite whose row is gone, whose name
// is empty or whose name an earlier row has, goes with its members; an added
// row becomes a new favourite unless its name is empty or an earlier row's. The index of the last new
// favourite, -1 when none.
int ApplyFavoriteRows(CStationList& list, const std::vector<FavoriteRow>& rows);
