// Path splitting, short and long forms, name cleaning and unique names.
#include "KORFileTool.h"

#include <shlobj.h>
#include <mutex>
#include <vector>

namespace {

// The four parts joined in this order give the path back unchanged.
struct PathParts
{
    CString drive, folder, name, extension;
};

// Pure text work, with no look at the disk. "C:\dir\a.tar.gz" splits into "C:", "\dir\", "a.tar"
// and ".gz".
PathParts Split(const CString& path)
{
    PathParts parts;
    int start = 0;
    if (path.GetLength() >= 2 && path[1] == ':') {
        parts.drive = path.Left(2);
        start = 2;
    }
    int lastSeparator = -1;
    for (int i = start; i < path.GetLength(); ++i)
        if (path[i] == '\\' || path[i] == '/')
            lastSeparator = i;
    if (lastSeparator >= 0) {
        parts.folder = path.Mid(start, lastSeparator + 1 - start);
        start = lastSeparator + 1;
    }
    CString file = path.Mid(start);
    // The dot is searched only behind the last separator, so "C:\v1.2\file" has no extension. A
    // name like ".cfg" is all extension, with an empty name.
    int dot = file.ReverseFind('.');
    if (dot >= 0) {
        parts.name = file.Left(dot);
        parts.extension = file.Mid(dot);
    } else {
        parts.name = file;
    }
    return parts;
}

// Lists the path's content instead of asking for its attributes. In an ordinary folder the first
// match is the "." entry, which carries the directory attribute.
bool IsExistingFolder(const CString& path)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(path + "\\*.*", &fd);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Names handed out by MakeUniqueFileName in this process, added by its
// callers on any thread while they hold HandedOutLock.
std::vector<CString>& HandedOutNames()
{
    static std::vector<CString> names;
    return names;
}

std::mutex& HandedOutLock()
{
    static std::mutex lock;
    return lock;
}

// The caller must hold HandedOutLock, as the list may grow on another thread. Case is ignored, as
// Windows file names ignore it.
bool WasHandedOut(const CString& path)
{
    for (const CString& name : HandedOutNames())
        if (name.CompareNoCase(path) == 0)
            return true;
    return false;
}

bool Exists(const CString& path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// Lets the shell parse the path into an item list and turn that back into text. Any failed step
// gives an empty string. The list belongs to the caller and goes back to the COM task allocator.
CString ShellLongPath(LPCSTR path)
{
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)))
        return CString();
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
    LPITEMIDLIST items = nullptr;
    CString result;
    if (SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, wide, nullptr, &items, nullptr))) {
        char buf[MAX_PATH];
        if (SHGetPathFromIDListA(items, buf))
            result = buf;
        CoTaskMemFree(items);
    }
    desktop->Release();
    return result;
}

}  // namespace

CString CKORFileTool::GetFileNamePart(LPCSTR path, int mask)
{
    if (path == nullptr)
        return CString();
    CString text(path);
    // The added backslash makes Split put the last component into the folder part: an existing
    // "C:\dir" gives the folder "\dir\" and an empty name.
    if (IsExistingFolder(text) && text.Right(1) != "\\" && text.Right(1) != "/")
        text += '\\';
    PathParts parts = Split(text);
    CString result;
    if (mask & partDrive)
        result += parts.drive;
    if (mask & partFolder)
        result += parts.folder;
    if (mask & partName)
        result += parts.name;
    if (mask & partExtension)
        result += parts.extension;
    return result;
}

CString KorGetFileNameWithExt(LPCSTR path)
{
    return CKORFileTool::GetFileNamePart(path, CKORFileTool::partName | CKORFileTool::partExtension);
}

CString CKORFileTool::GetShortPath(LPCSTR path)
{
    if (path == nullptr || !Exists(path))
        return CString();
    char buf[MAX_PATH];
    DWORD n = GetShortPathNameA(path, buf, MAX_PATH);
    // The call returns the length on success, but the size needed when the buffer is too small, so
    // only values below MAX_PATH mean that buf is filled.
    if (n > 0 && n < MAX_PATH)
        return CString(buf);
    if (GetLastError() == ERROR_NOT_SUPPORTED)
        return BuildShortPath(path);
    return CString();
}

