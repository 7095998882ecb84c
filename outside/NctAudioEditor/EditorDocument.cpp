/*
 * Translates the control's file type numbers into file kinds, chooses the format to read or write,
 * and moves sound between the audio file functions and the edit session. Open reads into a clip of
 * its own and loads the session only on success, so a failed open keeps the current document.
 * Failures pass through Fail, whose number stays until another failure replaces it or a New, Open
 * or Save succeeds.
 */
#include "EditorDocument.h"

#include "CdTrackReader.h"
#include "PcmConversion.h"

namespace {

constexpr long kMaxSampleRate = 192000;
constexpr DWORD kRawRate = 44100;
constexpr WORD kRawChannels = 2;

bool ValidFormat(long sampleRate, long channels)
{
    // Checked as signed numbers, before the callers cast to unsigned types, so a negative rate
    // cannot turn into a large one.
    return sampleRate >= static_cast<long>(kMinSampleRate) && sampleRate <= kMaxSampleRate &&
           (channels == 1 || channels == 2);
}

// The kind of a file type that names one.
bool KindOfType(long fileType, AudioFileKind& kind)
{
    switch (fileType) {
    case CEditorDocument::Wav:
        kind = AudioFileKind::Wave;
        return true;
    case CEditorDocument::Mp3:
        kind = AudioFileKind::Mp3;
        return true;
    case CEditorDocument::Ogg:
        kind = AudioFileKind::Ogg;
        return true;
    case CEditorDocument::Wma:
        kind = AudioFileKind::Wma;
        return true;
    case CEditorDocument::G721:
        kind = AudioFileKind::G721;
        return true;
    case CEditorDocument::G723:
        kind = AudioFileKind::G723;
        return true;
    case CEditorDocument::G726:
        kind = AudioFileKind::G726;
        return true;
    case CEditorDocument::Vox:
        kind = AudioFileKind::Vox;
        return true;
    case CEditorDocument::Raw:
        kind = AudioFileKind::Raw;
        return true;
    }
    // Default, Avi and unknown numbers end here. Read handles the first two before it asks;
    // KindToSave handles only Default, so saving as Avi is refused.
    return false;
}

}  // namespace

HRESULT CEditorDocument::Fail(long error, HRESULT hr)
{
    m_lastError = error;
    return hr;
}

HRESULT CEditorDocument::New(long sampleRate, long channels)
{
    if (!ValidFormat(sampleRate, channels))
        return Fail(FormatNotSupported, E_INVALIDARG);
    m_session.New(static_cast<DWORD>(sampleRate), static_cast<WORD>(channels));
    m_lastError = None;
    return S_OK;
}

bool CEditorDocument::HeaderlessFormatFor(AudioFileKind kind, HeaderlessFormat& format) const
{
    // A rate or channel count of 0 means that SetPcmFormat has not set one yet.
    return HeaderlessFormatOf(kind, m_pcmRate ? m_pcmRate : kRawRate, m_pcmChannels ? m_pcmChannels : kRawChannels,
                              format);
}

HRESULT CEditorDocument::Read(const std::wstring& path, long fileType, PcmClip& clip)
{
    // Avi leaves this at Wave, a kind with a header, so it goes on to ReadAudioFile.
    AudioFileKind kind = AudioFileKind::Wave;
    if (fileType == Default) {
        if (IsCdTrackFileName(path))
            return ReadCdTrack(path, clip, m_reports.blockOperation);
        // A name that tells no kind is still tried, by its content.
        if (!AudioFileKindOf(path, kind))
            return ReadAudioFile(path, clip, m_reports.blockOperation);
    } else if (fileType != Avi && !KindOfType(fileType, kind)) {
        return E_INVALIDARG;
    }
    HeaderlessFormat headerless;
    if (HeaderlessFormatFor(kind, headerless))
        return ReadHeaderlessAudioFile(path, headerless, clip, m_reports.blockOperation);
    return ReadAudioFile(path, clip, m_reports.blockOperation);
}

HRESULT CEditorDocument::Open(const std::wstring& path, long fileType)
{
    PcmClip clip;
    const HRESULT hr = Read(path, fileType, clip);
    // E_INVALIDARG stands for a format that is not supported; other failures count as file errors.
    if (hr == E_INVALIDARG)
        return Fail(FormatNotSupported, hr);
    if (FAILED(hr))
        return Fail(FileFailed, hr);
    m_session.Load(std::move(clip));
    m_lastError = None;
    return S_OK;
}

HRESULT CEditorDocument::KindToSave(const std::wstring& path, long fileType, AudioFileKind& kind)
{
    if (fileType == Default ? AudioFileKindOf(path, kind) : KindOfType(fileType, kind))
        return S_OK;
    return Fail(FormatNotSupported, E_INVALIDARG);
}

HRESULT CEditorDocument::Save(const std::wstring& path, bool selectedOnly, long fileType)
{
    AudioFileKind kind = AudioFileKind::Wave;
    HRESULT hr = KindToSave(path, fileType, kind);
    if (FAILED(hr))
        return hr;
    // Asking for the selection when nothing is selected saves the whole document, and so also
    // clears the modified mark below.
    const bool whole = !selectedOnly || m_session.Selection().Empty();
    PcmClip clip = whole ? m_session.Clip() : m_session.SelectedClip();
    DWORD sampleRate = clip.sampleRate;
    WORD channels = clip.channels;
    HeaderlessFormat headerless;
    // Headerless kinds come first, as their format is not the document's to choose. Only an
    // explicit Wav takes the rate from SetPcmFormat; Default with a WAV name keeps the clip's own
    // format.
    if (HeaderlessFormatFor(kind, headerless)) {
        sampleRate = headerless.sampleRate;
        channels = headerless.channels;
    } else if (fileType == Wav && m_pcmRate) {
        sampleRate = m_pcmRate;
        channels = m_pcmChannels;
    }
    // Refused before anything is converted or written.
    if (!AudioFileHolds(kind, ConvertedFrames(clip, sampleRate), channels))
        return Fail(FormatNotSupported, E_INVALIDARG);
    // The clip is both source and result here, so ConvertClip has to allow that. It is a copy, and
    // the session keeps its rate and channels.
    hr = ConvertClip(clip, sampleRate, channels, clip);
    if (FAILED(hr))
        return Fail(FormatNotSupported, hr);
    hr = WriteAudioFile(path, clip, kind, m_reports.blockOperation);
    if (hr == E_INVALIDARG)
        return Fail(FormatNotSupported, hr);
    if (FAILED(hr))
        return Fail(FileFailed, hr);
    // After saving only a selection, the rest of the document may still be unsaved.
    if (whole)
        m_session.MarkSaved();
    m_lastError = None;
    // Called last, so a handler that asks the document already finds the error and the modified
    // mark cleared.
    if (m_reports.endOperation)
        m_reports.endOperation();
    return S_OK;
}

HRESULT CEditorDocument::SetPcmFormat(long sampleRate, long channels, long bitsPerSample)
{
    if (!ValidFormat(sampleRate, channels) || bitsPerSample != 16)
        return Fail(FormatNotSupported, E_INVALIDARG);
    // Both are set together, which lets Save test the rate alone before it uses the two.
    m_pcmRate = static_cast<DWORD>(sampleRate);
    m_pcmChannels = static_cast<WORD>(channels);
    return S_OK;
}

std::wstring CEditorDocument::FormatString() const
{
    const PcmClip& clip = m_session.Clip();
    return L"PCM " + std::to_wstring(clip.sampleRate) + L" Hz, 16 bit, " + (clip.channels == 1 ? L"mono" : L"stereo");
}
