/*
 * Builds and rebuilds the graph part that plays a DVD. Open runs Build, which adds the DVD filter,
 * loads the path, lists the filter's pins as stream pins, connects the decoders and lists their
 * outputs for consumers. Title and chapter calls only pass through to the DVD filter;
 * NavigationRebuild then applies them, reusing the same filter objects where it can. The public
 * navigation calls, Open and the rebuilds hold m_sourceLock, and the private helpers rely on their
 * caller holding it.
 */
#include "DSLibDVDPlusSource.h"

#include "DSLibDecoderSelection.h"
#include "DSLibDvdControlsCall.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "OutsideFilterClsids.h"

namespace {

// Sub-picture streams beyond these are not listed.
constexpr int kMaxSubpictures = 33;

// Lists a pin with a reference of the list's own.
void ListPin(CDSLibCnManager& list, IPin* pin, bool enabled)
{
    CDSLibCnPin entry;
    // The caller's ComPtr still releases its own reference, so the entry needs this extra one to
    // hand over.
    pin->AddRef();
    entry.Attach(pin, -1);
    entry.SetEnabled(enabled);
    list.AddPin(entry);
}

}  // namespace

CDLibDVDPlusSource::CDLibDVDPlusSource(CDSLibGraph* graph) : CDSLibBaseFileSource(graph)
{
}

CDLibDVDPlusSource::~CDLibDVDPlusSource()
{
    // The removal has to happen here, because the base destructor only releases the filters and
    // would leave them in the owner's graph.
    CAutoLock lock(m_sourceLock);
    Reset();
}

HRESULT STDMETHODCALLTYPE CDLibDVDPlusSource::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    CAutoLock lock(m_sourceLock);
    if (riid == IID_IOldEncoderDVDControl)
        return GetInterface(static_cast<IOldEncoderDVDControl*>(this), ppv);
    return CDSLibBaseFileSource::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CDLibDVDPlusSource::Open(LPCWSTR path, int flag)
{
    if (!path)
        return E_POINTER;
    CAutoLock lock(m_sourceLock);
    // Build sets the video decoder only once it is connected, so an Open that failed before that
    // point can be tried again.
    if (m_videoDecoder)
        return E_ACCESSDENIED;
    HRESULT hr = CDSLibBaseFileSource::Open(path, flag);
    if (FAILED(hr))
        return hr;
    WCHAR resolved[MAX_PATH] = {};
    DSLibSourceKind kind = GUID_NULL;
    hr = GetFileMediaType(path, resolved, &kind, MAX_PATH);
    if (FAILED(hr))
        return hr;
    // The DVD filter loads the resolved path, not the caller's.
    hr = Build(resolved);
    return FAILED(hr) ? hr : S_OK;
}

void CDLibDVDPlusSource::Reset()
{
    // Both lists let go of their pins before the filters leave the graph. The filter members are
    // untouched, so Build clears the ones it needs empty.
    m_streamPins.ClearPins();
    ClearPins();
    if (m_graph)
        m_filters.RemoveAllFromGraph(m_graph->FilterGraph2());
}

HRESULT CDLibDVDPlusSource::AddListedFilter(REFCLSID clsid, LPCWSTR name, ComPtr<IBaseFilter>& filter)
{
    if (!m_graph)
        return E_POINTER;
    const HRESULT hr = m_graph->AddFilterByClsid(clsid, filter.Put(), name);
    if (FAILED(hr))
        return hr;
    // The list takes over the reference detached from a temporary copy, while the caller's pointer
    // keeps its own.
    return m_filters.Add(ComPtr<IBaseFilter>(filter).Detach());
}

