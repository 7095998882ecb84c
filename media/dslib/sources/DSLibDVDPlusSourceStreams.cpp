// The DVD source's choice of audio and sub-picture streams.
#include "DSLibDVDPlusSource.h"

#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DShowMediaType.h"

namespace {

// The stream id of a stream pin's description.
HRESULT ReadStreamId(IPin* pin, int kind, LONG* streamId)
{
    // The interface comes from the pin itself, not from the source filter, so each stream pin
    // describes its own stream. Any kind other than DSLIB_PIN_AUDIO is read as a sub-picture, so
    // kind must match the list the pin was taken from.
    ComPtr<IDvdSourceControl> description;
    HRESULT hr = pin->QueryInterface(IID_IDvdSourceControl, description.PutVoid());
    if (FAILED(hr))
        return hr;
    if (kind == DSLIB_PIN_AUDIO) {
        DvdSourceAudioStreamInfo info = {};
        info.size = sizeof(info);
        hr = description->GetAudioStreamInfo(&info);
        *streamId = info.streamId;
    } else {
        DvdSourceSubpictureInfo info = {};
        info.size = sizeof(info);
        hr = description->GetSubpictureStreamInfo(&info);
        *streamId = info.streamId;
    }
    return hr;
}

}  // namespace

// Runs before any pin is reconnected, because filters refuse connection changes while the graph is
// active. E_POINTER covers a missing graph as well as a missing media control, so code that goes
// on after a success may use m_graph unchecked.
HRESULT CDLibDVDPlusSource::StopGraph()
{
    IMediaControl* control = m_graph ? m_graph->MediaControl() : nullptr;
    return control ? control->Stop() : E_POINTER;
}

// One body serves both info getters: read names the pin method to call, and Record ties its type
// to the caller's structure. enabled is written only when that call succeeds. The caller's record
// is passed on as it came, whereas ReadStreamId fills in size itself.
template <class Record>
HRESULT CDLibDVDPlusSource::StreamInfo(int kind, int index, bool* enabled, Record* info,
                                       HRESULT (STDMETHODCALLTYPE IDvdSourceControl::*read)(Record*))
{
    CAutoLock lock(m_sourceLock);
    if (!m_dvdFilter || !enabled || !info)
        return E_POINTER;
    // Keeps GetPin within the list: with two pins of the kind, 0 and 1 pass while -1 and 2 give
    // E_INVALIDARG.
    if (index < 0 || index >= m_streamPins.GetPinCount(kind))
        return E_INVALIDARG;
    ComPtr<IDvdSourceControl> description;
    HRESULT hr = m_streamPins.GetPin(kind, index)->QueryInterface(IID_IDvdSourceControl, description.PutVoid());
    if (SUCCEEDED(hr))
        hr = (description.Get()->*read)(info);
    if (SUCCEEDED(hr))
        *enabled = m_streamPins.IsPinEnabled(kind, index);
    return hr;
}

// The first match in pin order wins: with ids 128, 129 and 130, asking for 129 gives index 1 and
// asking for 200 gives -1. No match is still S_OK, so callers must look at the index. A pin that
// fails to tell its id before a match is found ends the search with that failure.
HRESULT CDLibDVDPlusSource::FindStreamById(int kind, LONG streamId, int* index)
{
    *index = -1;
    const int count = m_streamPins.GetPinCount(kind);
    for (int candidate = 0; candidate < count; ++candidate) {
        LONG id = 0;
        const HRESULT hr = ReadStreamId(m_streamPins.GetPin(kind, candidate), kind, &id);
        if (FAILED(hr))
            return hr;
        if (id == streamId) {
            *index = candidate;
            break;
        }
    }
    return S_OK;
}

HRESULT CDLibDVDPlusSource::StreamCount(int kind, int* count)
{
    CAutoLock lock(m_sourceLock);
    if (!m_dvdFilter || !count)
        return E_POINTER;
    *count = m_streamPins.GetPinCount(kind);
    return S_OK;
}

// The lock is held until switchTo returns, so stopping and switching form one step for other users
// of m_sourceLock. A negative index is refused before the graph is stopped; the upper bound is
// left to switchTo, because audio and sub-pictures treat it differently.
template <class Switch>
HRESULT CDLibDVDPlusSource::SelectStream(int index, Switch switchTo)
{
    CAutoLock lock(m_sourceLock);
    if (!m_dvdFilter)
        return E_POINTER;
    if (index < 0)
        return E_INVALIDARG;
    const HRESULT hr = StopGraph();
    return FAILED(hr) ? hr : switchTo(index);
}

