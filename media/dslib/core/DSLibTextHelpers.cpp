/*
 * Converts text between wide characters and the code page of the file functions, and swaps a
 * path's extension by building the new path in a local buffer.
 */
#include "DSLibGraphHelpers.h"

#include <cstdlib>
#include <cwchar>

namespace {

UINT FileApiCodePage()
{
    // A process can switch its narrow file functions to the OEM code page, so the setting is asked
    // on each conversion.
    return AreFileApisANSI() ? CP_ACP : CP_OEMCP;
}

}  // namespace

HRESULT DSLibWideToAnsi(LPSTR buffer, int capacity, LPCWSTR text)
{
    if (!buffer || !text)
        return E_POINTER;
    return WideCharToMultiByte(FileApiCodePage(), 0, text, -1, buffer, capacity, nullptr, nullptr) ? S_OK : E_FAIL;
}

HRESULT DSLibAnsiToWide(LPWSTR buffer, int capacity, LPCSTR text)
{
    if (!buffer || !text)
        return E_POINTER;
    return MultiByteToWideChar(FileApiCodePage(), 0, text, -1, buffer, capacity) ? S_OK : E_FAIL;
}

HRESULT DSLibSetWavExtension(LPWSTR path)
{
    if (!path)
        return E_POINTER;
    wchar_t drive[_MAX_DRIVE], folder[_MAX_DIR], name[_MAX_FNAME], extension[_MAX_EXT];
    if (_wsplitpath_s(path, drive, folder, name, extension) != 0)
        return E_FAIL;
    wchar_t result[MAX_PATH];
    const int length = _snwprintf(result, MAX_PATH, L"%s%s%s%s", drive, folder, name, L".wav");
    // A length of exactly MAX_PATH leaves no room for the terminator, so 259 characters are the
    // most that pass.
    if (length < 0 || length >= MAX_PATH)
        return E_FAIL;
    result[length] = L'\0';
    // The new path can be longer than the old one ("a.b" becomes "a.wav"), so the caller's buffer
    // needs room for MAX_PATH characters.
    wcscpy(path, result);
    return S_OK;
}
