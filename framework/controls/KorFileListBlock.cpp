/*
 * Turns ANSI paths into a CF_HDROP global block and reads such a block back. Writing widens each
 * path and lays the names out behind the header. Reading fetches each name as wide text and takes
 * its ANSI form only when nothing is lost, else that of the short path. A single name that fails
 * both ways empties the result, so the caller gets all names or none.
 */
#include "KorFileListBlock.h"

#include <shlobj.h>

#include <string>
#include <vector>

namespace {

std::wstring WidePath(const CString& path)
{
    // An explicit length instead of -1 keeps the terminating NUL out of the count; the block
    // builder adds it after each path.
    const int length = MultiByteToWideChar(CP_ACP, 0, path, path.GetLength(), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, path.GetLength(), &wide[0], length);
    return wide;
}

// The ANSI text that converts back to the same wide text: no character
// replaced by a default or a look-alike.
bool ToAnsiExactly(LPCWSTR wide, CString& ansi)
{
    // With -1 the size counts the terminator, so even an empty name gives 1 and 0 means failure.
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return false;
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, &narrow[0], size, nullptr, nullptr);
    const int back = MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, nullptr, 0);
    std::wstring roundTrip(static_cast<size_t>(back > 0 ? back : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, &roundTrip[0], back);
    // A replaced or look-alike character raises no error in the conversion; only the way back to
    // wide text shows the difference.
    if (wcscmp(roundTrip.c_str(), wide) != 0)
        return false;
    ansi = narrow.c_str();
    return true;
}

// The name as it is when the ANSI code page holds it, else its short (8.3)
// path; empty when neither fits or the name is empty.
CString AnsiPath(LPCWSTR path)
{
    CString ansi;
    if (ToAnsiExactly(path, ansi))
        return ansi;
    // The size asked for this way includes the NUL; 0 is a failure, such as a path that does not
    // exist.
    const DWORD size = GetShortPathNameW(path, nullptr, 0);
    if (size == 0)
        return CString();
    std::wstring shortPath(size, L'\0');
    if (GetShortPathNameW(path, &shortPath[0], size) == 0 || !ToAnsiExactly(shortPath.c_str(), ansi))
        return CString();
    return ansi;
}

}  // namespace

HGLOBAL KorBuildFileListBlock(const CStringArray& paths)
{
    std::wstring names;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        names += WidePath(paths[i]);
        names += L'\0';
    }
    // The extra NUL closes the list: paths "a" and "b" take five characters, a, NUL, b, NUL, NUL.
    names += L'\0';
    const SIZE_T size = sizeof(DROPFILES) + names.size() * sizeof(WCHAR);
    HGLOBAL hBlock = GlobalAlloc(GHND | GMEM_SHARE, size);
    if (hBlock == nullptr)
        return nullptr;
    auto* pDropFiles = static_cast<DROPFILES*>(GlobalLock(hBlock));
    if (pDropFiles == nullptr) {
        GlobalFree(hBlock);
        return nullptr;
    }
    // The offset counts from the start of the block, so it must agree with the place that the
    // memcpy below writes to.
    pDropFiles->pFiles = sizeof(DROPFILES);
    pDropFiles->fWide = TRUE;
    memcpy(pDropFiles + 1, names.data(), names.size() * sizeof(WCHAR));
    GlobalUnlock(hBlock);
    return hBlock;
}

BOOL KorReadFileListBlock(HGLOBAL hBlock, CStringArray& names)
{
    names.RemoveAll();
    if (hBlock == nullptr || GlobalSize(hBlock) < sizeof(DROPFILES))
        return FALSE;
    auto hDrop = static_cast<HDROP>(hBlock);
    const UINT count = DragQueryFileW(hDrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length query leaves out the NUL, hence the plus 1.
        std::vector<WCHAR> wide(DragQueryFileW(hDrop, i, nullptr, 0) + 1);
        DragQueryFileW(hDrop, i, wide.data(), static_cast<UINT>(wide.size()));
        CString name = AnsiPath(wide.data());
        if (name.IsEmpty()) {
            names.RemoveAll();
            return FALSE;
        }
        names.Add(name);
    }
    return TRUE;
}
