/*
 * Turns a track file's path into a disc and a track number, then copies that track's sectors into
 * a new clip, one block at a time. The caller's clip is replaced only after the last block has
 * arrived, so a failed read leaves it as it was.
 */
#include "CdTrackReader.h"

#include "CdDisc.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr LONG kSectorsPerRead = kCdSectorsPerSecond;

}  // namespace

bool IsCdTrackFileName(const std::wstring& path)
{
    return path.size() >= 4 && _wcsicmp(path.c_str() + path.size() - 4, L".cda") == 0;
}

HRESULT ReadCdTrack(const std::wstring& path, PcmClip& clip, const ProgressCallback& progress)
{
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return HRESULT_FROM_WIN32(GetLastError());
    CdTrack named;
    if (!ReadCdaFile(path, named))
        return E_INVALIDARG;
    const size_t slash = path.find_last_of(L"\\/");
    // A bare file name has no folder part, so the current folder is used; otherwise the folder
    // keeps its closing slash.
    const auto disc = OpenCdDisc(slash == std::wstring::npos ? L".\\" : path.substr(0, slash + 1));
    if (!disc)
        return E_INVALIDARG;
    // The disc's own entry: an image's tracks are cut to its sectors.
    const auto track = std::find_if(disc->tracks.begin(), disc->tracks.end(),
                                    [&](const CdTrack& entry) { return entry.number == named.number; });
    if (track == disc->tracks.end())
        return E_INVALIDARG;

    PcmClip read;
    read.sampleRate = 44100;
    read.channels = 2;
    read.samples.resize(static_cast<size_t>(track->sectors) * kCdSectorBytes / sizeof(int16_t));
    auto* bytes = reinterpret_cast<BYTE*>(read.samples.data());
    for (LONG sector = 0; sector < track->sectors; sector += kSectorsPerRead) {
        // The last block takes what is left: with blocks of 75 sectors, a track of 100 reads 75
        // and then 25.
        const LONG count = std::min(kSectorsPerRead, track->sectors - sector);
        const LONGLONG offset = static_cast<LONGLONG>(sector) * kCdSectorBytes;
        if (!disc->Read(static_cast<LONGLONG>(track->startSector) * kCdSectorBytes + offset, count * kCdSectorBytes,
                        bytes + offset))
            return E_FAIL;
        // Scaled to 99 so that 100 is reported once, after the loop.
        if (progress)
            progress(static_cast<int>(static_cast<LONGLONG>(sector + count) * 99 / track->sectors));
    }
    if (progress)
        progress(100);
    clip = std::move(read);
    return S_OK;
}
