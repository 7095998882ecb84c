/*
 * Runs the shell's path functions, which edit a character buffer in place, on CString values. The
 * wrappers hand their operation to ThroughBuffer, which copies the text out and back.
 */
#include "KorPath.h"

#include <shlwapi.h>

namespace {

template <typename Operation>
BOOL ThroughBuffer(CString& path, Operation operation)
{
    char buffer[MAX_PATH];
    // The copy is terminated and holds at most MAX_PATH - 1 characters. The buffer is written back
    // whatever the operation returns.
    lstrcpynA(buffer, path, MAX_PATH);
    BOOL result = operation(buffer);
    path = buffer;
    return result;
}

}  // namespace

BOOL KorPathAppend(CString& path, LPCSTR more)
{
    return ThroughBuffer(path, [more](LPSTR buffer) { return PathAppendA(buffer, more); });
}

BOOL KorPathRemoveFileSpec(CString& path)
{
    return ThroughBuffer(path, [](LPSTR buffer) { return PathRemoveFileSpecA(buffer); });
}

BOOL KorPathRenameExtension(CString& path, LPCSTR extension)
{
    return ThroughBuffer(path, [extension](LPSTR buffer) { return PathRenameExtensionA(buffer, extension); });
}

BOOL KorPathStripToRoot(CString& path)
{
    return ThroughBuffer(path, [](LPSTR buffer) { return PathStripToRootA(buffer); });
}

BOOL KorPathReplaceFileName(CString& path, LPCSTR folder)
{
    // The result is built apart, so a failed append leaves the path as it was: "C:\a\x.txt" with
    // folder "D:\b" becomes "D:\b\x.txt".
    CString name = PathFindFileNameA(path);
    CString result(folder);
    if (!KorPathAppend(result, name))
        return FALSE;
    path = result;
    return TRUE;
}

void KorSetWindowFont(HFONT font, HWND hWnd, BOOL redraw)
{
    SendMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}
