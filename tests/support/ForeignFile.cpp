/*
 * Creates an empty file under a wide-character name, and notes whether that name really is beyond
 * the ANSI code page of the machine running the test.
 */
#include "support/ForeignFile.h"

#include <shlwapi.h>

namespace testsupport {

ForeignFile::ForeignFile(const TempFolder& folder, LPCWSTR name)
{
    WCHAR wideFolder[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, folder.Path(), -1, wideFolder, MAX_PATH);
    path = std::wstring(wideFolder) + L"\\" + name;
    BOOL defaulted = FALSE;
    char ansi[MAX_PATH];
    // Windows sets defaulted when a character had to be replaced because the code page lacks it.
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, ansi, MAX_PATH, nullptr, &defaulted);
    // CREATE_NEW refuses a file that already exists, and made then stays false.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    made = defaulted && h != INVALID_HANDLE_VALUE;
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
}

ForeignFile::~ForeignFile()
{
    DeleteFileW(path.c_str());
}

CString ForeignFile::ShortName() const
{
    WCHAR shortPath[MAX_PATH] = {};
    if (GetShortPathNameW(path.c_str(), shortPath, MAX_PATH) == 0)
        return CString();
    char ansi[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, PathFindFileNameW(shortPath), -1, ansi, MAX_PATH, nullptr, nullptr);
    return ansi;
}

}  // namespace testsupport