// Replaces each component by the alternate name the file system reports, searching below the part
// already converted. If any component is not found, the input comes back untouched, not half
// converted.
CString CKORFileTool::BuildShortPath(LPCSTR path)
{
    CString input(path);
    CString text = input;
    text.Trim();
    CString built;
    int pos = 0;
    if (text.Left(2) == "\\\\") {
        // \\server\share\ in upper case.
        int server = text.Find('\\', 2);
        int share = server >= 0 ? text.Find('\\', server + 1) : -1;
        if (share < 0)
            share = text.GetLength();
        built = text.Left(share) + "\\";
        built.MakeUpper();
        pos = share + 1;
    } else if (text.GetLength() >= 2 && text[1] == ':') {
        built = text.Left(2) + "\\";
        pos = (text.GetLength() > 2 && text[2] == '\\') ? 3 : 2;
    } else if (text.Left(1) == "\\") {
        built = "\\";
        pos = 1;
    }
    // The prefix, where there is one, already ends in a backslash, so the first component is added
    // without another.
    bool first = true;
    while (pos < text.GetLength()) {
        int next = text.Find('\\', pos);
        if (next < 0)
            next = text.GetLength();
        CString component = text.Mid(pos, next - pos);
        pos = next + 1;
        // Doubled or trailing backslashes give empty components, which are skipped.
        if (component.IsEmpty())
            continue;
        WIN32_FIND_DATAA fd;
        CString probe = built + (first ? "" : "\\") + component;
        HANDLE h = FindFirstFileA(probe, &fd);
        if (h == INVALID_HANDLE_VALUE)
            return input;
        FindClose(h);
        built += (first ? "" : "\\");
        // The alternate name is empty when the entry has no separate short name; its normal name
        // is then used.
        built += fd.cAlternateFileName[0] != 0 ? fd.cAlternateFileName : fd.cFileName;
        first = false;
    }
    return built;
}

CString CKORFileTool::GetLongPath(LPCSTR path)
{
    if (path == nullptr || !Exists(path))
        return CString();
    typedef DWORD(WINAPI * GetLongPathNameFn)(LPCSTR, LPSTR, DWORD);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    // Looked up at run time, so the program still loads where kernel32 lacks the function; the
    // shell route takes over there.
    auto getLongPathName = kernel ? reinterpret_cast<GetLongPathNameFn>(GetProcAddress(kernel, "GetLongPathNameA"))
                                  : nullptr;
    if (getLongPathName == nullptr)
        return ShellLongPath(path);
    char buf[MAX_PATH];
    DWORD n = getLongPathName(path, buf, MAX_PATH);
    if (n == 0)
        return CString();
    // The long form does not fit the buffer, so the path is returned as it was given.
    if (n >= MAX_PATH)
        return CString(path);
    return CString(buf);
}

// On success path holds the free name, which may be the one passed in; on failure it is unchanged.
// No file is created, so only remember keeps a second call from getting the same name before the
// first caller has made its file.
HRESULT CKORFileTool::MakeUniqueFileName(CString& path, BOOL remember)
{
    if (path.IsEmpty())
        return E_INVALIDARG;
    // The test and the hand-out of a name are one step for every thread.
    std::lock_guard<std::mutex> lock(HandedOutLock());
    if (!Exists(path) && !(remember && WasHandedOut(path))) {
        if (remember)
            HandedOutNames().push_back(path);
        return S_OK;
    }
    PathParts parts = Split(path);
    // A trailing "(digits)" is the counter of an earlier unique name.
    CString name = parts.name;
    // The old counter is dropped so that counters do not pile up: a taken "report(3).txt" leads to
    // "report(1).txt", not "report(3)(1).txt".
    if (name.Right(1) == ")") {
        int open = name.ReverseFind('(');
        // At least one character must stand between the brackets, so "a()" keeps them and becomes
        // "a()(1)".
        if (open >= 0 && open + 2 < name.GetLength()) {
            CString digits = name.Mid(open + 1, name.GetLength() - open - 2);
            if (digits.SpanIncluding("0123456789") == digits)
                name = name.Left(open);
        }
    }
    // The lock is held throughout the search, and the limit of 1000 bounds it.
    for (int n = 1; n <= 1000; ++n) {
        CString counter;
        counter.Format("(%d)", n);
        CString candidate;
        candidate.Format("%s%s%s", static_cast<LPCSTR>(parts.drive), static_cast<LPCSTR>(parts.folder),
                         static_cast<LPCSTR>(name));
        candidate += counter + parts.extension;
        if (!Exists(candidate) && !(remember && WasHandedOut(candidate))) {
            if (remember)
                HandedOutNames().push_back(candidate);
            path = candidate;
            return S_OK;
        }
    }
    return E_FAIL;
}

// Replaces character by character, so the length stays the same. Without includeBackslash the
// folder separators of a path survive, but a drive's colon is still replaced.
void CKORFileTool::ReplaceInvalidFileNameChars(CString& text, BOOL includeBackslash, char replacement)
{
    const char* invalid = includeBackslash ? "/|:*?<>\"\\" : "/|:*?<>\"";
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != 0 && strchr(invalid, text[i]) != nullptr)
            text.SetAt(i, replacement);
}
