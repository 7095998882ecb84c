// The page of the online search: the stations of the online database,
// read from its station list and written as HTML whose links lead to each
// station's playlist.
#pragma once

#include <afx.h>

#include <string>
#include <vector>

struct OnlineStation
{
    CString id;
    CString name;
    CString genre;
    CString bitrate;
};

// The stations of a station-list text (OnlineStationListUrl): lines of
// "id<TAB>name<TAB>genre<TAB>bit rate"; lines whose id is not a number are skipped.
std::vector<OnlineStation> ParseOnlineStations(const std::string& text);

// "&", "<", ">", '"' and "'" as character references.
CString HtmlEscape(const CString& text);

// The whole page: a table of the stations, each name a link to its playlist
// under the database; a line of its own when there are none.
CString BuildOnlineSearchPage(const std::vector<OnlineStation>& stations, const CString& database);

// Downloads the station list of the database and builds the page from it
// (an empty list when the download fails).
CString LoadOnlineSearchPage(const CString& database);