// The decoder is filled in and listed before the connection is tried, so a failed connection still
// leaves it set. Build therefore passes a local pointer and stores it only on success.
HRESULT CDLibDVDPlusSource::InsertAudioDecoder(IPin* audio, ComPtr<IBaseFilter>& decoder)
{
    IGraphBuilder* builder = m_graph ? m_graph->GraphBuilder() : nullptr;
    if (!builder)
        return E_POINTER;
    // The decoder that the filter table names for the stream's type, else
    // one that the system's intelligent connection finds.
    if (FAILED(DSLibSelectAudioDecoder(builder, audio, decoder.Put())) || !decoder)
        return E_FAIL;
    HRESULT hr = builder->AddFilter(decoder.Get(), L"AudioDecoder");
    if (FAILED(hr))
        return hr;
    m_filters.Add(ComPtr<IBaseFilter>(decoder).Detach());
    DSLibConfigureAc3Decoder(decoder.Get());
    return ConnectToInput(audio, decoder.Get());
}

HRESULT CDLibDVDPlusSource::ConnectToInput(IPin* pin, IBaseFilter* filter)
{
    ComPtr<IPin> input;
    const HRESULT hr = DSLibGetInputPin(filter, 0, input.Put());
    return FAILED(hr) ? hr : m_graph->GraphBuilder()->Connect(pin, input.Get());
}

HRESULT CDLibDVDPlusSource::RemoveFromGraph(IBaseFilter* filter)
{
    IFilterGraph* graph = m_graph->FilterGraph2();
    // Here 0 means that the filter is in the graph. One that is already out counts as success,
    // which lets a rebuild that stopped halfway be run again.
    return DSLibIsFilterInGraph(filter, graph) == 0 ? graph->RemoveFilter(filter) : S_OK;
}

HRESULT CDLibDVDPlusSource::AddAgain(IBaseFilter* filter, LPCWSTR name)
{
    // The filter list is left alone, since the filter has stayed in it from its first insertion.
    return m_graph->GraphBuilder()->AddFilter(filter, name);
}

void CDLibDVDPlusSource::DropAudioDecoder()
{
    if (m_audioDecoder)
        m_filters.Remove(m_audioDecoder.Get(), m_graph->FilterGraph2());
    m_audioDecoder.Reset();
}

void CDLibDVDPlusSource::FillStreamPins()
{
    m_streamPins.ClearPins();
    IBaseFilter* dvd = m_dvdFilter.Get();
    ComPtr<IPin> pin;
    if (SUCCEEDED(DSLibFindOutputPinByType(pin.Put(), dvd, 0, MEDIATYPE_Video, nullptr)))
        ListPin(m_streamPins, pin.Get(), true);
    // Only the first audio stream is marked enabled, matching index 0 that Build and
    // NavigationRebuild connect. A rebuild therefore drops an earlier choice of audio stream.
    for (int index = 0; SUCCEEDED(DSLibFindOutputPinByType(pin.Put(), dvd, index, MEDIATYPE_Audio, nullptr)); ++index)
        ListPin(m_streamPins, pin.Get(), index == 0);
    // Sub-pictures share the video major type and are told apart by subtype. They start disabled
    // because nothing has connected them yet; indexes 0 to 32 can be listed.
    for (int index = 0;
         index < kMaxSubpictures &&
         SUCCEEDED(DSLibFindOutputPinByType(pin.Put(), dvd, index, MEDIATYPE_Video, &MEDIASUBTYPE_DVD_SUBPICTURE));
         ++index)
        ListPin(m_streamPins, pin.Get(), false);
}

HRESULT CDLibDVDPlusSource::FillOutputPins()
{
    ClearPins();
    // The order is fixed: the video output comes first and the audio output second, or the video
    // alone when there is no audio decoder.
    for (IBaseFilter* decoder : {m_videoDecoder.Get(), m_audioDecoder.Get()}) {
        if (!decoder)
            continue;
        ComPtr<IPin> output;
        const HRESULT hr = DSLibGetOutputPin(decoder, 0, output.Put());
        if (FAILED(hr))
            return hr;
        ListPin(*this, output.Get(), true);
    }
    return S_OK;
}

