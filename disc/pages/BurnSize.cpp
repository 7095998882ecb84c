/*
 * Works out how much disc space files, folders and audio tracks take, in bytes or whole megabytes.
 * Folders are summed recursively, and what cannot be read counts as 0.
 */
#include "BurnSize.h"

#include <windows.h>

namespace {

uint64_t FolderSize(const CString& folder)
{
    uint64_t total = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(folder + "\\*", &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const CString name = data.cFileName;
        // Junctions and links are left out, as the disc leaves them out: one may lead back up the tree.
        if (name == "." || name == ".." || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            total += FolderSize(folder + "\\" + name);
        else
            total += (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return total;
}

}  // namespace

uint64_t AudioBytesAsDataBytes(uint64_t pcmBytes)
{
    // An audio sector holds 2352 bytes and a data sector 2048, so 176400 bytes become 153600.
    // Multiplying first keeps the precision.
    return pcmBytes * 2048 / 2352;
}

int BytesToWholeMB(uint64_t bytes)
{
    // Rounds down: 1048575 bytes give 0.
    return static_cast<int>(bytes / 1048576);
}

uint64_t DataSizeOfPath(LPCSTR path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 0;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        CString folder = path;
        // FolderSize adds its own backslash, so "C:\" must arrive as "C:".
        folder.TrimRight('\\');
        return FolderSize(folder);
    }
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}
