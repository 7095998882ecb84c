/*
 * Holds what the concrete sources share: the job's path, stream selection, title and pass state,
 * the helpers that put filters into the graph, and the pin list that consumers read. A derived
 * class brackets each build step with MarkGraphBeforeBuild and ListInsertedFilters and adds its
 * filters in between through the listing helpers. TakeOutOwnFilters then uses both lists to undo
 * the build. The public state methods work under m_lock, while the graph helpers take no lock
 * themselves.
 */
#include "BEBaseSource.h"

#include "DSLibDecoderSelection.h"
#include "DSLibEnumerate.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibStreamInfo.h"

CDSLibBEBaseSource::CDSLibBEBaseSource(CDSLibGraph* graph) : m_graph(graph)
{
}

CDSLibBEBaseSource::~CDSLibBEBaseSource() = default;

IGraphBuilder* CDSLibBEBaseSource::GraphBuilder() const
{
    return m_graph ? m_graph->GraphBuilder() : nullptr;
}

HRESULT CDSLibBEBaseSource::BuildAudioBranch(IBaseFilter** decoder, IPin* pin)
{
    if (!GraphBuilder())
        return E_POINTER;
    return DSLibSelectAudioDecoder(GraphBuilder(), pin, decoder);
}

HRESULT CDSLibBEBaseSource::BuildVideoBranch(IBaseFilter** decoder, IPin* pin)
{
    if (!GraphBuilder())
        return E_POINTER;
    return DSLibSelectVideoDecoder(GraphBuilder(), pin, decoder);
}

HRESULT CDSLibBEBaseSource::ConfigureAc3Decoder(IBaseFilter* filter)
{
    if (!filter)
        return E_POINTER;
    return DSLibConfigureAc3Decoder(filter);
}

// The file name, title, chapter and pass state stay as they are, so a source in its second pass is
// still in it afterwards.
HRESULT CDSLibBEBaseSource::Reset()
{
    CAutoLock lock(m_lock);
    m_streamSelection.clear();
    m_opened = false;
    return S_OK;
}

HRESULT CDSLibBEBaseSource::BuildAudioStage()
{
    // A source that does not override this cannot enter the second pass: SetPass gets the failure
    // and returns to pass 1.
    return E_FAIL;
}

HRESULT CDSLibBEBaseSource::ReadAspectRatio(IPin* pin)
{
    if (!pin)
        return E_POINTER;
    // The values are emptied again after a failed query, so that a partly filled result cannot
    // pass for a ratio.
    DSLibVideoStreamInfo info = DSLibEmptyVideoStreamInfo();
    if (FAILED(DSLibGetVideoStreamInfo(pin, &info)))
        info = DSLibEmptyVideoStreamInfo();
    // Both parts must be at least 1 or neither counts: 16 and 9 are kept, 0 and 9 become -1 and
    // -1.
    const bool known = info.aspectX >= 1 && info.aspectY >= 1;
    m_aspectX = known ? static_cast<long>(info.aspectX) : -1;
    m_aspectY = known ? static_cast<long>(info.aspectY) : -1;
    return S_OK;
}

HRESULT CDSLibBEBaseSource::SetPass(long pass)
{
    CAutoLock lock(m_lock);
    if (pass == m_passState)
        return S_FALSE;
    // The pass moves only forward, 0 to 1 to 2. Asking for 2 from state 0 is refused, as is
    // leaving state 2.
    switch (m_passState) {
    case 0:
        // Only a first pass can follow, and only before a file is named.
        if (!m_fileName.empty() || pass != 1)
            return E_INVALIDARG;
        m_passState = pass;
        return S_OK;
    case 1: {
        if (pass != 2)
            return E_INVALIDARG;
        // The state changes before the build, so that an override of BuildAudioStage already sees
        // pass 2. A failure puts 1 back and the caller can try again.
        m_passState = 2;
        const HRESULT hr = BuildAudioStage();
        if (FAILED(hr))
            m_passState = 1;
        return hr;
    }
    default:
        return E_INVALIDARG;
    }
}

long CDSLibBEBaseSource::GetPass()
{
    CAutoLock lock(m_lock);
    return m_passState;
}

// The old name goes before the check and the selection is replaced in any case, so a refused path
// leaves an empty name with the new selection. "D:" is just long enough.
HRESULT CDSLibBEBaseSource::Open(const char* path, const BEStreamSelectionList& selection, long)
{
    CAutoLock lock(m_lock);
    m_fileName.clear();
    m_streamSelection = selection;
    if (!path || std::char_traits<char>::length(path) < 2)
        return E_INVALIDARG;
    m_fileName = path;
    return S_OK;
}

std::string CDSLibBEBaseSource::GetFileName()
{
    CAutoLock lock(m_lock);
    return m_fileName;
}

