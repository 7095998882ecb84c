/*
 * Builds the part of the graph that plays a DVD title: a source filter, a video decoder and a
 * decoder for each selected audio stream that is not PCM already. Open does this in two stages,
 * first the title, the video and a mixed-in subpicture, then the audio and the subpictures with
 * their own output. The pass state picks the stages: 0 runs both, 2 runs neither, any other value
 * only the first. Finished pins are exposed with their stream ids, and a failure in either stage
 * takes everything out through Reset. The selection decides which streams are connected, and
 * SetSegment later seeks the whole graph.
 */
#include "BEBaseSource.h"

#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "IDvdPlusControls2.h"
#include "IDvdSourceControl.h"
#include "IDvdSourceInfo.h"
#include "OutsideFilterClsids.h"

#include <dvdmedia.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <vector>

namespace {

// These must equal the kinds that the batch encoder's CreateWriter stores in the stream selection:
// 1 for audio, 3 for subpictures.
constexpr long kAudioKind = 1;
constexpr long kSubpictureKind = 3;

// The n-th output pin of the major type (and subtype) and its description interface.
HRESULT DvdStreamPin(IBaseFilter* source, int index, REFGUID major, const GUID* subtype, ComPtr<IPin>& pin,
                     ComPtr<IDvdSourceControl>& control)
{
    // A missing pin and a pin without the control interface both give S_FALSE, which the callers'
    // counting loops take as the end of the streams.
    if (FAILED(DSLibFindOutputPinByType(pin.Put(), source, index, major, subtype)))
        return S_FALSE;
    return FAILED(pin.As(IID_IDvdSourceControl, control)) ? S_FALSE : S_OK;
}

}  // namespace

CDSLibBEDVDSource::CDSLibBEDVDSource(CDSLibGraph* graph)
    : CDSLibBEBaseSource(graph), m_decoderClsid(CLSID_PwMpegVideoDecoder)
{
}

CDSLibBEDVDSource::~CDSLibBEDVDSource() = default;

// Drops this object's own references before the listed filters leave the graph. Open and its
// failure paths call it with m_lock already held, which works because the same thread may enter
// the lock again.
HRESULT CDSLibBEDVDSource::Reset()
{
    CAutoLock lock(m_lock);
    m_streamSelection.clear();
    m_opened = false;
    m_dvdSource.Reset();
    m_videoDecoder.Reset();
    TakeOutOwnFilters();
    return S_OK;
}

// Both times are absolute positions in the medium, not lengths. The batch encoder calls this
// before each segment runs and again after the graph has stopped.
HRESULT CDSLibBEDVDSource::SetSegment(REFERENCE_TIME start, REFERENCE_TIME stop)
{
    if (!m_graph)
        return E_POINTER;
    IMediaSeeking* seeking = m_graph->GetMediaSeeking();
    if (!seeking)
        return E_NOINTERFACE;
    return seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
}

// Open has already made the connections, so nothing is left to do. S_FALSE is a success code, and
// the caller keeps the source.
HRESULT CDSLibBEDVDSource::Connect()
{
    CAutoLock lock(m_lock);
    return S_FALSE;
}

// Tries the path as given and then, while loading fails, two places below it: for D:\Film these
// are D:\Film\VTS_01_1.IFO and D:\Film\VIDEO_TS\VTS_01_1.IFO. The result of the last attempt is
// returned.
HRESULT CDSLibBEDVDSource::LoadTitleSet(const char* path)
{
    wchar_t widePath[MAX_PATH];
    HRESULT hr = DSLibAnsiToWide(widePath, MAX_PATH, path);
    if (FAILED(hr))
        return hr;
    ComPtr<IFileSourceFilter> loader;
    hr = m_dvdSource.As(IID_IFileSourceFilter, loader);
    if (FAILED(hr))
        return hr;
    hr = loader->Load(widePath, nullptr);
    for (LPCWSTR pattern : {L"%ls\\VTS_01_1.IFO", L"%ls\\VIDEO_TS\\VTS_01_1.IFO"}) {
        if (SUCCEEDED(hr))
            return hr;
        wchar_t candidate[MAX_PATH];
        // A negative result means that the joined path does not fit the buffer, so the search ends
        // instead of loading a cut name.
        if (swprintf(candidate, MAX_PATH, pattern, widePath) < 0)
            return E_FAIL;
        hr = loader->Load(candidate, nullptr);
    }
    return hr;
}