// A failure leaves the filters added so far in the graph and in the list; the Reset of the next
// Build or of the destructor takes them out.
HRESULT CDLibDVDPlusSource::Build(LPCWSTR path)
{
    Reset();
    m_dvdFilter.Reset();
    m_audioDecoder.Reset();
    ComPtr<IBaseFilter> dvd;
    HRESULT hr = AddListedFilter(CLSID_PwDvdPlusSource, L"PW DVD Source", dvd);
    ComPtr<IFileSourceFilter> file;
    if (SUCCEEDED(hr))
        hr = dvd.As(IID_IFileSourceFilter, file);
    if (SUCCEEDED(hr))
        hr = file->Load(path, nullptr);
    ComPtr<IPin> video, audio;
    if (SUCCEEDED(hr))
        hr = DSLibFindOutputPinByType(video.Put(), dvd.Get(), 0, MEDIATYPE_Video, nullptr);
    if (FAILED(hr))
        return hr;
    // A title without audio builds a video-only part.
    DSLibFindOutputPinByType(audio.Put(), dvd.Get(), 0, MEDIATYPE_Audio, nullptr);
    // FillStreamPins reads this member, so it must be set first.
    m_dvdFilter = dvd;
    FillStreamPins();

    ComPtr<IBaseFilter> audioDecoder, videoDecoder;
    if (audio && FAILED(hr = InsertAudioDecoder(audio.Get(), audioDecoder)))
        return hr;
    m_audioDecoder = audioDecoder;
    hr = AddListedFilter(CLSID_PwMpegVideoDecoder, L"Tesk Mpeg Video decoder", videoDecoder);
    if (SUCCEEDED(hr))
        hr = ConnectToInput(video.Get(), videoDecoder.Get());
    if (FAILED(hr))
        return hr;
    m_videoDecoder = videoDecoder;
    return FillOutputPins();
}

// Needs a completed Build. The source's own filters leave the graph, the pending navigation is
// applied, and they are added and connected again, so consumers must fetch the output pins anew
// afterwards.
HRESULT CDLibDVDPlusSource::NavigationRebuild()
{
    if (!m_dvdFilter || !m_videoDecoder)
        return E_POINTER;
    m_streamPins.ClearPins();
    ClearPins();
    // Out of the graph and back: the filter offers the new title's pins,
    // and the graph sees them afresh.
    HRESULT hr = S_OK;
    // The members and the filter list hold references, so the filters outlive their removal and
    // can be added again.
    for (IBaseFilter* filter : {m_videoDecoder.Get(), m_audioDecoder.Get(), m_dvdFilter.Get()})
        if (filter && FAILED(hr = RemoveFromGraph(filter)))
            return hr;
    hr = DSLibCallDvdControls(m_dvdFilter.Get(), [](IDvdPlusControls2* controls) { return controls->Apply(); });
    if (SUCCEEDED(hr))
        hr = AddAgain(m_dvdFilter.Get(), L"DVD Source");
    ComPtr<IPin> video, audio;
    if (SUCCEEDED(hr))
        hr = DSLibFindOutputPinByType(video.Put(), m_dvdFilter.Get(), 0, MEDIATYPE_Video, nullptr);
    // A filter must be in the graph before the graph builder can connect its pins, hence each add
    // comes before its connect.
    if (SUCCEEDED(hr))
        hr = AddAgain(m_videoDecoder.Get(), L"Tesk Mpeg Video decoder");
    if (SUCCEEDED(hr))
        hr = ConnectToInput(video.Get(), m_videoDecoder.Get());
    if (FAILED(hr))
        return hr;

    DSLibFindOutputPinByType(audio.Put(), m_dvdFilter.Get(), 0, MEDIATYPE_Audio, nullptr);
    // The audio may come or go between titles. Moving from a title with audio to one without drops
    // the decoder; moving on to one with audio finds m_audioDecoder empty and takes the last
    // branch, which inserts a new one.
    if (!audio) {
        DropAudioDecoder();
    } else if (m_audioDecoder) {
        hr = AddAgain(m_audioDecoder.Get(), L"AudioDecoder");
        if (SUCCEEDED(hr)) {
            DSLibConfigureAc3Decoder(m_audioDecoder.Get());
            hr = ConnectToInput(audio.Get(), m_audioDecoder.Get());
        }
        if (FAILED(hr)) {
            // The new title's audio needs another decoder.
            DropAudioDecoder();
            hr = InsertAudioDecoder(audio.Get(), m_audioDecoder);
        }
    } else {
        hr = InsertAudioDecoder(audio.Get(), m_audioDecoder);
    }
    if (FAILED(hr))
        return hr;
    // The pins are listed only after all connections succeed, so a failure before this point
    // leaves both lists empty.
    FillStreamPins();
    return FillOutputPins();
}

