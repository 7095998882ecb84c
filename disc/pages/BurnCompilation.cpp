/*
 * Keeps the ordered list of paths to record and decides which files an audio disc accepts.
 * Duplicate paths are allowed, and removal by path takes out all of them at once.
 */
#include "BurnCompilation.h"

#include <algorithm>

#include <shlwapi.h>

void BurnCompilation::Append(const CString& path)
{
    m_entries.push_back({path, false});
}

void BurnCompilation::RemoveRows(const std::vector<int>& rows)
{
    // Marking first keeps the row numbers valid until all are handled; out-of-range and repeated
    // rows do no harm.
    for (int row : rows)
        if (row >= 0 && row < Count())
            m_entries[static_cast<size_t>(row)].marked = true;
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const BurnListEntry& entry) { return entry.marked; }),
        m_entries.end());
}

void BurnCompilation::RemovePath(const CString& path)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&path](const BurnListEntry& entry) { return entry.path == path; }),
                    m_entries.end());
}

void BurnCompilation::RemoveFolders()
{
    for (int row = Count() - 1; row >= 0; --row) {
        // RemovePath may take out several duplicates, so the row can lie past the end by now. The
        // path is copied because the reference would point into the vector being changed.
        if (row < Count() && IsFolderPath(PathAt(row)))
            RemovePath(CString(PathAt(row)));
    }
}

int BurnCompilation::Move(int row, int step)
{
    const int target = row + step;
    if (row < 0 || row >= Count() || target < 0 || target >= Count() || Count() < 2)
        return -1;
    std::swap(m_entries[static_cast<size_t>(row)], m_entries[static_cast<size_t>(target)]);
    return target;
}

bool BurnCompilation::AnyExists() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const BurnListEntry& entry) { return PathFileExistsA(entry.path) != FALSE; });
}

bool IsBurnAudioFile(LPCSTR path)
{
    CString extension = PathFindExtensionA(path);
    if (extension.GetLength() < 2)
        return false;
    extension.MakeLower();
    CString list = kBurnAudioExtensions;
    // The closing dot makes only whole extensions match: ".mp3." is found, ".mp." is not.
    list += ".";
    return list.Find(extension + ".") >= 0;
}

bool AcceptsDroppedBurnFile(LPCSTR path, bool audioMode)
{
    return !audioMode || IsBurnAudioFile(path);
}

bool IsFolderPath(LPCSTR path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
