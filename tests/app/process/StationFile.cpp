/*
 * Builds playlist text and lends the user's station list to a test. The scope object remembers the
 * file's bytes and whether a backup lay beside it, writes the test's stations, and undoes both
 * when destroyed. Bravik must therefore start after its construction and end before its
 * destruction.
 */
#include "StationFile.h"

#include "support/TempFolder.h"

#include <shlobj.h>

namespace processtests {

CString StationFilePath()
{
    char folder[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
    return CString(folder) + "\\Pellworth Media\\Bravik\\Station.pls";
}

std::string PlaylistText(const std::vector<TestStation>& stations)
{
    // Entries count from 1: one station gives numberofentries=1, File1 and Title1.
    std::string text = "[playlist]\r\nnumberofentries=" + std::to_string(stations.size()) + "\r\n";
    for (size_t i = 0; i < stations.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        text += "File" + number + "=" + stations[i].url + "\r\nTitle" + number + "=" + stations[i].title + "\r\n";
    }
    return text + "Version=2\r\n";
}

StationFileScope::StationFileScope(const std::vector<TestStation>& stations)
    : m_bExisted(testsupport::FileExistsAt(StationFilePath())),
      m_before(m_bExisted ? testsupport::ReadFileBytes(StationFilePath()) : std::string()),
      m_bBackupExisted(testsupport::FileExistsAt(StationFilePath() + ".bak"))
{
    // The initialisers have already read the old list, which the write below replaces.
    const CString path = StationFilePath();
    SHCreateDirectoryExA(nullptr, path.Left(path.ReverseFind('\\')), nullptr);
    testsupport::WriteFileBytes(path, PlaylistText(stations));
}

StationFileScope::~StationFileScope()
{
    if (m_bExisted)
        testsupport::WriteFileBytes(StationFilePath(), m_before);
    else
        DeleteFileA(StationFilePath());
    // A backup that was there before the test stays.
    if (!m_bBackupExisted)
        DeleteFileA(StationFilePath() + ".bak");
}

}  // namespace processtests
