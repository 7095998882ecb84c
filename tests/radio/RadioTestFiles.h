// The program's temporary files ("CTT<n>.<ext>"), to show that a network
// command leaves none behind.
#pragma once

#include <KORFileTool.h>

#include <afx.h>

#include <string>
#include <vector>

inline std::vector<std::string> TemporaryFiles()
{
    std::vector<std::string> names;
    CFileFind find;
    for (BOOL more = find.FindFile(CKORFileTool::GetTempFolder() + "CTT*.*"); more;) {
        more = find.FindNextFile();
        names.push_back(find.GetFileName().GetString());
    }
    return names;
}

// A playlist of one station.
inline std::string OneStationPls(const std::string& url, const std::string& title)
{
    return "[playlist]\nnumberofentries=1\nFile1=" + url + "\nTitle1=" + title + "\nLength1=-1\nVersion=2\n";
}
