/*
 * Opens a media file by a recipe for its kind and, when that does not work, by the discovery
 * graph; the steps that recipes share are here too. Open notes the filters already in the graph so
 * that DiscardAttempt can undo a failed attempt before the next begins. The functions that add a
 * filter put it both in the graph and in m_filters. Pins go into two lists: m_streamPins for those
 * before decoding, the source's own list for the decoded ones.
 */
#include "DSLibUniFileSource.h"

#include "DSLibDecoderSelection.h"
#include "DSLibEnumerate.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibPinOwner.h"

namespace {

// {6B6D0801-9ADA-11D0-A520-00A0D10129C0}: the other Windows Media kind.
constexpr GUID kWindowsMediaKind = {0x6B6D0801, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};

}  // namespace

CDSLibUniFileSource::CDSLibUniFileSource(CDSLibGraph* graph) : CDSLibBaseFileSource(graph)
{
}

CDSLibUniFileSource::~CDSLibUniFileSource()
{
    // The pins go first: Wine's parsers drop their output pins when they leave the graph.
    m_streamPins.ClearPins();
    ClearPins();
    if (m_graph)
        m_filters.RemoveAllFromGraph(m_graph->FilterGraph2());
}

HRESULT CDSLibUniFileSource::Open(LPCWSTR path, int flag)
{
    if (!path)
        return E_POINTER;
    // Held until the function returns, fall-back included, so that the pin and filter lists are
    // changed under one lock for the whole build.
    CAutoLock lock(m_sourceLock);
    HRESULT hr = CDSLibBaseFileSource::Open(path, flag);
    if (FAILED(hr))
        return hr;
    if (!m_graph || !m_graph->FilterGraph2())
        return E_POINTER;
    // Taken before the first filter is added, because DiscardAttempt removes the filters that are
    // not in this list. Taken later, it would let filters of a failed attempt stay.
    m_graphBeforeOpen = DSLibFiltersOf(m_graph->FilterGraph2());

    hr = BuildRecipe(m_summary.kind, path);
    // S_FALSE means that no recipe fits and goes to the fall-back like a failure.
    // VFW_S_PARTIAL_RENDER counts as built and is returned to the caller.
    if (SUCCEEDED(hr) && hr != S_FALSE) {
        m_built = true;
        return hr;
    }
    // Whatever the recipe left is dropped first, so discovery starts from the graph as it was
    // before the open.
    m_mediaContent.Reset();
    DiscardAttempt();
    hr = BuildDiscoveryGraph(this, path, m_graph->FilterGraph2(), &m_filters);
    if (SUCCEEDED(hr)) {
        m_built = true;
        return hr;
    }
    m_mediaContent.Reset();
    DiscardAttempt();
    return hr;
}

HRESULT CDSLibUniFileSource::BuildRecipe(REFGUID kind, LPCWSTR path)
{
    if (kind == MEDIASUBTYPE_MPEG1Video || kind == MEDIASUBTYPE_MPEG1Audio) {
        // MPEG-1 video gets a second try with the library's splitter, after the first attempt has
        // been taken out. For MPEG-1 audio a failure goes straight back to Open and its fall-back.
        const HRESULT hr = BuildMpegGraph(path, MpegSplitter::System);
        if (SUCCEEDED(hr) || kind != MEDIASUBTYPE_MPEG1Video)
            return hr;
        DiscardAttempt();
        return BuildMpegGraph(path, MpegSplitter::Library);
    }
    // Wine's MPEG-1 splitter reads no system stream here.
    if (kind == MEDIASUBTYPE_MPEG1System || kind == MEDIASUBTYPE_MPEG1VideoCD || kind == MEDIASUBTYPE_MPEG2_PROGRAM ||
        kind == MEDIASUBTYPE_MPEG2_TRANSPORT || kind == MEDIASUBTYPE_MPEG2_VIDEO)
        return BuildMpegGraph(path, MpegSplitter::Library);
    if (kind == MEDIASUBTYPE_Avi)
        return BuildAviGraph(path);
    if (kind == MEDIASUBTYPE_Asf || kind == kWindowsMediaKind)
        return BuildWindowsMediaGraph(path);
    if (kind == DSLibSourceKindMp4)
        return BuildMp4Graph(path);
    if (kind == DSLibSourceKindFlv)
        return BuildFlvGraph(path);
    if (kind == DSLibSourceKindAudioCd)
        return BuildAudioCdGraph(path);
    return S_FALSE;
}