HRESULT CDSLibBEBaseSource::SetSegment(REFERENCE_TIME start, REFERENCE_TIME stop)
{
    CAutoLock lock(m_lock);
    if (!m_graph)
        return E_POINTER;
    IMediaSeeking* seeking = m_graph->GetMediaSeeking();
    if (!seeking)
        return E_NOINTERFACE;
    // SetPositions may write to both times; these are the parameters' own copies, so the caller's
    // values do not change.
    return seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
}

HRESULT CDSLibBEBaseSource::SetTitle(long title, long chapter)
{
    CAutoLock lock(m_lock);
    if (m_opened)
        return E_ACCESSDENIED;
    // A media-file item comes with its title unset.
    if (title == -1)
        title = 0;
    if (title < 0)
        return E_INVALIDARG;
    m_title = title;
    m_chapter = chapter;
    return S_OK;
}

HRESULT CDSLibBEBaseSource::GetAspectRatio(LONGLONG* x, LONGLONG* y)
{
    CAutoLock lock(m_lock);
    if (x)
        *x = m_aspectX;
    if (y)
        *y = m_aspectY;
    return S_OK;
}

// On S_FALSE the flag is left untouched, so the caller must give it a value beforehand.
HRESULT CDSLibBEBaseSource::FindStreamSelection(long kind, long streamId, bool* ownStream)
{
    CAutoLock lock(m_lock);
    for (const BEStreamSelection& entry : m_streamSelection)
        if (entry.kind == kind && entry.lStreamID == streamId) {
            if (ownStream)
                *ownStream = entry.bOwnStream;
            return S_OK;
        }
    return S_FALSE;
}

HRESULT CDSLibBEBaseSource::ExposePin(IPin* pin, long streamId)
{
    if (!pin)
        return E_POINTER;
    CDSLibCnPin entry;
    // This reference is for the list entry; the caller keeps its own.
    pin->AddRef();
    entry.Attach(pin, streamId);
    return AddPin(entry);
}

HRESULT CDSLibBEBaseSource::AddListedFilter(REFCLSID clsid, LPCWSTR name, ComPtr<IBaseFilter>& filter)
{
    if (!m_graph)
        return E_POINTER;
    const HRESULT hr = m_graph->AddFilterByClsid(clsid, filter.Put(), name);
    if (SUCCEEDED(hr)) {
        // The list gets a reference of its own beside the one in the caller's pointer. A filter
        // that failed to enter the graph is not listed.
        filter.Get()->AddRef();
        m_filterList.Add(filter.Get());
    }
    return hr;
}

HRESULT CDSLibBEBaseSource::AddCreatedFilter(IBaseFilter* filter, LPCWSTR name)
{
    if (!filter || !GraphBuilder())
        return E_POINTER;
    const HRESULT hr = GraphBuilder()->AddFilter(filter, name);
    if (SUCCEEDED(hr)) {
        filter->AddRef();
        m_filterList.Add(filter);
    }
    return hr;
}

void CDSLibBEBaseSource::RemoveListedFilter(IBaseFilter* filter)
{
    if (filter && GraphBuilder())
        m_filterList.Remove(filter, GraphBuilder());
}

HRESULT CDSLibBEBaseSource::ConnectToFirstInput(IPin* output, IBaseFilter* filter)
{
    if (!output || !filter || !GraphBuilder())
        return E_POINTER;
    ComPtr<IPin> input;
    const HRESULT hr = DSLibGetInputPin(filter, 0, input.Put());
    if (FAILED(hr))
        return hr;
    // Connect may put further filters between the two pins. They are not in m_filterList, which is
    // why build steps compare the graph before and after.
    return GraphBuilder()->Connect(output, input.Get());
}

void CDSLibBEBaseSource::MarkGraphBeforeBuild()
{
    // Only the outermost step takes the snapshot. With two nested steps the depth runs 1, 2, 1, 0,
    // and the filters are listed when it is back at 0.
    if (m_buildDepth++ == 0 && GraphBuilder())
        m_graphBeforeBuild = DSLibFiltersOf(GraphBuilder());
}

void CDSLibBEBaseSource::ListInsertedFilters()
{
    // A call without a matching mark finds depth 0 and returns before the decrement, so the depth
    // cannot become negative.
    if (m_buildDepth == 0 || --m_buildDepth > 0 || !GraphBuilder())
        return;
    for (const ComPtr<IBaseFilter>& filter : DSLibFiltersAddedSince(GraphBuilder(), m_graphBeforeBuild)) {
        filter.Get()->AddRef();
        m_insertedFilters.Add(filter.Get());
    }
    // The snapshot holds references to the filters and must not keep them alive after the step.
    m_graphBeforeBuild.clear();
}

void CDSLibBEBaseSource::TakeOutOwnFilters()
{
    // The pins go first: Wine's parsers drop their output pins when they leave the graph.
    ClearPins();
    if (!GraphBuilder())
        return;
    // A step's own filters can stand in both lists, so the second call may meet filters that the
    // first has already taken out.
    m_filterList.RemoveAllFromGraph(GraphBuilder());
    m_insertedFilters.RemoveAllFromGraph(GraphBuilder());
}
