/*
 * Refreshes a station file's backup after counting the numbered lines of both as plain text, so
 * that a fuller backup outlives a damaged file.
 */
#include "StationFileBackup.h"

#include "KorTrace.h"
#include "PlaylistText.h"

#include <string>
#include <vector>

namespace {

// The lines "<key><number>=<value>" with a value, however damaged the rest of the file is.
size_t NumberedValues(LPCSTR path)
{
    std::vector<std::string> lines;
    ReadPlaylistLines(path, lines);
    size_t count = 0;
    for (const std::string& line : lines) {
        const size_t equals = line.find('=');
        // "File1=x" counts; "File1=" and "numberofentries=5" do not, as a digit must stand before
        // the first equals sign and some text after it.
        if (equals != std::string::npos && equals + 1 < line.size() && line.find_first_of("0123456789") < equals)
            ++count;
    }
    return count;
}

bool Exists(LPCSTR path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

HRESULT KeepStationFileBackup(LPCSTR path)
{
    const CString backup = CString(path) + ".bak";
    if (!Exists(path) || (Exists(backup) && NumberedValues(backup) > NumberedValues(path)))
        return S_OK;
    KorTrace(KORTRACE_ALL, "Keeping '%s' as '%s'\n", path, static_cast<LPCSTR>(backup));
    return CopyFileA(path, backup, FALSE) ? S_OK : E_FAIL;
}