HRESULT CDSLibBEDVDSource::SelectTitle()
{
    ComPtr<IDvdSourceInfo> info;
    ComPtr<IDvdPlusControls2> controls;
    HRESULT hr = m_dvdSource.As(IID_IDvdSourceInfo, info);
    if (SUCCEEDED(hr))
        hr = m_dvdSource.As(IID_IDvdPlusControls2, controls);
    LONG count = 0;
    if (SUCCEEDED(hr))
        hr = info->GetTitleCount(&count);
    if (FAILED(hr))
        return hr;
    // Titles count from zero: with three titles 0 to 2 are accepted.
    if (m_title < 0 || m_title >= count)
        return E_INVALIDARG;
    LONG chapters = 0;
    hr = info->GetChapterCount(m_title, &chapters);
    if (SUCCEEDED(hr))
        hr = controls->SelectTitle(m_title);
    // A negative chapter means that none is selected and the title alone counts.
    if (SUCCEEDED(hr) && m_chapter >= 0)
        hr = controls->SelectChapter(m_title, m_chapter);
    // Apply comes last, once the title and the chapter have both been chosen.
    if (SUCCEEDED(hr))
        hr = controls->Apply();
    return hr;
}

HRESULT CDSLibBEDVDSource::BuildVideoStage()
{
    ComPtr<IPin> video;
    HRESULT hr = DSLibFindOutputPinByType(video.Put(), m_dvdSource.Get(), 0, MEDIATYPE_Video, nullptr);
    if (FAILED(hr))
        return hr;
    // The decoder is kept in a member because Open may later connect a subpicture to its second
    // input.
    hr = AddListedFilter(m_decoderClsid, L"PW Mpeg Video decoder", m_videoDecoder);
    if (SUCCEEDED(hr))
        hr = ConnectToFirstInput(video.Get(), m_videoDecoder.Get());
    ComPtr<IPin> decoded;
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(m_videoDecoder.Get(), 0, decoded.Put());
    if (FAILED(hr))
        return hr;
    // Read from the decoder's output only after its input is connected. The batch encoder passes
    // the ratio on to the writer before it builds the pass.
    ReadAspectRatio(decoded.Get());
    // Video is exposed with -1 in place of a stream id; audio and subpicture pins carry their real
    // ids.
    return ExposePin(decoded.Get(), -1);
}

HRESULT CDSLibBEDVDSource::GetSubpicturePin(int index, ComPtr<IPin>& pin, long& stream)
{
    ComPtr<IDvdSourceControl> control;
    // Subpicture pins have the video major type as well, so only the subtype tells them apart from
    // the picture.
    if (DvdStreamPin(m_dvdSource.Get(), index, MEDIATYPE_Video, &MEDIASUBTYPE_DVD_SUBPICTURE, pin, control) != S_OK)
        return S_FALSE;
    DvdSourceSubpictureInfo info = {};
    info.size = sizeof(info);
    if (FAILED(control->GetSubpictureStreamInfo(&info)))
        return S_FALSE;
    stream = info.streamId;
    return S_OK;
}

HRESULT CDSLibBEDVDSource::ConnectToSubpictureInput(IBaseFilter* filter, IPin* pin)
{
    if (!filter || !pin)
        return E_POINTER;
    ComPtr<IPin> input;
    HRESULT hr = DSLibGetInputPin(filter, 1, input.Put());
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> peer;
    // The filter graph's Disconnect frees only the pin it is given, so both ends of an old
    // connection need their own call before the input can be connected anew.
    if (SUCCEEDED(input->ConnectedTo(peer.Put()))) {
        GraphBuilder()->Disconnect(input.Get());
        GraphBuilder()->Disconnect(peer.Get());
    }
    return GraphBuilder()->Connect(pin, input.Get());
}

