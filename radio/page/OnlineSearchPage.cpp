/*
 * Turns the database's station list into an HTML page. The list is downloaded to a temporary file,
 * split into stations and written as a table, with the text of each station escaped on the way. A
 * failed download leaves the text empty and so ends in the same page as an empty list.
 */
#include "OnlineSearchPage.h"

#include "OnlineDatabase.h"

#include <KORFileTool.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

CString Field(const std::vector<std::string>& fields, size_t index)
{
    // A line with too few cells gives empty fields. Trimming also removes the carriage return that
    // getline leaves on the last cell of a CRLF line, so "128\r" becomes "128".
    CString text = index < fields.size() ? CString(fields[index].c_str()) : CString();
    text.Trim();
    return text;
}

}  // namespace

std::vector<OnlineStation> ParseOnlineStations(const std::string& text)
{
    std::vector<OnlineStation> stations;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t'))
            fields.push_back(cell);
        OnlineStation station{Field(fields, 0), Field(fields, 1), Field(fields, 2), Field(fields, 3)};
        // Drops blank lines and a heading line as well, since neither starts with a number.
        if (IsOnlineStationId(station.id))
            stations.push_back(station);
    }
    return stations;
}

// Works in one pass over the source, so the "&" of an inserted reference is not escaped again:
// "A&B" becomes "A&amp;B".
CString HtmlEscape(const CString& text)
{
    CString escaped;
    for (int i = 0; i < text.GetLength(); ++i) {
        switch (text[i]) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += text[i];
        }
    }
    return escaped;
}

CString BuildOnlineSearchPage(const std::vector<OnlineStation>& stations, const CString& database)
{
    CString page = "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\"><title>Online Search</title></head>\n"
                   "<body>\n";
    if (stations.empty()) {
        page += "<p>No stations found.</p>\n";
    } else {
        page += "<table>\n<tr><th>Name</th><th>Genre</th><th>Bit Rate</th></tr>\n";
        for (const OnlineStation& station : stations) {
            CString row;
            // The casts are needed because Format takes variable arguments; the temporary strings
            // live until the call ends. Station text is passed as arguments, so a "%" in a name is
            // not read as a format.
            row.Format("<tr><td><a href=\"%s\">%s</a></td><td>%s</td><td>%s</td></tr>\n",
                       static_cast<LPCSTR>(HtmlEscape(OnlineStationPlaylistUrl(database, station.id))),
                       static_cast<LPCSTR>(HtmlEscape(station.name)), static_cast<LPCSTR>(HtmlEscape(station.genre)),
                       static_cast<LPCSTR>(HtmlEscape(station.bitrate)));
            page += row;
        }
        page += "</table>\n";
    }
    page += "</body></html>\n";
    return page;
}

CString LoadOnlineSearchPage(const CString& database)
{
    std::string text;
    const CString path = CKORFileTool::GetTempFileName("txt");
    if (!path.IsEmpty() && CKORFileTool::DownloadUrlToFile(OnlineStationListUrl(database), path)) {
        // The stream is closed at the end of this block, before DeleteFileA, since Windows would
        // not delete the file while it is open here.
        std::ifstream file(static_cast<LPCSTR>(path), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (!path.IsEmpty())
        DeleteFileA(path);
    return BuildOnlineSearchPage(ParseOnlineStations(text), database);
}
