// The files a recording writes: a recording file (MP3 frames as they come,
// or PCM in a WAV file whose sizes are set when it closes) and the temporary
// copy of the title that plays, which the system deletes when it is closed.
#pragma once

#include <windows.h>
#include <mmreg.h>

#include <string>

// What a stream's audio is recorded as.
struct RecordingFormat
{
    bool pcm = false;
    WAVEFORMATEX wave = {};  // the PCM format when pcm is set
    int sampleRate = 0;      // of either kind: the unit of the sample counts
    const char* Extension() const { return pcm ? ".wav" : ".mp3"; }
};

class CRecordingFile
{
public:
    CRecordingFile() = default;
    ~CRecordingFile();
    CRecordingFile(const CRecordingFile&) = delete;
    CRecordingFile& operator=(const CRecordingFile&) = delete;

    // Creates the file (never replacing one); its folders must exist.
    // ERROR_SUCCESS or the Windows error.
    DWORD Create(const std::string& path, const RecordingFormat& format);
    DWORD Write(const std::string& bytes);
    // Sets a WAV file's sizes and closes it.
    void Close();
    const std::string& Path() const { return m_path; }
    long long DataBytes() const { return m_dataBytes; }

private:
    DWORD WriteRaw(const void* data, DWORD size);

    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::string m_path;
    RecordingFormat m_format;
    long long m_dataBytes = 0;
};

class CTempCopy
{
public:
    CTempCopy() = default;
    ~CTempCopy();
    CTempCopy(const CTempCopy&) = delete;
    CTempCopy& operator=(const CTempCopy&) = delete;

    // A new file in the temporary folder; ERROR_SUCCESS or the Windows error.
    DWORD Create();
    DWORD Append(const std::string& bytes);
    // Writes everything kept so far into the file.
    DWORD CopyTo(CRecordingFile& file);

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
};
