/*
 * Tests file names against a list of extensions and edits a vector of entries in place by row
 * number, leaving rows outside the vector alone.
 */
#include "AudioConvertList.h"

#include <shlwapi.h>

#include <algorithm>

bool IsConvertibleAudioPath(LPCSTR path, LPCSTR extensions)
{
    const LPCSTR dot = PathFindExtensionA(path);
    if (dot == nullptr || dot[0] != '.' || dot[1] == '\0')
        return false;
    const CString extension(dot + 1);
    const CString list(extensions);
    int start = 0;
    while (start >= 0) {
        // For ".wav.mp3" this yields "wav" and "mp3"; the next call sets start to -1, which ends
        // the loop.
        const CString next = list.Tokenize(".", start);
        if (start >= 0 && next.CompareNoCase(extension) == 0)
            return true;
    }
    return false;
}

void RemoveAudioConvertRows(std::vector<AudioConvertEntry>& entries, const std::vector<int>& rows)
{
    // Marking first keeps the row numbers valid: erasing row 2 at once would turn row 3 into row
    // 2. Duplicate rows do no harm.
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(entries.size()))
            entries[row].marked = true;
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [](const AudioConvertEntry& entry) { return entry.marked; }),
        entries.end());
}

int MoveAudioConvertEntry(std::vector<AudioConvertEntry>& entries, int row, int step)
{
    const int target = row + step;
    const int count = static_cast<int>(entries.size());
    if (count < 2 || row < 0 || row >= count || target < 0 || target >= count)
        return -1;
    std::swap(entries[row], entries[target]);
    return target;
}