// Pins are released before their filters leave the graph, as in the destructor. The list covers
// filters that recipes added; the comparison with the earlier state then finds those that the
// graph inserted while connecting. m_graph is used unchecked, so this may run only after Open has
// tested it.
void CDSLibUniFileSource::DiscardAttempt()
{
    IFilterGraph2* graph = m_graph->FilterGraph2();
    m_streamPins.ClearPins();
    ClearPins();
    m_filters.RemoveAllFromGraph(graph);
    for (const ComPtr<IBaseFilter>& filter : DSLibFiltersAddedSince(graph, m_graphBeforeOpen))
        graph->RemoveFilter(filter.Get());
}

HRESULT CDSLibUniFileSource::AddFilter(REFCLSID clsid, LPCWSTR name, ComPtr<IBaseFilter>& filter)
{
    const HRESULT hr = m_graph->AddFilterByClsid(clsid, filter.Put(), name);
    if (SUCCEEDED(hr)) {
        // The list takes over one reference, so the caller's pointer needs its own.
        filter.Get()->AddRef();
        m_filters.Add(filter.Get());
    }
    return hr;
}

// For a filter that was created outside the graph; the caller keeps its reference.
HRESULT CDSLibUniFileSource::AddCreatedFilter(IBaseFilter* filter, LPCWSTR name)
{
    if (!filter)
        return E_POINTER;
    const HRESULT hr = m_graph->FilterGraph2()->AddFilter(filter, name);
    if (SUCCEEDED(hr)) {
        filter->AddRef();
        m_filters.Add(filter);
    }
    return hr;
}

HRESULT CDSLibUniFileSource::AddFilterThroughTable(REFCLSID clsid, LPCWSTR name, ComPtr<IBaseFilter>& filter)
{
    const HRESULT hr = DSLibAddFilter(m_graph->FilterGraph2(), filter.Put(), clsid, name);
    if (SUCCEEDED(hr)) {
        filter.Get()->AddRef();
        m_filters.Add(filter.Get());
    }
    return hr;
}

// On failure the reader stays in the graph and in the list, and DiscardAttempt takes it out.
HRESULT CDSLibUniFileSource::AddFileReader(LPCWSTR path, ComPtr<IPin>& output)
{
    ComPtr<IBaseFilter> reader;
    HRESULT hr = AddFilter(CLSID_AsyncReader, L"File Source", reader);
    if (FAILED(hr))
        return hr;
    ComPtr<IFileSourceFilter> load;
    if (FAILED(reader.As(IID_IFileSourceFilter, load)))
        return static_cast<HRESULT>(-1);
    hr = load->Load(path, nullptr);
    if (FAILED(hr))
        return hr;
    return DSLibGetOutputPin(reader.Get(), 0, output.Put());
}

// The graph may put further filters between the two pins to make them fit, and those do not enter
// m_filters.
HRESULT CDSLibUniFileSource::Connect(IPin* output, IBaseFilter* filter)
{
    ComPtr<IPin> input;
    const HRESULT hr = DSLibGetInputPin(filter, 0, input.Put());
    if (FAILED(hr))
        return hr;
    return m_graph->FilterGraph2()->Connect(output, input.Get());
}

// Joins the two pins with nothing in between, or fails.
HRESULT CDSLibUniFileSource::ConnectDirect(IPin* output, IBaseFilter* filter, const AM_MEDIA_TYPE* type)
{
    ComPtr<IPin> input;
    const HRESULT hr = DSLibGetInputPin(filter, 0, input.Put());
    if (FAILED(hr))
        return hr;
    return m_graph->FilterGraph2()->ConnectDirect(output, input.Get(), type);
}

// Takes out one filter so that a recipe can replace it and go on, where DiscardAttempt would drop
// the whole attempt.
HRESULT CDSLibUniFileSource::RemoveListed(IBaseFilter* filter)
{
    return m_filters.Remove(filter, m_graph->FilterGraph2());
}

void CDSLibUniFileSource::RegisterStreamPin(IPin* pin)
{
    CDSLibCnPin entry;
    // This reference is for the entry, which takes it over in Attach; the caller's stays its own.
    pin->AddRef();
    entry.Attach(pin, -1);
    m_streamPins.AddPin(entry);
}

void CDSLibUniFileSource::RegisterDecodedPin(IPin* pin)
{
    CDSLibCnPin entry;
    pin->AddRef();
    entry.Attach(pin, -1);
    AddPin(entry);
}

// A failed search shows only as a null pointer, which the caller has to test.
ComPtr<IPin> CDSLibUniFileSource::FirstOutputOfType(IBaseFilter* filter, REFGUID major)
{
    ComPtr<IPin> pin;
    DSLibFindOutputPinByType(pin.Put(), filter, 0, major, nullptr);
    return pin;
}
