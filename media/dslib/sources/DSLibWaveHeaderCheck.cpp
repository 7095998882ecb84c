#include "DSLibWaveHeaderCheck.h"

#include <mmreg.h>
#include <vfwmsgs.h>

#include <algorithm>
#include <cstring>

namespace {

// The format fields that the check reads: WAVEFORMATEX and, for MPEG layer 3,
// the rest of MPEGLAYER3WAVEFORMAT.
constexpr DWORD kFormatBytesRead = 30;
constexpr DWORD kMp3FormatSize = 30;

class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(LPCWSTR path)
        : m_handle(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~ReadOnlyFile()
    {
        if (IsOpen())
            CloseHandle(m_handle);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    bool Size(ULONGLONG& size) const
    {
        LARGE_INTEGER value;
        if (!GetFileSizeEx(m_handle, &value))
            return false;
        size = static_cast<ULONGLONG>(value.QuadPart);
        return true;
    }
    // Exactly count bytes at the offset.
    bool ReadAt(ULONGLONG offset, void* buffer, DWORD count) const
    {
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD read = 0;
        return ReadFile(m_handle, buffer, count, &read, &at) && read == count;
    }

private:
    HANDLE m_handle;
};

WORD Word(const BYTE* bytes)
{
    return static_cast<WORD>(bytes[0] | bytes[1] << 8);
}

DWORD Dword(const BYTE* bytes)
{
    return static_cast<DWORD>(Word(bytes)) | static_cast<DWORD>(Word(bytes + 2)) << 16;
}

// The format of a "fmt " chunk of size bytes in a file of fileSize bytes.
bool IsPossibleFormat(const BYTE* format, DWORD size, ULONGLONG fileSize)
{
    const WORD tag = Word(format);
    const WORD channels = Word(format + 2);
    const DWORD sampleRate = Dword(format + 4);
    const DWORD bytesPerSecond = Dword(format + 8);
    const WORD blockAlign = Word(format + 12);
    if (channels == 0 || channels > kDSLibMaxWaveChannels || sampleRate == 0 || sampleRate > kDSLibMaxWaveSampleRate ||
        blockAlign == 0 || blockAlign > fileSize || bytesPerSecond == 0)
        return false;
    // Every block holds at least one sample of each channel.
    if (bytesPerSecond > static_cast<ULONGLONG>(sampleRate) * blockAlign)
        return false;
    // The extra bytes lie inside the chunk.
    if (size >= sizeof(WAVEFORMATEX) && Word(format + 16) > size - sizeof(WAVEFORMATEX))
        return false;
    if (tag == WAVE_FORMAT_MPEGLAYER3 && size >= kMp3FormatSize) {
        // A decoder's block is a part of the file.
        const WORD mp3BlockSize = Word(format + 22);
        const WORD framesPerBlock = Word(format + 24);
        if (mp3BlockSize == 0 || static_cast<ULONGLONG>(mp3BlockSize) * std::max<WORD>(framesPerBlock, 1) > fileSize)
            return false;
    }
    return true;
}

bool IsPlainSamples(WORD tag)
{
    return tag == WAVE_FORMAT_PCM || tag == WAVE_FORMAT_IEEE_FLOAT || tag == WAVE_FORMAT_EXTENSIBLE;
}

}  // namespace

HRESULT DSLibCheckWaveHeader(LPCWSTR path)
{
    if (!path)
        return E_POINTER;
    const ReadOnlyFile file(path);
    ULONGLONG fileSize = 0;
    if (!file.IsOpen() || !file.Size(fileSize))
        return HRESULT_FROM_WIN32(GetLastError());
    BYTE riff[12];
    if (!file.ReadAt(0, riff, sizeof(riff)) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return S_OK;
    // The chunks up to the sound: each lies inside the file, the sound too,
    // except plain samples cut short (a recording that was interrupted or
    // streamed without its size): they end with the file.
    bool plainSamples = false;
    for (ULONGLONG offset = sizeof(riff);;) {
        BYTE header[8];
        if (!file.ReadAt(offset, header, sizeof(header)))
            return S_OK;
        const DWORD size = Dword(header + 4);
        const ULONGLONG body = offset + sizeof(header);
        const bool data = std::memcmp(header, "data", 4) == 0;
        if (size > fileSize - body && !(data && plainSamples))
            return VFW_E_INVALID_FILE_FORMAT;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            BYTE format[kFormatBytesRead] = {};
            if (size < 16 || !file.ReadAt(body, format, std::min(size, kFormatBytesRead)) ||
                !IsPossibleFormat(format, size, fileSize))
                return VFW_E_INVALID_FILE_FORMAT;
            plainSamples = IsPlainSamples(Word(format));
        } else if (data) {
            return S_OK;
        }
        // Chunks are padded to an even size.
        offset = body + size + (size & 1);
    }
}
