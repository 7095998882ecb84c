#include "BEMuxerPasses.h"

#include "BEBaseAudioStream.h"
#include "BEBaseVideoStream.h"
#include "BECmFormatSettings.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"

HRESULT CDSLibBEMuxerPassesWriter::BuildPass(IDSLibCnManager* source, long pass)
{
    CAutoLock lock(m_lock);
    if (!m_writerFilter || !source)
        return E_POINTER;
    if (Validate() != S_OK)
        return E_INVALIDARG;
    if (m_built)
        return S_FALSE;
    if (source->GetPinCount(0) > 0) {
        const HRESULT hr = ConnectVideo(source, pass);
        if (FAILED(hr) || pass == BE_PASS_ANALYSE)
            return hr;
    }
    const HRESULT hr = ConnectAudio(source);
    if (FAILED(hr))
        return hr;
    m_built = true;
    return S_OK;
}

HRESULT CDSLibBEMuxerPassesWriter::ConnectVideo(IDSLibCnManager* source, long pass)
{
    if (m_videoStreams.empty())
        return E_INVALIDARG;
    BEWriterVideoStream& video = m_videoStreams.front();
    IPin* sourcePin = nullptr;
    const AM_MEDIA_TYPE* sourceType = nullptr;
    HRESULT hr = SourcePin(source, 0, 0, &sourcePin, &sourceType);
    if (FAILED(hr))
        return hr;
    if (IsDirect(video))
        return ConnectToWriter(sourcePin, 0, nullptr);
    switch (pass) {
    case BE_PASS_SINGLE: {
        hr = video.object->ConnectInput(sourcePin, sourceType);
        if (SUCCEEDED(hr))
            hr = video.object->Configure(m_formatSettings.get(), BE_PASS_SINGLE, nullptr);
        ComPtr<IPin> output;
        if (SUCCEEDED(hr))
            hr = video.object->GetOutputPin(output.Put());
        if (SUCCEEDED(hr))
            hr = ConnectToWriter(output.Get(), 0, nullptr);
        return hr;
    }
    case BE_PASS_ANALYSE:
        return ConnectAnalysisPass(*video.object, sourcePin, sourceType);
    case BE_PASS_SECOND:
        return ConnectSecondPass(*video.object, L"Mp4 Writer");
    default:
        return S_OK;
    }
}

HRESULT CDSLibBEMuxerPassesWriter::ConnectAudio(IDSLibCnManager* source)
{
    const int audioPins = source->GetPinCount(1);
    if (audioPins <= 0)
        return S_OK;
    // The multiplexer's first input is the video's; encoded sound of a
    // source without video takes it.
    const int encodedInput = source->GetPinCount(0) > 0 ? 1 : 0;
    for (size_t i = 0; i < m_audioStreams.size(); ++i) {
        BEWriterAudioStream& audio = m_audioStreams[i];
        const int index = static_cast<int>(i);
        IPin* sourcePin = nullptr;
        const AM_MEDIA_TYPE* sourceType = nullptr;
        HRESULT hr = SourcePin(source, 1, index, &sourcePin, &sourceType);
        if (IsDirect(audio)) {
            if (SUCCEEDED(hr))
                hr = ConnectToWriter(sourcePin, index + 1, nullptr);
        } else if (FAILED(hr)) {
            // The source has no stream for this one.
            break;
        } else {
            hr = audio.object->ConnectInput(sourcePin, sourceType);
            if (SUCCEEDED(hr))
                hr = audio.object->Configure(m_formatSettings.get());
            ComPtr<IPin> output;
            if (SUCCEEDED(hr))
                hr = audio.object->GetOutputPin(output.Put());
            if (SUCCEEDED(hr))
                hr = ConnectToWriter(output.Get(), index + encodedInput, nullptr);
        }
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}
