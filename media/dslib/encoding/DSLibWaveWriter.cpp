/*
 * Keeps the output name of an audio job and passes it to a file writer filter in the graph. The
 * name and the filter may arrive in either order: SetOutputFile and AttachFileWriter both end in
 * NameFileWriter, which does its work once both are there. OnRunEnd then has the filter finish its
 * file. The name, the codec queries and the run's end share the writer lock.
 */
#include "DSLibWaveWriter.h"

#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "IAudioWriterControl.h"

#include <cwchar>

CDSLibWaveWriter::CDSLibWaveWriter(HRESULT* result, CDSLibGraph* graph, CDSLibBaseEncoder* job, DSLibLog* log)
    : CDSLibBaseWriter(result, graph, job, log), m_codec(std::make_unique<CDSLibAudioCodec>(result, graph))
{
}

CDSLibWaveWriter::~CDSLibWaveWriter()
{
    if (m_fileWriter && m_graph)
        m_graph->GraphBuilder()->RemoveFilter(m_fileWriter.Get());
}

HRESULT STDMETHODCALLTYPE CDSLibWaveWriter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    CAutoLock lock(m_writerLock);
    if (riid == IID_IDSLibAudioFormatSelector || riid == IID_IDSLibAudioCodecSelector)
        return m_codec->NonDelegatingQueryInterface(riid, ppv);
    if (riid == IID_IUnknown)
        return CDSLibBaseWriter::NonDelegatingQueryInterface(riid, ppv);
    *ppv = nullptr;
    return E_NOTIMPL;
}

HRESULT CDSLibWaveWriter::IsReady(const void* pointer)
{
    if (!pointer || !m_graph || !m_graph->GraphBuilder())
        return E_POINTER;
    return m_ready ? S_OK : E_NOTIMPL;
}

HRESULT CDSLibWaveWriter::SetOutputFile(LPCWSTR path, int flag)
{
    CAutoLock lock(m_writerLock);
    const HRESULT hr = CDSLibBaseWriter::SetOutputFile(path, flag);
    if (FAILED(hr))
        return hr;
    // The base class has stored the path in m_path by now; the extension is changed there, so the
    // filter is given the changed name.
    const HRESULT renamed = DSLibSetWavExtension(m_path);
    if (FAILED(renamed))
        return renamed;
    const HRESULT named = NameFileWriter();
    return FAILED(named) ? named : S_OK;
}

HRESULT CDSLibWaveWriter::NameFileWriter()
{
    // Not an error: with no filter yet, AttachFileWriter calls this again later, and a path of one
    // character or less counts as no name.
    if (!m_fileWriter || std::wcslen(m_path) <= 1)
        return S_OK;
    ComPtr<IFileSinkFilter> sink;
    HRESULT hr = m_fileWriter.As(IID_IFileSinkFilter, sink);
    if (SUCCEEDED(hr))
        hr = sink->SetFileName(m_path, nullptr);
    return hr;
}

HRESULT CDSLibWaveWriter::AttachFileWriter(IPin* output)
{
    if (!output || !m_graph)
        return E_POINTER;
    CAutoLock lock(m_writerLock);
    ComPtr<IPin> peer;
    // An output that has a peer is left as it is, so a repeated call neither adds a second writer
    // nor names the file again.
    if (SUCCEEDED(output->ConnectedTo(peer.Put())))
        return S_OK;
    HRESULT hr = S_OK;
    // A writer kept from an attempt that failed to connect is used again.
    if (!m_fileWriter)
        hr = m_graph->AddFilterByClsid(CLSID_PwAudioWriter, m_fileWriter.Put(), L"PW Audio Writer");
    ComPtr<IPin> input;
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(m_fileWriter.Get(), 0, input.Put());
    if (SUCCEEDED(hr))
        hr = m_graph->GraphBuilder()->Connect(output, input.Get());
    if (SUCCEEDED(hr))
        hr = NameFileWriter();
    return hr;
}

HRESULT CDSLibWaveWriter::OnRunEnd()
{
    CAutoLock lock(m_writerLock);
    ComPtr<IAudioWriterControl> control;
    // S_FALSE means there was no file to finish.
    if (!m_fileWriter || FAILED(m_fileWriter.As(IID_IAudioWriterControl, control)))
        return S_FALSE;
    return control->FinishFile();
}