HRESULT CDSLibBEDVDSource::Open(const char* path, const BEStreamSelectionList& selection, long track)
{
    CAutoLock lock(m_lock);
    if (m_passState != 2) {
        if (!GraphBuilder())
            return E_POINTER;
        Reset();
        HRESULT hr = CDSLibBEBaseSource::Open(path, selection, track);
        if (FAILED(hr))
            return hr;
        // The mark and ListInsertedFilters enclose the building, because the graph's Connect may
        // add filters of its own between two pins.
        MarkGraphBeforeBuild();
        hr = m_graph->AddFilterByClsid(CLSID_PwDvdPlusSource, m_dvdSource.Put(), nullptr);
        if (SUCCEEDED(hr)) {
            // Listed at once, so that a failure below takes it out again.
            m_dvdSource.Get()->AddRef();
            // The list entry gets the reference added just above; m_dvdSource keeps its own.
            m_filterList.Add(m_dvdSource.Get());
            hr = LoadTitleSet(path);
        }
        if (SUCCEEDED(hr))
            hr = SelectTitle();
        if (SUCCEEDED(hr))
            hr = BuildVideoStage();
        bool mixed = false;
        // At most one subpicture is mixed into the picture: the first selected one without its own
        // output that connects. A refused connection is no error, the loop just tries the next
        // stream.
        for (int n = 0; SUCCEEDED(hr) && !mixed; ++n) {
            ComPtr<IPin> pin;
            long stream = 0;
            if (GetSubpicturePin(n, pin, stream) != S_OK)
                break;
            bool own = false;
            if (FindStreamSelection(kSubpictureKind, stream, &own) == S_OK && !own)
                mixed = SUCCEEDED(ConnectToSubpictureInput(m_videoDecoder.Get(), pin.Get()));
        }
        ListInsertedFilters();
        if (FAILED(hr)) {
            // A failed open leaves nothing of itself in the graph.
            Reset();
            return hr;
        }
        m_opened = true;
    }
    if (m_passState == 0) {
        const HRESULT hr = BuildAudioStage();
        if (FAILED(hr)) {
            Reset();
            return hr;
        }
    }
    return S_OK;
}

// Needs the source filter from the first stage. It leaves cleaning up after a failure to Open,
// which calls Reset.
HRESULT CDSLibBEDVDSource::BuildAudioStage()
{
    CAutoLock lock(m_lock);
    if (!m_dvdSource)
        return E_POINTER;
    MarkGraphBeforeBuild();
    HRESULT hr = S_OK;
    // Collects the ids that really got a pin, for the comparison with the selection at the end. An
    // entry with a negative id asks for no particular stream and is exempt from that check.
    std::vector<long> delivered;
    for (int n = 0; SUCCEEDED(hr); ++n) {
        ComPtr<IPin> pin;
        ComPtr<IDvdSourceControl> control;
        if (DvdStreamPin(m_dvdSource.Get(), n, MEDIATYPE_Audio, nullptr, pin, control) != S_OK)
            break;
        DvdSourceAudioStreamInfo info = {};
        info.size = sizeof(info);
        if (FAILED(control->GetAudioStreamInfo(&info)))
            break;
        // A selection of any stream takes the first.
        const bool wanted = FindStreamSelection(kAudioKind, info.streamId, nullptr) == S_OK ||
                            (n == 0 && FindStreamSelection(kAudioKind, -1, nullptr) == S_OK);
        if (!wanted)
            continue;
        ComPtr<IBaseFilter> decoder;
        hr = BuildAudioBranch(decoder.Put(), pin.Get());
        // S_FALSE has to be tested before SUCCEEDED, which would accept it too and go on with a
        // decoder that is not needed.
        if (hr == S_FALSE) {
            // The stream is PCM already.
            hr = ExposePin(pin.Get(), info.streamId);
        } else if (SUCCEEDED(hr)) {
            wchar_t name[40];
            // The pin index keeps the names apart: n = 2 gives ADecoder[002].
            swprintf(name, std::size(name), L"ADecoder[%03d]", n);
            hr = AddCreatedFilter(decoder.Get(), name);
            if (SUCCEEDED(hr))
                hr = ConnectToFirstInput(pin.Get(), decoder.Get());
            ComPtr<IPin> decoded;
            if (SUCCEEDED(hr))
                hr = DSLibGetOutputPin(decoder.Get(), 0, decoded.Put());
            if (SUCCEEDED(hr))
                hr = ExposePin(decoded.Get(), info.streamId);
        }
        if (SUCCEEDED(hr))
            delivered.push_back(info.streamId);
    }
    for (int n = 0; SUCCEEDED(hr); ++n) {
        ComPtr<IPin> pin;
        long stream = 0;
        if (GetSubpicturePin(n, pin, stream) != S_OK)
            break;
        bool own = false;
        // Only subpictures with their own output are exposed here; the mixed one was connected to
        // the decoder in Open.
        if (FindStreamSelection(kSubpictureKind, stream, &own) == S_OK && own)
            hr = ExposePin(pin.Get(), stream);
    }
    // Stands before the failure check, so that filters added by a build that broke off are listed
    // too and Reset can remove them.
    ListInsertedFilters();
    if (FAILED(hr))
        return hr;
    // Every selected audio stream needs its pin: none is dropped unnoticed.
    for (const BEStreamSelection& entry : m_streamSelection)
        if (entry.kind == kAudioKind && entry.lStreamID >= 0 &&
            std::find(delivered.begin(), delivered.end(), entry.lStreamID) == delivered.end())
            return VFW_E_NOT_FOUND;
    return S_OK;
}