// An unknown id is no error at this level: switchTo receives -1 and decides what it means. The
// graph has been stopped by then.
template <class Switch>
HRESULT CDLibDVDPlusSource::SelectStreamById(int kind, LONG streamId, Switch switchTo)
{
    CAutoLock lock(m_sourceLock);
    if (!m_dvdFilter)
        return E_POINTER;
    HRESULT hr = StopGraph();
    int index = -1;
    if (SUCCEEDED(hr))
        hr = FindStreamById(kind, streamId, &index);
    return FAILED(hr) ? hr : switchTo(index);
}

HRESULT STDMETHODCALLTYPE CDLibDVDPlusSource::GetAudioStreamCount(int* count)
{
    return StreamCount(DSLIB_PIN_AUDIO, count);
}

HRESULT STDMETHODCALLTYPE CDLibDVDPlusSource::GetAudioStreamInfo(int index, bool* enabled,
                                                                 DvdSourceAudioStreamInfo* info)
{
    return StreamInfo(DSLIB_PIN_AUDIO, index, enabled, info, &IDvdSourceControl::GetAudioStreamInfo);
}

HRESULT STDMETHODCALLTYPE CDLibDVDPlusSource::SelectAudioStream(int index)
{
    return SelectStream(index, [this](int chosen) {
        // Refuses an index past the end before SwitchAudio can change which pin is enabled.
        return chosen < m_streamPins.GetPinCount(DSLIB_PIN_AUDIO) ? SwitchAudio(chosen) : E_INVALIDARG;
    });
}

HRESULT STDMETHODCALLTYPE CDLibDVDPlusSource::SelectAudioStreamById(int streamId)
{
    // An unknown audio id gives S_FALSE and leaves the enabled stream and its decoder connection
    // as they were.
    return SelectStreamById(DSLIB_PIN_AUDIO, streamId,
                            [this](int found) { return found < 0 ? S_FALSE : SwitchAudio(found); });
}

HRESULT STDMETHODCALLTYPE CDLibDVDPlusSource::GetSubpictureStreamCount(int* count)
{
    return StreamCount(DSLIB_PIN_DVD_SUBPICTURE, count);
}

HRESULT STDMETHODCALLTYPE CDLibDVDPlusSource::GetSubpictureStreamInfo(int index, bool* enabled,
                                                                      DvdSourceSubpictureInfo* info)
{
    return StreamInfo(DSLIB_PIN_DVD_SUBPICTURE, index, enabled, info, &IDvdSourceControl::GetSubpictureStreamInfo);
}

HRESULT STDMETHODCALLTYPE CDLibDVDPlusSource::SelectSubpictureStream(int index)
{
    // Needs no range check, since SwitchSubpicture takes an index past the end as a wish for no
    // sub-picture.
    return SelectStream(index, [this](int chosen) { return SwitchSubpicture(chosen); });
}

HRESULT STDMETHODCALLTYPE CDLibDVDPlusSource::SelectSubpictureStreamById(int streamId)
{
    // Unlike audio, an unknown id is passed on as -1, which turns the sub-picture off and gives
    // S_FALSE.
    return SelectStreamById(DSLIB_PIN_DVD_SUBPICTURE, streamId, [this](int found) { return SwitchSubpicture(found); });
}

