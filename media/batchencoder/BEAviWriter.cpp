/*
 * Sets up the writer filter for AVI and completes its file, while the passes themselves are left
 * to the base class. SetFormatSettings has to come first, since it adds the filter that the other
 * methods query for their interfaces. The output file is named next, and Finish closes it once a
 * pass has been built.
 */
#include "BEAviWriter.h"

#include "BECmFormatSettings.h"
#include "DSLibGraph.h"
#include "IFileWriterControl.h"
#include "OutsideFilterClsids.h"

namespace {

const BEPassRules kAviPasses = {L"Avi writer MS", true, true, true};

}  // namespace

CDSLibBEAviWriter::CDSLibBEAviWriter(CDSLibGraph* graph)
    : CDSLibBEMuxerPassesWriter(graph, CLSID_PwAviWriterMs, kAviPasses)
{
}

CDSLibBEAviWriter::~CDSLibBEAviWriter()
{
    // Seeking is dropped while both filters are still in the graph. The graph holds its own
    // references, so they must be removed explicitly.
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
    // The result carries the first failure through the chain: each later step is skipped once one
    // has failed.
    hr = m_writerFilter.As(IID_IFileWriterType, type);
    if (SUCCEEDED(hr))
        hr = type->SetContainer(FILE_WRITER_AVI);
    if (SUCCEEDED(hr))
        hr = m_writerFilter.As(IID_IFileWriterSplit, split);
    if (SUCCEEDED(hr))
        hr = split->SetSplitSize(SplitSizeToBytes(m_formatSettings->llSplittingSize.GetValue()));
    // The writer has already been added here, so unlike the early return above this failure needs
    // a cleanup.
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
    // The interface is requested before the name is set, so a filter without it fails with the old
    // file name still in place.
    ComPtr<IFileSinkFilter2> sink;
    HRESULT hr = m_writerFilter.As(IID_IFileSinkFilter2, sink);
    if (SUCCEEDED(hr))
        hr = SetSinkFileName(path);
    if (SUCCEEDED(hr))
        hr = sink->SetMode(static_cast<DWORD>(mode));
    if (FAILED(hr))
        return hr;
    // Remembered only after both the name and the mode were accepted.
    m_outputMode = mode;
    return S_OK;
}

LONGLONG CDSLibBEAviWriter::GetBytesWritten()
{
    CAutoLock lock(m_lock);
    ComPtr<IFileWriterCounters> counters;
    LONGLONG bytes = 0;
    if (m_writerFilter && SUCCEEDED(m_writerFilter.As(IID_IFileWriterCounters, counters)) &&
        SUCCEEDED(counters->GetBytesWritten(&bytes)))
        return bytes;
    // Every failure ends here too, so 0 does not prove that nothing was written.
    return 0;
}

HRESULT CDSLibBEAviWriter::Validate()
{
    if (!m_writerFilter)
        return E_POINTER;
    if (m_videoStreams.size() != 1)
        return E_FAIL;
    // The name itself is thrown away; what counts is whether the sink can supply one.
    std::string name;
    return GetSinkFileName(&name);
}

HRESULT CDSLibBEAviWriter::Finish()
{
    CAutoLock lock(m_lock);
    // Without a built pass there is no file to complete, which is not an error.
    if (!m_built)
        return S_FALSE;
    ComPtr<IFileWriterSplit> split;
    if (!m_writerFilter || FAILED(m_writerFilter.As(IID_IFileWriterSplit, split)))
        return E_FAIL;
    const HRESULT hr = split->FinishFile();
    return FAILED(hr) ? hr : S_OK;
}
