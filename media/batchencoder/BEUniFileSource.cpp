/*
 * Opens a media file or CD track by building a DirectShow graph that ends in exposed pins. Open
 * finds the kind of the file, lets BuildForKind try the builder for that kind and, when the result
 * is incomplete, takes it down and tries BuildGenericGraph. The builders leave the file's splitter
 * in m_splitter, which Open inspects for unread streams and SetSegment needs for seeking. Reset
 * undoes an open, and m_passState decides whether sound is built at all.
 */
#include "BEBaseSource.h"
#include "BEUnreadableStream.h"

#include "DShowMediaType.h"
#include "DSLibDecoderSelection.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibSourceKind.h"

namespace {

// {6B6D0801-9ADA-11D0-A520-00A0D10129C0}: the other Windows Media kind.
constexpr GUID kWindowsMediaKind = {0x6B6D0801, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};

// Takes pointers because an initializer list cannot hold references; the GUIDs themselves are not
// copied.
bool IsAnyOf(REFGUID kind, std::initializer_list<const GUID*> kinds)
{
    for (const GUID* candidate : kinds)
        if (kind == *candidate)
            return true;
    return false;
}

// Whether an output pin of the splitter offers no media type at all: a
// stream of the file that nothing here can read.
bool HasUnreadableStream(IBaseFilter* splitter)
{
    // Walks the output pins until there is no next one. Without a splitter the answer is false at
    // once.
    for (int index = 0;; ++index) {
        ComPtr<IPin> pin;
        if (!splitter || FAILED(DSLibGetOutputPin(splitter, index, pin.Put())))
            return false;
        CMediaType first;
        // The test is against S_OK and not FAILED, so a success code that brings no type also
        // counts as unreadable.
        if (DSLibGetFirstOutputMediaType(pin.Get(), &first) != S_OK)
            return true;
    }
}

}  // namespace

CDSLibBEUniFileSource::CDSLibBEUniFileSource(CDSLibGraph* graph) : CDSLibBEBaseSource(graph)
{
}

CDSLibBEUniFileSource::~CDSLibBEUniFileSource() = default;

// Open calls this while it holds m_lock, which works because a thread may enter a critical section
// again. m_unreadableStream is left alone, so Open clears it itself and its text outlasts the
// Reset of a failed open.
HRESULT CDSLibBEUniFileSource::Reset()
{
    CAutoLock lock(m_lock);
    m_streamSelection.clear();
    m_opened = false;
    m_splitter.Reset();
    TakeOutOwnFilters();
    return S_OK;
}

HRESULT CDSLibBEUniFileSource::Connect()
{
    CAutoLock lock(m_lock);
    // Nothing is left to connect here, as Open connects the filters while it builds.
    return S_FALSE;
}

HRESULT CDSLibBEUniFileSource::SetSegment(REFERENCE_TIME start, REFERENCE_TIME stop)
{
    CAutoLock lock(m_lock);
    if (!m_graph || !m_splitter)
        return E_POINTER;
    IMediaSeeking* seeking = m_graph->GetMediaSeeking();
    if (!seeking)
        return E_NOINTERFACE;
    // Both times are absolute and in 100 ns units, so 10 s to 20 s is 100,000,000 to 200,000,000.
    // No flag asks for the times back, so the same values serve the pins below.
    const HRESULT hr = seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop,
                                             AM_SEEKING_AbsolutePositioning);
    if (FAILED(hr))
        return hr;
    for (int index = 0;; ++index) {
        ComPtr<IPin> pin;
        if (FAILED(DSLibGetOutputPin(m_splitter.Get(), index, pin.Put())))
            break;
        ComPtr<IMediaSeeking> pinSeeking;
        // Only the seek on the whole graph decides the result. Pins without IMediaSeeking are
        // passed over, and a pin that refuses the times does not fail the call.
        if (SUCCEEDED(pin.As(IID_IMediaSeeking, pinSeeking)))
            pinSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
    }
    return S_OK;
}