HRESULT CDLibDVDPlusSource::SwitchAudio(int index)
{
    // Must come first: ReconnectAudio takes no index and finds the stream by looking for the
    // enabled audio pin.
    m_streamPins.EnableOnly(DSLIB_PIN_AUDIO, index);
    const HRESULT hr = ReconnectAudio();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CDLibDVDPlusSource::ReconnectAudio()
{
    HRESULT hr = StopGraph();
    if (FAILED(hr))
        return hr;
    if (!m_audioDecoder)
        return E_POINTER;
    IGraphBuilder* builder = m_graph->GraphBuilder();
    ComPtr<IPin> decoderInput, decoderOutput, downstream;
    hr = DSLibGetInputPin(m_audioDecoder.Get(), 0, decoderInput.Put());
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(m_audioDecoder.Get(), 0, decoderOutput.Put());
    if (FAILED(hr))
        return hr;
    CMediaType inputType, outputType;
    // Both types and the downstream pin have to be noted while the decoder is still connected.
    // Taking a filter out of the graph breaks its connections, and nothing else here remembers
    // where the output led.
    const bool inputNoted = SUCCEEDED(decoderInput->ConnectionMediaType(&inputType));
    const bool outputNoted = SUCCEEDED(decoderOutput->ConnectedTo(downstream.Put())) &&
                             SUCCEEDED(decoderOutput->ConnectionMediaType(&outputType));
    hr = RemoveFromGraph(m_audioDecoder.Get());
    if (FAILED(hr))
        return hr;

    IPin* audio = nullptr;
    const int count = m_streamPins.GetPinCount(DSLIB_PIN_AUDIO);
    for (int index = 0; index < count && !audio; ++index)
        if (m_streamPins.IsPinEnabled(DSLIB_PIN_AUDIO, index))
            audio = m_streamPins.GetPin(DSLIB_PIN_AUDIO, index);
    // With no audio pin enabled the decoder has no use, so it is dropped and the output list is
    // filled without it.
    if (!audio) {
        DropAudioDecoder();
        return FillOutputPins();
    }

    hr = AddAgain(m_audioDecoder.Get(), L"AudioDecoder");
    // The former input type is tried first; a null type leaves the choice to the two pins.
    if (SUCCEEDED(hr))
        hr = builder->ConnectDirect(audio, decoderInput.Get(), inputNoted ? &inputType : nullptr);
    if (FAILED(hr)) {
        // The stream needs a decoder of another kind.
        DropAudioDecoder();
        // A new decoder brings a new output pin. decoderOutput still holds the old decoder's pin,
        // so it is fetched again before the downstream connection.
        hr = InsertAudioDecoder(audio, m_audioDecoder);
        if (SUCCEEDED(hr))
            hr = DSLibGetOutputPin(m_audioDecoder.Get(), 0, decoderOutput.Put());
        if (FAILED(hr))
            return hr;
    }
    if (downstream) {
        // The direct connection with the former type keeps the downstream filter's format. Only if
        // that fails may Connect put converting filters in between.
        hr = builder->ConnectDirect(decoderOutput.Get(), downstream.Get(), outputNoted ? &outputType : nullptr);
        if (FAILED(hr))
            hr = builder->Connect(decoderOutput.Get(), downstream.Get());
        if (FAILED(hr))
            return hr;
    }
    // The output list follows the decoder, which may be a new one.
    return FillOutputPins();
}

HRESULT CDLibDVDPlusSource::SwitchSubpicture(int index)
{
    if (!m_videoDecoder)
        return E_POINTER;
    // m_graph is used unchecked because the selecting methods come here only after StopGraph
    // succeeded.
    IGraphBuilder* builder = m_graph->GraphBuilder();
    ComPtr<IPin> input, upstream;
    HRESULT hr = DSLibGetInputPin(m_videoDecoder.Get(), 1, input.Put());
    if (FAILED(hr))
        return hr;
    // Disconnect frees just the pin it is given, so both ends are disconnected; otherwise one
    // would still count as connected and refuse the next stream.
    if (SUCCEEDED(input->ConnectedTo(upstream.Put()))) {
        builder->Disconnect(upstream.Get());
        builder->Disconnect(input.Get());
    }
    const int kind = DSLIB_PIN_DVD_SUBPICTURE;
    // The old stream is already disconnected here, so -1 or an index past the end means
    // sub-pictures off, reported as S_FALSE.
    if (index < 0 || index >= m_streamPins.GetPinCount(kind)) {
        m_streamPins.EnableOnly(kind, -1);
        return S_FALSE;
    }
    IPin* pin = m_streamPins.GetPin(kind, index);
    hr = builder->ConnectDirect(pin, input.Get(), m_streamPins.GetPinMediaType(kind, index));
    if (FAILED(hr))
        hr = builder->Connect(pin, input.Get());
    // Only a connected stream counts as enabled.
    m_streamPins.EnableOnly(kind, SUCCEEDED(hr) ? index : -1);
    return FAILED(hr) ? hr : S_OK;
}
