/*
 * Builds and drives an audio CD chain: CD filter, WAVE parser, visualisation. Open lets the base
 * class identify the path and clear the old chain, then Build adds and joins the filters and lists
 * the visualisation's two outputs as the source's pins. The three filter members are set only once
 * the whole chain stands, so a non-null m_visualization tells DvdApply that there is something to
 * reconnect. Selecting a title or chapter merely forwards to the CD filter; DvdApply must follow.
 * Public calls that touch the filters hold m_sourceLock, which the same thread may take again in
 * nested calls.
 */
#include "DSLibAudioCDSource.h"

#include "DSLibDvdControlsCall.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "OutsideFilterClsids.h"

namespace {

// {D51BD5A1-7548-11CF-A520-0080C77EF58A}
constexpr CLSID kWaveParser = {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};
// {CB3C4833-E889-4BBE-8A33-5032E4B878E2}: "PW Visualization", a picture of the sound.
constexpr CLSID kVisualization = {0xCB3C4833, 0xE889, 0x4BBE, {0x8A, 0x33, 0x50, 0x32, 0xE4, 0xB8, 0x78, 0xE2}};
// Used when the pin reports less than one picture a second.
constexpr double kDefaultFrameRate = 25.0;

// Lists a pin the caller goes on owning: the added reference is the one handed to the entry, so
// the caller's ComPtr can release its own as usual.
void ListPin(CDSLibCnManager& list, IPin* pin)
{
    CDSLibCnPin entry;
    pin->AddRef();
    entry.Attach(pin, -1);
    list.AddPin(entry);
}

}  // namespace

CDSLibAudioCDSource::CDSLibAudioCDSource(CDSLibGraph* graph) : CDSLibBaseFileSource(graph)
{
}

// Pins are let go before their filters leave the graph, the same order as in Build.
CDSLibAudioCDSource::~CDSLibAudioCDSource()
{
    CAutoLock lock(m_sourceLock);
    m_streamPins.ClearPins();
    ClearPins();
    if (m_graph)
        m_filters.RemoveAllFromGraph(m_graph->FilterGraph2());
}

// An S_FALSE from the base, meaning the file's kind is unknown, still counts as success and goes
// on to Build; the caller then sees S_OK.
HRESULT CDSLibAudioCDSource::Open(LPCWSTR path, int flag)
{
    if (!path)
        return E_POINTER;
    CAutoLock lock(m_sourceLock);
    HRESULT hr = CDSLibBaseFileSource::Open(path, flag);
    if (SUCCEEDED(hr))
        hr = Build(path);
    return FAILED(hr) ? hr : S_OK;
}

// Adds a filter to the graph and lists it for later removal. The detached copy gives m_filters a
// reference of its own, while the caller keeps the one in filter.
HRESULT CDSLibAudioCDSource::AddListedFilter(REFCLSID clsid, LPCWSTR name, ComPtr<IBaseFilter>& filter)
{
    if (!m_graph)
        return E_POINTER;
    const HRESULT hr = DSLibAddFilter(m_graph->GraphBuilder(), filter.Put(), clsid, name);
    if (FAILED(hr))
        return hr;
    return m_filters.Add(ComPtr<IBaseFilter>(filter).Detach());
}

// Uses m_graph unchecked, so it may run only after AddListedFilter has succeeded or a build has
// completed.
HRESULT CDSLibAudioCDSource::ConnectFirstPins(IBaseFilter* from, IBaseFilter* to)
{
    ComPtr<IPin> output, input;
    HRESULT hr = DSLibGetOutputPin(from, 0, output.Put());
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(to, 0, input.Put());
    return FAILED(hr) ? hr : m_graph->GraphBuilder()->Connect(output.Get(), input.Get());
}

// Works on local pointers and stores them at the end. After a failure the members stay null, while
// the filters added so far remain in m_filters, to be taken out by the next build or the
// destructor.
HRESULT CDSLibAudioCDSource::Build(LPCWSTR path)
{
    m_streamPins.ClearPins();
    ClearPins();
    if (m_graph)
        m_filters.RemoveAllFromGraph(m_graph->FilterGraph2());
    m_cdFilter.Reset();
    m_waveParser.Reset();
    m_visualization.Reset();

    ComPtr<IBaseFilter> cd, parser, visualization;
    HRESULT hr = AddListedFilter(CLSID_PwCdAudioSource, L"PW CD Audio Source", cd);
    ComPtr<IFileSourceFilter> file;
    if (SUCCEEDED(hr))
        hr = cd.As(IID_IFileSourceFilter, file);
    if (SUCCEEDED(hr))
        hr = file->Load(path, nullptr);
    ComPtr<IPin> stream;
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(cd.Get(), 0, stream.Put());
    if (FAILED(hr))
        return hr;
    // The CD filter's own stream pin goes to m_streamPins, apart from the source's output pins,
    // which are listed in the object itself.
    ListPin(m_streamPins, stream.Get());

    hr = AddListedFilter(kWaveParser, L"MS Wave parser", parser);
    if (SUCCEEDED(hr))
        hr = ConnectFirstPins(cd.Get(), parser.Get());
    if (SUCCEEDED(hr))
        hr = AddListedFilter(kVisualization, L"PW Visualization", visualization);
    if (SUCCEEDED(hr))
        hr = ConnectFirstPins(parser.Get(), visualization.Get());
    // Both outputs are required: a visualisation without a video or an audio pin fails the build
    // before either is listed.
    ComPtr<IPin> video, audio;
    if (SUCCEEDED(hr))
        hr = DSLibFindOutputPinByType(video.Put(), visualization.Get(), 0, MEDIATYPE_Video, nullptr);
    if (SUCCEEDED(hr))
        hr = DSLibFindOutputPinByType(audio.Put(), visualization.Get(), 0, MEDIATYPE_Audio, nullptr);
    if (FAILED(hr))
        return hr;
    ListPin(*this, video.Get());
    ListPin(*this, audio.Get());
    m_cdFilter = cd;
    m_waveParser = parser;
    m_visualization = visualization;
    return S_OK;
}

