// The radio's station list "Station.pls" of the prefix's user, as Bravik
// reads it at start, and playlists of loopback stations.
#pragma once

#include <afx.h>

#include <string>
#include <vector>

namespace processtests {

struct TestStation
{
    std::string title;
    std::string url;
};

// The station list in the user's application data folder.
CString StationFilePath();
// A PLS playlist of the stations.
std::string PlaylistText(const std::vector<TestStation>& stations);

// Gives the station list the stations for the time of the object; what was
// there before comes back afterwards, and a backup that Bravik kept of the
// list meanwhile goes.
class StationFileScope
{
public:
    explicit StationFileScope(const std::vector<TestStation>& stations);
    ~StationFileScope();
    StationFileScope(const StationFileScope&) = delete;
    StationFileScope& operator=(const StationFileScope&) = delete;

private:
    bool m_bExisted;
    std::string m_before;
    bool m_bBackupExisted;
};

}  // namespace processtests
