// What the editor control does with files: new documents, opening and saving
// in the kinds and formats its callers ask for, the error number of the last
// failure, and the progress and end reports of its block operations.
#pragma once

#include "AudioFileWriter.h"
#include "EditSession.h"

#include <functional>
#include <string>

struct EditorReports
{
    std::function<void(int percent)> blockOperation;
    // A save has written its file completely.
    std::function<void()> endOperation;
};

class CEditorDocument
{
public:
    // The control's file types (the NCT type numbers).
    enum FileType : long {
        Default = 0,
        Wav = 1,
        Mp3 = 2,
        Vox = 3,
        Raw = 4,
        G726 = 5,
        Ogg = 6,
        G721 = 7,
        G723 = 8,
        Avi = 9,
        Wma = 11
    };
    // Error numbers (0 none): a kind or format that the editor cannot take,
    // and a file that cannot be read or written.
    enum Error : long { None = 0, FormatNotSupported = -13, FileFailed = -1 };

    explicit CEditorDocument(EditorReports reports) : m_reports(std::move(reports)) {}

    CEditSession& Session() { return m_session; }
    const CEditSession& Session() const { return m_session; }

    HRESULT New(long sampleRate, long channels);
    // The content decides how a file with a header is read (Default, Wav,
    // Mp3, Ogg, Wma, Avi). Files without one (G721, G723, G726, Vox, Raw) are
    // read in their type's format (HeaderlessFormatFor), and so is Default
    // for a name with their extensions; Default for a ".cda" name reads the
    // CD track. Other types are not supported.
    HRESULT Open(const std::wstring& path, long fileType);
    // Default saves by the name's extension; Wav writes the format that
    // SetPcmFormat chose (else the document's); the headerless kinds write
    // their format. Only the selection when selectedOnly is set and something
    // is selected. A whole document saved is no longer modified.
    HRESULT Save(const std::wstring& path, bool selectedOnly, long fileType);
    // The format of later WAV saves and of RAW files: 16 bits, one or two channels.
    HRESULT SetPcmFormat(long sampleRate, long channels, long bitsPerSample);

    long LastError() const { return m_lastError; }
    // "PCM 44100 Hz, 16 bit, stereo".
    std::wstring FormatString() const;

private:
    HRESULT Fail(long error, HRESULT hr);
    HRESULT KindToSave(const std::wstring& path, long fileType, AudioFileKind& kind);
    // The sound as Open reads it; E_INVALIDARG for a type it does not take.
    HRESULT Read(const std::wstring& path, long fileType, PcmClip& clip);
    // The format of a headerless kind's files (HeaderlessFormatOf), RAW in
    // SetPcmFormat's rate and channels, else 44.1 kHz stereo; false for a
    // kind with a header.
    bool HeaderlessFormatFor(AudioFileKind kind, HeaderlessFormat& format) const;

    EditorReports m_reports;
    CEditSession m_session;
    DWORD m_pcmRate = 0;
    WORD m_pcmChannels = 0;
    long m_lastError = None;
};
