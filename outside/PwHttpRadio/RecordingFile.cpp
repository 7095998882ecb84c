/*
 * Writes recordings to disk and keeps a temporary copy of audio that can later be poured into a
 * recording file. A WAV file starts with a header for zero bytes, which Close overwrites once the
 * data size is known; other formats are written without a header. CTempCopy::CopyTo passes its
 * contents through CRecordingFile::Write, so they count as data like directly written bytes. Both
 * classes own their handle and release it in the destructor.
 */
#include "RecordingFile.h"

#include <cstring>
#include <vector>

namespace {

// 12 bytes of RIFF and WAVE tags, 24 of format chunk and 8 of data chunk header.
const DWORD kWaveHeaderBytes = 44;

void PutLe32(BYTE* p, DWORD value)
{
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
    p[2] = static_cast<BYTE>(value >> 16);
    p[3] = static_cast<BYTE>(value >> 24);
}

void PutLe16(BYTE* p, WORD value)
{
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}

// A canonical 44-byte header for dataBytes of PCM in that format.
std::vector<BYTE> WaveHeader(const WAVEFORMATEX& wave, long long dataBytes)
{
    // WAV sizes have 32 bits, so longer data is recorded as the largest size that still lets the
    // RIFF size be added up without wrapping. For 1000 data bytes the RIFF size is 1000 + 44 - 8 =
    // 1036.
    const DWORD data = dataBytes > 0xFFFFFFFFLL - kWaveHeaderBytes ? 0xFFFFFFFF - kWaveHeaderBytes
                                                                   : static_cast<DWORD>(dataBytes);
    std::vector<BYTE> header(kWaveHeaderBytes);
    BYTE* p = header.data();
    std::memcpy(p, "RIFF", 4);
    PutLe32(p + 4, data + kWaveHeaderBytes - 8);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    PutLe32(p + 16, 16);
    PutLe16(p + 20, WAVE_FORMAT_PCM);
    PutLe16(p + 22, wave.nChannels);
    PutLe32(p + 24, wave.nSamplesPerSec);
    PutLe32(p + 28, wave.nAvgBytesPerSec);
    PutLe16(p + 32, wave.nBlockAlign);
    PutLe16(p + 34, wave.wBitsPerSample);
    std::memcpy(p + 36, "data", 4);
    PutLe32(p + 40, data);
    return header;
}

DWORD WriteAll(HANDLE file, const void* data, DWORD size)
{
    DWORD written = 0;
    if (!WriteFile(file, data, size, &written, nullptr))
        return GetLastError();
    // A short write counts as an error even though WriteFile reported success.
    return written == size ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

}  // namespace

CRecordingFile::~CRecordingFile()
{
    Close();
}

// Closes any earlier file first, so one object can serve several recordings in turn. Path and data
// count change only once the new file is open.
DWORD CRecordingFile::Create(const std::string& path, const RecordingFormat& format)
{
    Close();
    m_file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return GetLastError();
    m_path = path;
    m_format = format;
    m_dataBytes = 0;
    if (!format.pcm)
        return ERROR_SUCCESS;
    const std::vector<BYTE> header = WaveHeader(format.wave, 0);
    // WriteRaw leaves m_dataBytes alone, so the header is not counted as audio.
    return WriteRaw(header.data(), kWaveHeaderBytes);
}

DWORD CRecordingFile::WriteRaw(const void* data, DWORD size)
{
    if (m_file == INVALID_HANDLE_VALUE)
        return ERROR_INVALID_HANDLE;
    return WriteAll(m_file, data, size);
}

DWORD CRecordingFile::Write(const std::string& bytes)
{
    const DWORD result = WriteRaw(bytes.data(), static_cast<DWORD>(bytes.size()));
    if (result == ERROR_SUCCESS)
        m_dataBytes += static_cast<long long>(bytes.size());
    return result;
}

void CRecordingFile::Close()
{
    if (m_file == INVALID_HANDLE_VALUE)
        return;
    // The new header has the same size as the first one and so replaces it without touching the
    // audio. It must be written before the handle closes; its result is not reported. Path and
    // DataBytes stay readable afterwards.
    if (m_format.pcm && SetFilePointer(m_file, 0, nullptr, FILE_BEGIN) == 0) {
        const std::vector<BYTE> header = WaveHeader(m_format.wave, m_dataBytes);
        WriteAll(m_file, header.data(), kWaveHeaderBytes);
    }
    CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}

CTempCopy::~CTempCopy()
{
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
}

DWORD CTempCopy::Create()
{
    char folder[MAX_PATH];
    char path[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, folder);
    // For a buffer that is too small the call returns the needed length, which need not set an
    // error code, hence the substitute.
    if (length == 0 || length >= MAX_PATH)
        return GetLastError() ? GetLastError() : ERROR_PATH_NOT_FOUND;
    if (!GetTempFileNameA(folder, "phr", 0, path))
        return GetLastError();
    // GetTempFileNameA has already created an empty file under this name, so CREATE_ALWAYS opens
    // over it, and a failure has to delete it explicitly.
    m_file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        DeleteFileA(path);
        return error;
    }
    return ERROR_SUCCESS;
}

DWORD CTempCopy::Append(const std::string& bytes)
{
    if (m_file == INVALID_HANDLE_VALUE)
        return ERROR_INVALID_HANDLE;
    return WriteAll(m_file, bytes.data(), static_cast<DWORD>(bytes.size()));
}

DWORD CTempCopy::CopyTo(CRecordingFile& file)
{
    if (m_file == INVALID_HANDLE_VALUE)
        return ERROR_INVALID_HANDLE;
    LARGE_INTEGER end = {};
    // Reading and appending share one file pointer, so it goes to the start here and back to the
    // end below, even after a failed copy; otherwise the next Append would overwrite kept audio.
    if (!GetFileSizeEx(m_file, &end) || SetFilePointer(m_file, 0, nullptr, FILE_BEGIN) != 0)
        return GetLastError();
    std::string buffer(65536, '\0');
    long long left = end.QuadPart;
    DWORD result = ERROR_SUCCESS;
    while (left > 0 && result == ERROR_SUCCESS) {
        DWORD read = 0;
        // 150000 bytes are copied as 65536, 65536 and 18928. A read of 0 bytes before the expected
        // end is an error, which also keeps the loop from running forever.
        const DWORD want = left < static_cast<long long>(buffer.size()) ? static_cast<DWORD>(left)
                                                                        : static_cast<DWORD>(buffer.size());
        if (!ReadFile(m_file, &buffer[0], want, &read, nullptr) || read == 0)
            result = GetLastError() ? GetLastError() : ERROR_HANDLE_EOF;
        else
            result = file.Write(buffer.substr(0, read));
        left -= read;
    }
    LARGE_INTEGER zero = {};
    SetFilePointerEx(m_file, zero, nullptr, FILE_END);
    return result;
}