HRESULT CDSLibBEUniFileSource::Open(const char* path, const BEStreamSelectionList& selection, long track)
{
    CAutoLock lock(m_lock);
    // In this state the graph of the earlier open stays as it is: the path and selection of this
    // call are not used.
    if (m_passState == 2)
        return S_FALSE;
    // Has to come before the base class's Open, since it empties m_streamSelection.
    Reset();
    m_unreadableStream.clear();
    HRESULT hr = CDSLibBEBaseSource::Open(path, selection, track);
    if (FAILED(hr))
        return hr;
    wchar_t widePath[MAX_PATH];
    hr = DSLibAnsiToWide(widePath, MAX_PATH, path);
    if (FAILED(hr))
        return hr;
    DSLibSourceKind kind = GUID_NULL;
    hr = GetFileMediaType(widePath, nullptr, &kind, 0);
    if (FAILED(hr))
        return hr;

    MarkGraphBeforeBuild();
    hr = BuildForKind(kind, widePath, track);
    // Runs even when the build failed, so that the filters of a half-built graph are known to
    // TakeOutOwnFilters.
    ListInsertedFilters();
    // A builder that publishes nothing for a whole file, or leaves one of its
    // streams behind, has not read it.
    const bool streamLeft = HasUnreadableStream(m_splitter.Get());
    // S_FALSE is BuildForKind's answer for an unknown kind and has to be ruled out separately,
    // because SUCCEEDED accepts it. Exposed pins are demanded only in pass state 0.
    if (SUCCEEDED(hr) && hr != S_FALSE && (m_passState != 0 || GetPinCount(-1) > 0) && !streamLeft) {
        m_opened = true;
        return S_OK;
    }
    // Told when the system's parser cannot read the file either.
    const std::string unreadable = BEDescribeUnreadableStream(m_splitter.Get(), BEReadAviStreams(path));
    // The streams of the file as the family's splitter found them.
    int familyStreams = 0, inputs = 0;
    if (m_splitter)
        DSLibCountPinsByDirection(m_splitter.Get(), &inputs, &familyStreams);
    // The description and the stream count above had to be taken first, as both need the splitter
    // that is released here.
    TakeOutOwnFilters();
    m_splitter.Reset();
    // Replaces the container that BuildForKind noted for the attempt just taken down.
    m_containerType = BESourceContainer::Generic;
    MarkGraphBeforeBuild();
    hr = BuildGenericGraph(widePath);
    ListInsertedFilters();
    if (FAILED(hr)) {
        // A failed open leaves nothing of itself in the graph.
        Reset();
        m_unreadableStream = unreadable;
        return VFW_E_CANNOT_LOAD_SOURCE_FILTER;
    }
    // A file with a stream missing is not converted as if it were whole: the
    // system's parser leaves out what it cannot decode.
    int genericStreams = 0;
    DSLibCountPinsByDirection(m_splitter.Get(), &inputs, &genericStreams);
    // If the first splitter showed 3 streams with one unreadable and this one shows 2, the file is
    // refused. The counts matter only when a stream was left behind; after any other failure of
    // the first attempt a smaller count is accepted.
    if (HasUnreadableStream(m_splitter.Get()) || (streamLeft && genericStreams < familyStreams)) {
        Reset();
        m_unreadableStream = unreadable;
        return VFW_E_UNSUPPORTED_STREAM;
    }
    m_opened = true;
    return hr;
}

// Picks the builder for the kind and notes the container before it starts. S_FALSE means that no
// builder fits, which sends Open on to the generic graph.
HRESULT CDSLibBEUniFileSource::BuildForKind(REFGUID kind, LPCWSTR path, long track)
{
    if (IsAnyOf(kind, {&MEDIASUBTYPE_MPEG1System, &MEDIASUBTYPE_MPEG1Video, &MEDIASUBTYPE_MPEG1Audio,
                       &MEDIASUBTYPE_MPEG1VideoCD})) {
        m_containerType = BESourceContainer::Mpeg1;
        return BuildMpegGraph(path, MpegNames::Mpeg1);
    }
    if (IsAnyOf(kind, {&MEDIASUBTYPE_MPEG2_PROGRAM, &MEDIASUBTYPE_MPEG2_TRANSPORT, &MEDIASUBTYPE_MPEG2_VIDEO})) {
        m_containerType = BESourceContainer::Mpeg2;
        return BuildMpegGraph(path, MpegNames::Mpeg2);
    }
    if (kind == MEDIASUBTYPE_Avi) {
        m_containerType = BESourceContainer::Avi;
        return BuildAviGraph(path);
    }
    if (kind == MEDIASUBTYPE_Asf || kind == kWindowsMediaKind) {
        m_containerType = BESourceContainer::Asf;
        return BuildAsfGraph(path);
    }
    if (kind == DSLibSourceKindMp4) {
        m_containerType = BESourceContainer::Mp4;
        return BuildMp4Graph(path);
    }
    if (kind == DSLibSourceKindFlv) {
        m_containerType = BESourceContainer::Flv;
        return BuildFlvGraph(path);
    }
    if (kind == MEDIASUBTYPE_WAVE) {
        m_containerType = BESourceContainer::Generic;
        return BuildGenericGraph(path);
    }
    // The CD track is the one kind that uses the track number; it leaves m_containerType
    // unchanged.
    if (kind == DSLibSourceKindAudioCd)
        return BuildCdTrackGraph(path, track);
    return S_FALSE;
}