HRESULT CDLibDVDPlusSource::Rebuild()
{
    CAutoLock lock(m_sourceLock);
    const HRESULT hr = NavigationRebuild();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CDLibDVDPlusSource::DvdApply()
{
    CAutoLock lock(m_sourceLock);
    return NavigationRebuild();
}

template <class Call>
HRESULT CDLibDVDPlusSource::ForwardToFilter(Call call)
{
    // The lock is held through the filter call, so a rebuild cannot run in the middle of it.
    // SetChapter arrives here already holding it, so the lock must allow re-entry by the same
    // thread.
    CAutoLock lock(m_sourceLock);
    return DSLibCallDvdControls(m_dvdFilter.Get(), call);
}

HRESULT CDLibDVDPlusSource::DvdGetCurrentTitle(LONG* title)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->GetSelectedTitle(title); });
}

HRESULT CDLibDVDPlusSource::DvdSelectTitle(LONG title)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->SelectTitle(title); });
}

HRESULT CDLibDVDPlusSource::DvdSelectChapter(LONG title, LONG chapter)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->SelectChapter(title, chapter); });
}

// The numbered operations map to the filter's reserved methods two higher: 4 calls Reserved6, 5
// calls Reserved7, and 10 calls Reserved12. Operation 6 is the exception and calls none.
HRESULT CDLibDVDPlusSource::DvdOperation4(LONG a, LONG b, LONG c, LONG d)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->Reserved6(a, b, c, d); });
}

HRESULT CDLibDVDPlusSource::DvdOperation5(LONG a, LONG b)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->Reserved7(a, b); });
}

HRESULT CDLibDVDPlusSource::DvdOperation6()
{
    return ForwardToFilter([](IDvdPlusControls2*) { return S_FALSE; });
}

HRESULT CDLibDVDPlusSource::DvdOperation7(LONG a, LONG b)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->Reserved9(a, b); });
}

HRESULT CDLibDVDPlusSource::DvdOperation8(LONG a, LONG b)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->Reserved10(a, b); });
}

HRESULT CDLibDVDPlusSource::DvdOperation9(LONG a)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->Reserved11(a); });
}

HRESULT CDLibDVDPlusSource::DvdOperation10(LONG a)
{
    return ForwardToFilter([&](IDvdPlusControls2* controls) { return controls->Reserved12(a); });
}

HRESULT STDMETHODCALLTYPE CDLibDVDPlusSource::SetTitle(LONG title)
{
    return DvdSelectTitle(title);
}

HRESULT STDMETHODCALLTYPE CDLibDVDPlusSource::SetChapter(LONG chapter)
{
    // One lock spans both calls, so no other thread can change the title between them. If the
    // filter reports title 3, SetChapter(5) selects chapter 5 of title 3.
    CAutoLock lock(m_sourceLock);
    LONG title = 0;
    const HRESULT hr = DvdGetCurrentTitle(&title);
    return FAILED(hr) ? hr : DvdSelectChapter(title, chapter);
}

HRESULT STDMETHODCALLTYPE CDLibDVDPlusSource::Apply()
{
    CAutoLock lock(m_sourceLock);
    return NavigationRebuild();
}
