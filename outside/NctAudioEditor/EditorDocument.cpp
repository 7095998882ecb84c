#include "EditorDocument.h"

#include "CdTrackReader.h"
#include "PcmConversion.h"

namespace {

constexpr long kMaxSampleRate = 192000;

bool ValidFormat(long sampleRate, long channels)
{
    return sampleRate >= 1000 && sampleRate <= kMaxSampleRate && (channels == 1 || channels == 2);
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

HRESULT CEditorDocument::Open(const std::wstring& path, long fileType)
{
    if (fileType != Default && fileType != Wav && fileType != Mp3 && fileType != Ogg && fileType != Wma &&
        fileType != Avi)
        return Fail(FormatNotSupported, E_INVALIDARG);
    PcmClip clip;
    const HRESULT hr = fileType == Default && IsCdTrackFileName(path)
        ? ReadCdTrack(path, clip, m_reports.blockOperation)
        : ReadAudioFile(path, clip, m_reports.blockOperation);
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
    switch (fileType) {
    case Wav: kind = AudioFileKind::Wave; return S_OK;
    case Mp3: kind = AudioFileKind::Mp3; return S_OK;
    case Ogg: kind = AudioFileKind::Ogg; return S_OK;
    case Wma: kind = AudioFileKind::Wma; return S_OK;
    case Default:
        if (AudioFileKindOf(path, kind))
            return S_OK;
        break;
    }
    return Fail(FormatNotSupported, E_INVALIDARG);
}

HRESULT CEditorDocument::Save(const std::wstring& path, bool selectedOnly, long fileType)
{
    AudioFileKind kind = AudioFileKind::Wave;
    HRESULT hr = KindToSave(path, fileType, kind);
    if (FAILED(hr))
        return hr;
    const bool whole = !selectedOnly || m_session.Selection().Empty();
    PcmClip clip = whole ? m_session.Clip() : m_session.SelectedClip();
    if (fileType == Wav && m_pcmRate) {
        hr = ConvertClip(clip, m_pcmRate, m_pcmChannels, clip);
        if (FAILED(hr))
            return Fail(FormatNotSupported, hr);
    }
    hr = WriteAudioFile(path, clip, kind, m_reports.blockOperation);
    if (hr == E_INVALIDARG)
        return Fail(FormatNotSupported, hr);
    if (FAILED(hr))
        return Fail(FileFailed, hr);
    if (whole)
        m_session.MarkSaved();
    m_lastError = None;
    if (m_reports.endOperation)
        m_reports.endOperation();
    return S_OK;
}

HRESULT CEditorDocument::SetPcmFormat(long sampleRate, long channels, long bitsPerSample)
{
    if (!ValidFormat(sampleRate, channels) || bitsPerSample != 16)
        return Fail(FormatNotSupported, E_INVALIDARG);
    m_pcmRate = static_cast<DWORD>(sampleRate);
    m_pcmChannels = static_cast<WORD>(channels);
    return S_OK;
}

std::wstring CEditorDocument::FormatString() const
{
    const PcmClip& clip = m_session.Clip();
    return L"PCM " + std::to_wstring(clip.sampleRate) + L" Hz, 16 bit, " +
        (clip.channels == 1 ? L"mono" : L"stereo");
}
