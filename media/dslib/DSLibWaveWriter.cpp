/*
 * Specialises the base writer for audio output. Selector queries are forwarded to the codec
 * object, and an output path goes through the base writer before its extension is replaced.
 * Queries and path changes both hold m_writerLock.
 */
#include "DSLibWaveWriter.h"

#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"

CDSLibWaveWriter::CDSLibWaveWriter(HRESULT* result, CDSLibGraph* graph, CDSLibBaseEncoder* job, DSLibLog* log)
    : CDSLibBaseWriter(result, graph, job, log), m_codec(std::make_unique<CDSLibAudioCodec>(result, graph))
{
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
    // Reached only when the base call succeeded, so a refused path returns its own error and the
    // extension step is skipped.
    const HRESULT renamed = DSLibSetWavExtension(m_path);
    // Success codes such as S_FALSE are folded into S_OK.
    return FAILED(renamed) ? renamed : S_OK;
}