HRESULT CDSLibBEUniFileSource::CheckBuilderFrame(LPCWSTR path) const
{
    return path && m_graph && m_graph->GraphBuilder() ? S_OK : E_POINTER;
}

HRESULT CDSLibBEUniFileSource::FinishBuilder()
{
    // Sound is built in pass state 0 alone; in the other states the video is the whole result.
    return m_passState == 0 ? BuildAudioStage() : S_OK;
}

HRESULT CDSLibBEUniFileSource::BuildGenericGraph(LPCWSTR path)
{
    HRESULT hr = CheckBuilderFrame(path);
    if (FAILED(hr))
        return hr;
    DSLibDiscoveredSource found;
    hr = DSLibDiscoverSource(path, found);
    ComPtr<IBaseFilter> splitter;
    if (SUCCEEDED(hr))
        hr = DSLibAddDiscoveredSource(found, m_graph->FilterGraph2(), &m_filterList, splitter);
    if (FAILED(hr))
        return hr;
    // Stored before the video is tried, so that Open can still examine the splitter when a later
    // step fails.
    m_splitter = splitter;

    ComPtr<IPin> video;
    // A file without a video pin is no error: the block is skipped and the sound stage follows.
    if (SUCCEEDED(DSLibFindOutputPinByType(video.Put(), splitter.Get(), 0, MEDIATYPE_Video, nullptr))) {
        CMediaType first;
        hr = DSLibGetFirstOutputMediaType(video.Get(), &first);
        if (FAILED(hr))
            return hr;
        // Uncompressed video needs no decoder, so the splitter's own pin is exposed and the aspect
        // ratio is read from it.
        if (DSLibIsUncompressedSubtype(first.subtype)) {
            ReadAspectRatio(video.Get());
            hr = ExposePin(video.Get(), -1);
        } else {
            ComPtr<IBaseFilter> decoder;
            hr = BuildVideoBranch(decoder.Put(), video.Get());
            // S_FALSE would pass the SUCCEEDED checks below, so it becomes a failure before the
            // decoder is used.
            if (hr == S_FALSE)
                hr = E_FAIL;
            // The decoder has to be in the graph before DecodeVideo connects it, since a filter
            // graph connects only filters it contains.
            if (SUCCEEDED(hr))
                hr = AddCreatedFilter(decoder.Get(), L"Video decoder");
            if (SUCCEEDED(hr))
                hr = DecodeVideo(video.Get(), decoder.Get(), true);
        }
        if (FAILED(hr))
            return hr;
    }
    return FinishBuilder();
}

// Connects the pin to the decoder and exposes the decoder's first output. The input comes first
// because a decoder generally offers its output types only once its input is connected.
HRESULT CDSLibBEUniFileSource::DecodeVideo(IPin* videoPin, IBaseFilter* decoder, bool readAspect)
{
    HRESULT hr = ConnectToFirstInput(videoPin, decoder);
    ComPtr<IPin> decoded;
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(decoder, 0, decoded.Put());
    if (FAILED(hr))
        return hr;
    if (readAspect)
        ReadAspectRatio(decoded.Get());
    return ExposePin(decoded.Get(), -1);
}

// Builds the file reader and the given splitter behind it. Each step runs only if the one before
// succeeded, and the first error is returned.
HRESULT CDSLibBEUniFileSource::AddReaderAndSplitter(LPCWSTR path, REFCLSID splitterClsid, LPCWSTR splitterName)
{
    ComPtr<IBaseFilter> reader;
    HRESULT hr = AddListedFilter(CLSID_AsyncReader, L"File Source", reader);
    // The file is loaded before the output pin is asked for, because the reader has no pin to give
    // until it has a file.
    if (SUCCEEDED(hr))
        hr = DSLibLoadSourceFile(reader.Get(), path);
    ComPtr<IPin> readerOutput;
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(reader.Get(), 0, readerOutput.Put());
    ComPtr<IBaseFilter> splitter;
    if (SUCCEEDED(hr))
        hr = AddListedFilter(splitterClsid, splitterName, splitter);
    if (SUCCEEDED(hr))
        hr = ConnectToFirstInput(readerOutput.Get(), splitter.Get());
    // Set only once the splitter is connected, which is when a parser can read the file and create
    // its output pins.
    if (SUCCEEDED(hr))
        m_splitter = splitter;
    return hr;
}
