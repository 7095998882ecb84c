#include "BEAviWriter.h"

#include "BEBaseAudioStream.h"
#include "BEBaseVideoStream.h"
#include "BECmFormatSettings.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibPinOwner.h"
#include "IFileWriterControl.h"
#include "OutsideFilterClsids.h"

CDSLibBEAviWriter::CDSLibBEAviWriter(CDSLibGraph* graph) : CDSLibBEBaseWriter(graph, CLSID_PwAviWriterMs) {}

CDSLibBEAviWriter::~CDSLibBEAviWriter()
{
    DropSeeking();
    if (m_graph) {
        for (ComPtr<IBaseFilter>* filter : {&m_writerFilter, &m_sinkFilter}) {
            if (*filter)
                m_graph->GraphBuilder()->RemoveFilter(filter->Get());
        }
    }
}

HRESULT CDSLibBEAviWriter::SetFormatSettings(CPSDOM* settings)
{
    CAutoLock lock(m_lock);
    m_clsidWriter = CLSID_PwAviWriterMs;
    HRESULT hr = SetSettingsAndAddWriter(settings, L"PW AviWriter");
    if (FAILED(hr))
        return hr;
    ComPtr<IFileWriterType> type;
    ComPtr<IFileWriterSplit> split;
    hr = m_writerFilter.As(IID_IFileWriterType, type);
    if (SUCCEEDED(hr))
        hr = type->SetContainer(FILE_WRITER_AVI);
    if (SUCCEEDED(hr))
        hr = m_writerFilter.As(IID_IFileWriterSplit, split);
    if (SUCCEEDED(hr))
        hr = split->SetSplitSize(SplitSizeToBytes(m_formatSettings->llSplittingSize.GetValue()));
    if (FAILED(hr)) {
        Cleanup();
        return hr;
    }
    return S_OK;
}

HRESULT CDSLibBEAviWriter::SetOutputFile(LPCSTR path, long mode)
{
    CAutoLock lock(m_lock);
    if (!m_writerFilter || !path)
        return E_POINTER;
    ComPtr<IFileSinkFilter2> sink;
    HRESULT hr = m_writerFilter.As(IID_IFileSinkFilter2, sink);
    if (SUCCEEDED(hr))
        hr = SetSinkFileName(path);
    if (SUCCEEDED(hr))
        hr = sink->SetMode(static_cast<DWORD>(mode));
    if (FAILED(hr))
        return hr;
    m_outputMode = mode;
    return S_OK;
}

HRESULT CDSLibBEAviWriter::GetOutputFile(std::string* path)
{
    CAutoLock lock(m_lock);
    return GetSinkFileName(path);
}

LONGLONG CDSLibBEAviWriter::GetBytesWritten()
{
    CAutoLock lock(m_lock);
    ComPtr<IFileWriterCounters> counters;
    LONGLONG bytes = 0;
    if (m_writerFilter && SUCCEEDED(m_writerFilter.As(IID_IFileWriterCounters, counters)) &&
        SUCCEEDED(counters->GetBytesWritten(&bytes)))
        return bytes;
    return 0;
}

HRESULT CDSLibBEAviWriter::Validate()
{
    if (!m_writerFilter)
        return E_POINTER;
    if (m_videoStreams.size() != 1)
        return E_FAIL;
    std::string name;
    return GetSinkFileName(&name);
}

HRESULT CDSLibBEAviWriter::Finish()
{
    CAutoLock lock(m_lock);
    if (!m_built)
        return S_FALSE;
    ComPtr<IFileWriterSplit> split;
    if (!m_writerFilter || FAILED(m_writerFilter.As(IID_IFileWriterSplit, split)))
        return E_FAIL;
    const HRESULT hr = split->FinishFile();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CDSLibBEAviWriter::BuildPass(IDSLibCnManager* source, long pass)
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

HRESULT CDSLibBEAviWriter::ConnectVideo(IDSLibCnManager* source, long pass)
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
        CMediaType delivered;
        if (SUCCEEDED(hr))
            hr = video.object->Configure(m_formatSettings.get(), BE_PASS_SINGLE, &delivered);
        ComPtr<IPin> output;
        if (SUCCEEDED(hr))
            hr = video.object->GetOutputPin(output.Put());
        if (SUCCEEDED(hr))
            hr = ConnectToWriter(output.Get(), 0, &delivered);
        return hr;
    }
    case BE_PASS_ANALYSE:
        return ConnectAnalysisPass(*video.object, sourcePin, sourceType);
    case BE_PASS_SECOND:
        return ConnectSecondPass(*video.object, L"Avi writer MS");
    default:
        return S_OK;
    }
}

HRESULT CDSLibBEAviWriter::ConnectAudio(IDSLibCnManager* source)
{
    if (source->GetPinCount(1) <= 0)
        return S_OK;
    for (size_t i = 0; i < m_audioStreams.size(); ++i) {
        BEWriterAudioStream& audio = m_audioStreams[i];
        const int index = static_cast<int>(i);
        IPin* sourcePin = nullptr;
        const AM_MEDIA_TYPE* sourceType = nullptr;
        HRESULT hr = SourcePin(source, 1, index, &sourcePin, &sourceType);
        if (IsDirect(audio)) {
            // The compressed sound before the decoder that the source placed
            // behind its pin.
            ComPtr<IBaseFilter> decoder;
            ComPtr<IPin> decoderInput, upstream;
            if (SUCCEEDED(hr))
                decoder = DSLibPinOwner(sourcePin);
            if (SUCCEEDED(hr) && !decoder)
                hr = E_FAIL;
            if (SUCCEEDED(hr))
                hr = DSLibGetInputPin(decoder.Get(), 0, decoderInput.Put());
            if (SUCCEEDED(hr))
                hr = decoderInput->ConnectedTo(upstream.Put());
            if (SUCCEEDED(hr))
                hr = m_graph->GraphBuilder()->RemoveFilter(decoder.Get());
            if (SUCCEEDED(hr))
                hr = ConnectToWriter(upstream.Get(), index + 1, nullptr);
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
                hr = ConnectToWriter(output.Get(), index + 1, nullptr);
        }
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}