// Removing the parser breaks both its connections, hence the two joins at the end. The
// visualisation stays in the graph, so the listed output pins stay the same. If a step fails, the
// members remain set and the call can be repeated.
HRESULT CDSLibAudioCDSource::DvdApply()
{
    CAutoLock lock(m_sourceLock);
    if (!m_visualization)
        return E_POINTER;
    // The parser reads the stream's header when it connects: out of the
    // graph while the CD filter applies the track, then connected anew.
    IGraphBuilder* builder = m_graph->GraphBuilder();
    // A parser already out of the graph, as after an earlier call that failed halfway, skips the
    // removal.
    HRESULT hr = DSLibIsFilterInGraph(m_waveParser.Get(), builder) == 0 ? builder->RemoveFilter(m_waveParser.Get())
                                                                        : S_OK;
    if (SUCCEEDED(hr))
        hr = DSLibCallDvdControls(m_cdFilter.Get(), [](IDvdPlusControls2* controls) { return controls->Apply(); });
    if (SUCCEEDED(hr))
        hr = builder->AddFilter(m_waveParser.Get(), L"MS Wave parser");
    if (SUCCEEDED(hr))
        hr = ConnectFirstPins(m_cdFilter.Get(), m_waveParser.Get());
    if (SUCCEEDED(hr))
        hr = ConnectFirstPins(m_waveParser.Get(), m_visualization.Get());
    return FAILED(hr) ? hr : S_OK;
}

template <class Call>
HRESULT CDSLibAudioCDSource::ForwardToFilter(Call call)
{
    CAutoLock lock(m_sourceLock);
    return DSLibCallDvdControls(m_cdFilter.Get(), call);
}

HRESULT CDSLibAudioCDSource::DvdGetCurrentTitle(LONG* title)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->GetSelectedTitle(title); });
}

HRESULT CDSLibAudioCDSource::DvdSelectTitle(LONG title)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->SelectTitle(title); });
}

HRESULT CDSLibAudioCDSource::DvdSelectChapter(LONG title, LONG chapter)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->SelectChapter(title, chapter); });
}

HRESULT CDSLibAudioCDSource::DvdOperation4(LONG a, LONG b, LONG c, LONG d)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->Reserved6(a, b, c, d); });
}

HRESULT CDSLibAudioCDSource::DvdOperation5(LONG a, LONG b)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->Reserved7(a, b); });
}

// Needs the CD filter like its neighbours: E_POINTER before a successful build.
HRESULT CDSLibAudioCDSource::DvdOperation6()
{
    CAutoLock lock(m_sourceLock);
    return m_cdFilter ? S_FALSE : E_POINTER;
}

HRESULT CDSLibAudioCDSource::DvdOperation7(LONG a, LONG b)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->Reserved9(a, b); });
}

HRESULT CDSLibAudioCDSource::DvdOperation8(LONG a, LONG b)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->Reserved10(a, b); });
}

HRESULT CDSLibAudioCDSource::DvdOperation9(LONG a)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->Reserved11(a); });
}

HRESULT CDSLibAudioCDSource::DvdOperation10(LONG a)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->Reserved12(a); });
}

// The base rejects a null info, so it can be written after success. A rate of 0 becomes 25, while
// 1.0 and above stay as they are.
HRESULT STDMETHODCALLTYPE CDSLibAudioCDSource::GetVideoStreamInfo(LONG index, DSLibVideoStreamInfo* info)
{
    const HRESULT hr = CDSLibBaseFileSource::GetVideoStreamInfo(index, info);
    if (FAILED(hr))
        return hr;
    if (info->frameRate < 1.0)
        info->frameRate = kDefaultFrameRate;
    return S_OK;
}

// Goes through the method above, not the base's details, so the rate is corrected here too.
HRESULT STDMETHODCALLTYPE CDSLibAudioCDSource::GetVideoStreamDetails(LONG index, DSLibVideoStreamInfo* info)
{
    return GetVideoStreamInfo(index, info);
}
