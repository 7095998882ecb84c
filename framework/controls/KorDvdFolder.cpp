/*
 * Finds the DVD folder behind a user's choice and measures its title sets. KorLargestTitleSet adds
 * up one set at a time through AddTitleSet and keeps the largest sum.
 */
#include "KorDvdFolder.h"

#include "KORFileTool.h"
#include "KorAppHelpers.h"

namespace {

CString WithoutTrailingBackslashes(CString path)
{
    path.TrimRight('\\');
    return path;
}

bool HoldsDvdFiles(const CString& folder)
{
    return FileExists(folder + "\\VIDEO_TS.IFO") && FileExists(folder + "\\VIDEO_TS.BUP");
}

// Adds the sizes of the counted files of one title set; false when the set has no file at all.
bool AddTitleSet(const CString& pattern, ULONGLONG& total, bool& counted)
{
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA(pattern, &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    do {
        CString name(fd.cFileName);
        name.MakeUpper();
        // Leaves out the menu VOB and the backup; continue still runs the loop condition, so the
        // search moves on to the next file.
        if (name.Find("_0.VOB") >= 0 || name.Find(".BUP") >= 0)
            continue;
        // The size comes in two 32-bit halves, joined here so that files of 4 GB and more count
        // fully.
        total += (static_cast<ULONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
        counted = true;
    } while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    return true;
}

}  // namespace

ULONGLONG KorFolderSize(LPCSTR path)
{
    return CKORFileTool::GetFolderSize(path, FALSE);
}

bool KorLargestTitleSet(LPCSTR root, ULONGLONG& largest)
{
    const CString folder = WithoutTrailingBackslashes(root) + "\\VIDEO_TS\\";
    // Stays set once a file of any set was counted, so the result is false when nothing was.
    bool counted = false;
    largest = 0;
    for (int n = 1; n <= 99; ++n) {
        CString pattern;
        pattern.Format("%sVTS_%.02d_*", static_cast<LPCSTR>(folder), n);
        ULONGLONG total = 0;
        // The first number without files ends the search: with sets 01, 02 and 04, the last is not
        // measured.
        if (!AddTitleSet(pattern, total, counted))
            break;
        if (total > largest)
            largest = total;
    }
    return counted;
}

CString KorDvdFolderOfChoice(LPCSTR chosen)
{
    CString folder = WithoutTrailingBackslashes(chosen);
    CString tail = folder.Right(9);
    // "D:\Film" becomes "D:\Film\VIDEO_TS" unless the DVD files lie directly in it; the final
    // check gives an empty string when neither place holds them.
    if (tail.CompareNoCase("\\VIDEO_TS") != 0 && !HoldsDvdFiles(folder))
        folder += "\\VIDEO_TS";
    return HoldsDvdFiles(folder) ? folder : CString();
}
