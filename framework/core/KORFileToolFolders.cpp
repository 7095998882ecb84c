// Sizes, removal, folder creation and the temporary folder.
#include "KORFileTool.h"

#include "KorAppHelpers.h"
#include "KorTrace.h"

#include <direct.h>

namespace {

// The invalid value has all bits set, the directory bit too, so without the first test a missing
// path would count as a folder.
bool IsFolder(LPCSTR path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsDots(LPCSTR name)
{
    return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

CString WithBackslash(CString folder)
{
    if (folder.Right(1) != "\\")
        folder += '\\';
    return folder;
}

CString CurrentFolder()
{
    char buf[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, buf);
    return WithBackslash(buf);
}

// Cuts a folder down to the root that the drive test takes: "D:\Temp\" gives "D:\", and
// "\\srv\share\tmp\" gives "\\srv\share\". A network path with no backslash after the share is
// used whole.
CString DriveRoot(const CString& folder)
{
    if (folder.Left(2) == "\\\\") {
        int server = folder.Find('\\', 2);
        int share = server >= 0 ? folder.Find('\\', server + 1) : -1;
        return share >= 0 ? folder.Left(share + 1) : WithBackslash(folder);
    }
    return folder.Left(3);
}

}  // namespace

// Returns 0 both for an empty file and for one that cannot be opened, so callers cannot tell them
// apart. Sharing for read and write lets the open succeed while another program is writing the
// file.
ULONGLONG CKORFileTool::GetFileSize(LPCSTR path)
{
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info;
    ULONGLONG size = 0;
    // The size comes in two 32-bit halves: high 1 and low 5 make 4294967296 + 5 = 4294967301.
    if (GetFileInformationByHandle(h, &info))
        size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    CloseHandle(h);
    return size;
}

// An all-zero FILETIME stands for failure. A successful result is in UTC, as the file system
// reports it.
FILETIME CKORFileTool::GetFileLastWriteTime(LPCSTR path)
{
    FILETIME time = {};
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return time;
    if (!GetFileTime(h, nullptr, nullptr, &time))
        time = FILETIME();
    CloseHandle(h);
    return time;
}

// Adds up file sizes depth first, with one search handle open for each folder level. A folder that
// cannot be listed counts as 0 and does not stop the sum.
ULONGLONG CKORFileTool::GetFolderSize(LPCSTR folder, BOOL recurse)
{
    CString path(folder);
    while (path.Find("\\\\") >= 0)
        path.Replace("\\\\", "\\");
    ULONGLONG total = 0;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(path + "\\*.*", &fd);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (IsDots(fd.cFileName))
            continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (recurse)
                total += GetFolderSize(path + "\\" + fd.cFileName, TRUE);
        } else {
            total += (static_cast<ULONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
        }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return total;
}

CString CKORFileTool::FormatSizeKB(ULONGLONG size)
{
    CString number = "0";
    if (size != 0) {
        CString digits;
        // 2000000 bytes give 2000000 / 1024 + 1 = 1954.
        digits.Format("%I64u", size / 1024 + 1);
        char formatted[64] = "";
        // With no format given, the locale's decimals are added, for example "1,954.00" in US
        // English. They mean nothing for whole kilobytes and are cut off below.
        if (GetNumberFormatA(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, digits, nullptr, formatted,
                             sizeof(formatted)) > 0) {
            number = formatted;
            char decimal[8] = "";
            GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE, decimal, sizeof(decimal));
            // The decimal separator is read with the same locale and flags as the number, so the
            // two match. The loop moves on to its last occurrence, and the text before that is
            // kept.
            int cut = decimal[0] != 0 ? number.Find(decimal) : -1;
            for (int next = cut; next >= 0; next = number.Find(decimal, next + 1))
                cut = next;
            if (cut >= 0)
                number = number.Left(cut);
        } else {
            number = digits;
        }
    }
    return number + " " + LoadModuleString(30017);
}

CString CKORFileTool::GetFileSizeText(LPCSTR path)
{
    return FormatSizeKB(GetFileSize(path));
}

BOOL CKORFileTool::Remove(LPCSTR pattern)
{
    if (pattern == nullptr)
        return FALSE;
    // The search returns bare names, so the pattern's folder has to be put in front of each before
    // deleting.
    CString folder = GetFileNamePart(pattern, partDrive | partFolder);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    BOOL ok = TRUE;
    do {
        if (IsDots(fd.cFileName) || (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        // The first failure ends the loop: files already deleted stay deleted and later matches
        // are not tried.
        if (!DeleteFileA(folder + fd.cFileName)) {
            KorTrace(KORTRACE_ALL, "CKORFileTool::Remove(%s) failed\n", pattern);
            ok = FALSE;
            break;
        }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return ok;
}

// Works from the innermost folder outwards, each call passing a shorter parent until one exists or
// no separator is left beyond the first character. The parent's result is ignored because the
// final test on the full path decides.
BOOL CKORFileTool::CreateFolderPath(CString& path)
{
    if (IsFolder(path))
        return TRUE;
    int cut = path.ReverseFind('\\');
    if (cut < 0)
        cut = path.ReverseFind('/');
    if (cut > 0) {
        CString parent = path.Left(cut);
        CreateFolderPath(parent);
    }
    // A path with a trailing separator names the folder just created.
    return _mkdir(path) == 0 || IsFolder(path);
}

// Tries the folder itself first and climbs to the parent only when that fails. Only backslashes
// separate components here. The recursion ends with FALSE at a part without one, such as the "Z:"
// of a missing drive.
BOOL KorCreateDirectoryChain(LPCSTR path)
{
    if (path == nullptr)
        return FALSE;
    if (CreateDirectoryA(path, nullptr) || IsFolder(path))
        return TRUE;
    CString text(path);
    int cut = text.ReverseFind('\\');
    if (cut < 0 || !KorCreateDirectoryChain(text.Left(cut)))
        return FALSE;
    CreateDirectoryA(path, nullptr);
    // The folder's presence decides, not the second create call, so a folder made by another
    // thread in the meantime also counts.
    return IsFolder(path);
}

// Picks the folder in two stages: first one that exists or can be created, then a check that it is
// on a fixed or RAM disk. The result ends in a backslash in every branch.
CString KorFileToolRules::ChooseTempFolder(LPCSTR tempPath, LPCSTR windowsFolder, LPCSTR currentFolder,
                                           UINT(WINAPI* driveType)(LPCSTR root))
{
    CString folder = WithBackslash(tempPath != nullptr && *tempPath ? CString(tempPath) : CString(currentFolder));
    if (IsFolder(folder) || KorCreateDirectoryChain(folder.Left(folder.GetLength() - 1))) {
        // The Windows folder itself is not used for temporary files; the current folder takes its
        // place.
        if (folder.CompareNoCase(WithBackslash(windowsFolder)) == 0)
            folder = WithBackslash(currentFolder);
    } else {
        // Neither there nor creatable: the current folder, unless something
        // named "C" lies there, in which case C:\tmp\ is made and used.
        CString current = WithBackslash(currentFolder);
        if (GetFileAttributesA(current + "C") == INVALID_FILE_ATTRIBUTES) {
            folder = current;
        } else {
            folder = "C:\\tmp\\";
            KorCreateDirectoryChain("C:\\tmp");
        }
    }
    // A current folder chosen above is tested as well, so a program started from a network share
    // or a removable disk ends up in C:\tmp\.
    UINT type = driveType(DriveRoot(folder));
    if (type != DRIVE_FIXED && type != DRIVE_RAMDISK) {
        folder = "C:\\tmp\\";
        KorCreateDirectoryChain("C:\\tmp");
    }
    return folder;
}

CString CKORFileTool::GetTempFolder()
{
    char temp[MAX_PATH] = "";
    DWORD n = GetTempPathA(MAX_PATH, temp);
    // A result of MAX_PATH or more is the size needed, not a length, and the buffer then holds no
    // usable path. Emptying it makes ChooseTempFolder start from the current folder.
    if (n == 0 || n >= MAX_PATH)
        temp[0] = 0;
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    return KorFileToolRules::ChooseTempFolder(temp, windows, CurrentFolder(), GetDriveTypeA);
}

// The numbers are tried upwards from 1, so the lowest free one is used. The empty file stays
// behind for the caller to fill or delete. An empty string means that no file could be created.
CString CKORFileTool::GetTempFileName(LPCSTR extension)
{
    CString folder = GetTempFolder();
    CString ext = extension != nullptr && *extension ? CString(extension) : CString("tmp");
    // Both "txt" and ".txt" are accepted, since the format below adds the dot.
    ext.TrimLeft('.');
    for (int n = 1;; ++n) {
        CString path;
        path.Format("%sCTT%d.%s", static_cast<LPCSTR>(folder), n, static_cast<LPCSTR>(ext));
        if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
            continue;
        // Creating the file reserves the name against other callers.
        HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return path;
        }
        // If another caller took the name after the test above, CREATE_NEW fails with one of these
        // errors and the next number is tried. Other errors, such as a denied write, would repeat
        // for each number, so they end the loop.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return CString();
    }
}
