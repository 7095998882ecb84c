/*
 * Maps a path to a source kind GUID and, for a folder, to the file in it that settled the kind.
 * GetFileMediaType sends a directory to ProbeFolder, which tries to open known file names, and any
 * other path to ClassifyFile, which goes by name and extension and asks the system's file reader
 * when those do not decide. The path text goes through one ResolvedPath, so a caller that wants no
 * path needs no special case. DSLibLoadDvdVideo stands apart: it tries a path and then fixed DVD
 * file names on a source filter.
 */
#include "DSLibSourceKind.h"

#include "DSLibEnumerate.h"
#include "DSLibGraphHelpers.h"

#include <dshow.h>
#include <shlwapi.h>
#include <strsafe.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <iterator>

namespace {

// Bounded formatted copy into the caller's buffer, when it has one of at least 2 characters.
class ResolvedPath
{
public:
    // A null m_buffer means that no path is wanted; a capacity of 0 or 1 is treated the same way,
    // and Set and Append then do nothing.
    ResolvedPath(LPWSTR buffer, int capacity) : m_buffer(capacity >= 2 ? buffer : nullptr), m_capacity(capacity) {}

    void Set(LPCWSTR text)
    {
        // The text is an argument of %s and not the format itself, so a percent sign in a path is
        // copied as it stands. Text that does not fit is cut and still terminated.
        if (m_buffer)
            StringCchPrintfW(m_buffer, m_capacity, L"%s", text);
    }
    void Append(LPCWSTR text)
    {
        if (m_buffer)
            StringCchCatW(m_buffer, m_capacity, text);
    }

private:
    LPWSTR m_buffer;
    int m_capacity;
};

// Folder and name are joined without a separator, so the folder has to end in a backslash. A file
// that exists but cannot be opened for reading counts as absent.
bool FileOpens(const char* folder, const char* name)
{
    char path[MAX_PATH * 2];
    std::snprintf(path, sizeof(path), "%s%s", folder, name);
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

// The DVD-Video probes in one folder: the name found, or empty.
bool FindDvdVideoFile(const char* folder, char (&found)[16])
{
    if (FileOpens(folder, "VIDEO_TS.IFO")) {
        std::snprintf(found, sizeof(found), "VIDEO_TS.IFO");
        return true;
    }
    for (int title = 1; title <= 99; ++title) {
        char name[16];
        // Title 7 gives VTS_07_0.IFO: 12 characters and a terminator, within the 16 of the buffer.
        std::snprintf(name, sizeof(name), "VTS_%02d_0.IFO", title);
        if (FileOpens(folder, name)) {
            std::snprintf(found, sizeof(found), "%s", name);
            return true;
        }
    }
    return false;
}

HRESULT ProbeFolder(LPCWSTR path, ResolvedPath& resolved, DSLibSourceKind* kind)
{
    WCHAR folder[MAX_PATH];
    const size_t length = std::wcslen(path);
    StringCchPrintfW(folder, MAX_PATH, length && path[length - 1] == L'\\' ? L"%s" : L"%s\\", path);
    resolved.Set(folder);
    char narrow[MAX_PATH];
    HRESULT hr = DSLibWideToAnsi(narrow, MAX_PATH, folder);
    if (FAILED(hr))
        return hr;

    if (FileOpens(narrow, "VR_MANGR.IFO")) {
        *kind = DSLibSourceKindDvdVr;
        resolved.Append(L"VR_MANGR.IFO");
        return S_OK;
    }
    if (FileOpens(narrow, "Track01.cda")) {
        *kind = DSLibSourceKindAudioCd;
        resolved.Append(L"Track01.cda");
        return S_OK;
    }
    char found[16];
    // Pass 0 looks in the folder itself, pass 1 in its VIDEO_TS subfolder. The narrow and the
    // resolved path move on together, because the probe reads the one and a hit appends its name
    // to the other.
    for (int pass = 0; pass < 2; ++pass) {
        if (FindDvdVideoFile(narrow, found)) {
            WCHAR wideName[16];
            DSLibAnsiToWide(wideName, std::size(wideName), found);
            *kind = DSLibSourceKindDvdVideo;
            resolved.Append(wideName);
            return S_OK;
        }
        if (pass == 0) {
            StringCchCatW(folder, MAX_PATH, L"VIDEO_TS\\");
            resolved.Set(folder);
            hr = DSLibWideToAnsi(narrow, MAX_PATH, folder);
            if (FAILED(hr))
                return hr;
        }
    }
    return S_OK;
}

bool ExtensionIs(const wchar_t* extension, const wchar_t* const* candidates)
{
    for (; *candidates; ++candidates)
        if (_wcsicmp(extension, *candidates) == 0)
            return true;
    return false;
}

// The subtype of the first Stream type that the system's file reader offers.
HRESULT ReaderSubtype(LPCWSTR path, DSLibSourceKind* kind)
{
    ComPtr<IBaseFilter> reader;
    HRESULT hr = DSLibCreateFilter(reader.Put(), CLSID_AsyncReader);
    if (FAILED(hr))
        return hr;
    hr = DSLibLoadSourceFile(reader.Get(), path);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> output;
    hr = DSLibGetOutputPin(reader.Get(), 0, output.Put());
    if (FAILED(hr))
        return hr;
    // A GUID_NULL subtype is passed over, since ClassifyFile uses that value for a file that was
    // not recognised.
    return DSLibForEachMediaType(output.Get(), [&](const AM_MEDIA_TYPE& type) {
        if (type.majortype != MEDIATYPE_Stream || type.subtype == GUID_NULL)
            return false;
        *kind = type.subtype;
        return true;
    });
}

// The kind starts as GUID_NULL, so a failure leaves that value, whereas ProbeFolder leaves the
// caller's.
HRESULT ClassifyFile(LPCWSTR path, DSLibSourceKind* kind)
{
    *kind = GUID_NULL;
    wchar_t drive[_MAX_DRIVE], folder[_MAX_DIR], name[_MAX_FNAME], extension[_MAX_EXT];
    if (_wsplitpath_s(path, drive, folder, name, extension) != 0)
        return E_FAIL;
    if (_wcsicmp(extension, L".IFO") == 0) {
        if (std::wcscmp(name, L"VR_MANGR") == 0)
            *kind = DSLibSourceKindDvdVr;
        else if (_wcsnicmp(name, L"VTS_", 4) == 0 || std::wcscmp(name, L"VIDEO_TS") == 0)
            *kind = DSLibSourceKindDvdVideo;
        else
            return E_FAIL;
        return S_OK;
    }
    static const wchar_t* const kMp4[] = {L".MP4", L".3GP", L".3G2", L".M4A", nullptr};
    static const wchar_t* const kFlv[] = {L".FLV", nullptr};
    static const wchar_t* const kCda[] = {L".CDA", nullptr};
    if (ExtensionIs(extension, kMp4))
        *kind = DSLibSourceKindMp4;
    else if (ExtensionIs(extension, kFlv))
        *kind = DSLibSourceKindFlv;
    else if (ExtensionIs(extension, kCda))
        *kind = DSLibSourceKindAudioCd;
    else
        return ReaderSubtype(path, kind);
    return S_OK;
}

}  // namespace

HRESULT GetFileMediaType(LPCWSTR path, LPWSTR resolvedPath, DSLibSourceKind* kind, int resolvedCapacity)
{
    if (!path || !kind)
        return E_POINTER;
    if (!*path)
        return E_FAIL;
    ResolvedPath resolved(resolvedPath, resolvedCapacity);
    if (PathIsDirectoryW(path))
        return ProbeFolder(path, resolved, kind);
    // Set before the classification, so the caller has the path even when ClassifyFile fails.
    resolved.Set(path);
    return ClassifyFile(path, kind);
}

HRESULT DSLibLoadDvdVideo(IFileSourceFilter* source, LPCWSTR path)
{
    if (!source || !path)
        return E_POINTER;
    HRESULT hr = source->Load(path, nullptr);
    const size_t length = std::wcslen(path);
    const bool endsInSlash = length && path[length - 1] == L'\\';
    // A path that loaded directly leaves the loop before a name is tried. Otherwise D:\DVD leads
    // to D:\DVD\VIDEO_TS.IFO and then D:\DVD\VTS_01_0.IFO.
    for (LPCWSTR name : {L"VIDEO_TS.IFO", L"VTS_01_0.IFO"}) {
        if (SUCCEEDED(hr))
            break;
        WCHAR candidate[MAX_PATH];
        // A candidate too long for the buffer is not loaded; the previous load's result is
        // returned.
        if (FAILED(StringCchPrintfW(candidate, MAX_PATH, endsInSlash ? L"%s%s" : L"%s\\%s", path, name)))
            return hr;
        hr = source->Load(candidate, nullptr);
    }
    return hr;
}
