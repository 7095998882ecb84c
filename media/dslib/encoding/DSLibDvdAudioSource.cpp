// The converter's source side for an item (the DVD source with its audio
// decoder, or the audio-CD source with the wave parser), its connection to
// the job's output side, and the tear-down between jobs.
#include "DSLibDvdAudioEncoder.h"
#include "DSLibFiltersManager.h"
#include "DSLibFourccCode.h"
#include "DSLibGraphHelpers.h"
#include "IAc3DecoderControl.h"
#include "IAudioTransformControl.h"
#include "IDvdPlusControls2.h"
#include "IDvdSourceInfo.h"
#include "ISegmentContinuation.h"
#include "IDvdSourceControl.h"
#include "OutsideFilterClsids.h"

#include <dvdmedia.h>

#include <string>

namespace {

// {D51BD5A1-7548-11CF-A520-0080C77EF58A}
constexpr CLSID kWaveParser = {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};

// Compares with the GUID that DSLibFourccSubtype makes from the tag, so wave formats can be tested
// by their number alone.
bool IsWaveSubtype(REFGUID subtype, DWORD tag)
{
    return subtype == DSLibFourccSubtype(tag);
}

// The decoder for an audio pin's first type; false for a type it has none for.
bool ChooseDecoder(const AM_MEDIA_TYPE& type, const CLSID*& clsid, LPCWSTR& name)
{
    // The out parameters are written only when a decoder is chosen; on false the caller's values
    // stay as they were.
    const GUID& subtype = type.subtype;
    if (type.majortype != MEDIATYPE_Audio)
        return false;
    if (subtype == MEDIASUBTYPE_DOLBY_AC3 || IsWaveSubtype(subtype, 0x0092) || IsWaveSubtype(subtype, 0x0240) ||
        IsWaveSubtype(subtype, 0x0241)) {
        clsid = &CLSID_Ac3Decoder;
        name = L"AC3 Decoder";
    } else if (subtype == MEDIASUBTYPE_MPEG1Packet || subtype == MEDIASUBTYPE_MPEG1Payload ||
               subtype == MEDIASUBTYPE_MPEG2_AUDIO || IsWaveSubtype(subtype, 0x0050)) {
        // The address of the constant is handed out, not a copy. AddDvdDecoder compares that
        // address to learn that the MPEG branch was taken.
        clsid = &CLSID_CMpegAudioCodec;
        name = L"MPEG Decoder";
    } else if (subtype == MEDIASUBTYPE_DVD_LPCM_AUDIO) {
        clsid = &CLSID_PwLpcmDecoder;
        name = L"LPCM Decoder";
    } else {
        return false;
    }
    return true;
}

// Whether the audio pin carries the stream id.
bool HasStreamId(IPin* pin, LONG streamId)
{
    // A pin without this interface counts as not carrying the id, so a search simply moves on to
    // the next pin.
    ComPtr<IDvdSourceControl> info;
    if (FAILED(pin->QueryInterface(IID_IDvdSourceControl, info.PutVoid())))
        return false;
    // The record tells the callee its own size. The id is compared only after the call has
    // succeeded, so the zeroed record of a failed call can never match.
    DvdSourceAudioStreamInfo record = {};
    record.size = sizeof(record);
    return SUCCEEDED(info->GetAudioStreamInfo(&record)) && record.streamId == streamId;
}

// The index-th audio output pin of the filter; E_FAIL when there is none.
HRESULT AudioPin(IBaseFilter* filter, int index, IPin** pin)
{
    return DSLibFindOutputPinByType(pin, filter, index, MEDIATYPE_Audio, nullptr);
}

}  // namespace

// Replaces the source side with a new source filter that has its file loaded. The filter is not in
// the graph yet: the callers make their selection first and add it afterwards.
HRESULT CDSLibDvdAudioEncoder::CreateSource(REFCLSID clsid, const DSLibDvdAudioItem& item, LPCWSTR fallbackFile)
{
    RemoveSourceSide();
    // -1 means that no stop is set. ConnectSegment tests for stop >= 0, so a chapter's stop from
    // the previous item must not survive here.
    m_selectionStop = -1;
    {
        DSLibFiltersManagerUser user;
        const HRESULT hr = CDSLibFiltersManager::CreateFilter(user, clsid, m_source.Put());
        if (FAILED(hr))
            return hr;
    }
    WCHAR path[MAX_PATH];
    HRESULT hr = DSLibAnsiToWide(path, MAX_PATH, item.sourcePath.c_str());
    if (FAILED(hr))
        return hr;
    // The item's path is tried as it stands first. If that fails and a fallback is given, the
    // fallback is appended: D:\VIDEO_TS becomes D:\VIDEO_TS\VTS_01_1.IFO. The result of the second
    // attempt then replaces the first error.
    hr = DSLibLoadSourceFile(m_source.Get(), path);
    if (FAILED(hr) && fallbackFile) {
        const std::wstring inFolder = std::wstring(path) + fallbackFile;
        hr = DSLibLoadSourceFile(m_source.Get(), inFolder.c_str());
    }
    return hr;
}

// Loads the disc, checks and applies the title and chapter, adds the source to the graph, then
// picks an audio pin and hangs the matching decoder on it. A failure midway leaves m_source set;
// the next CreateSource clears it through RemoveSourceSide.
HRESULT CDSLibDvdAudioEncoder::BuildDvdSourceSide(const DSLibDvdAudioItem& item)
{
    HRESULT hr = CreateSource(CLSID_PwDvdPlusSource, item, L"\\VTS_01_1.IFO");
    if (FAILED(hr))
        return hr;
    ComPtr<IDvdSourceInfo> info;
    hr = m_source.As(IID_IDvdSourceInfo, info);
    LONG titles = 0;
    if (SUCCEEDED(hr))
        hr = info->GetTitleCount(&titles);
    if (FAILED(hr))
        return hr;
    // Titles count from zero: with 3 titles, 0 to 2 pass and 3 is refused.
    if (item.title < 0 || item.title >= titles)
        return E_FAIL;
    LONG chapters = 0;
    ComPtr<IDvdPlusControls2> controls;
    hr = info->GetChapterCount(item.title, &chapters);
    if (SUCCEEDED(hr))
        hr = m_source.As(IID_IDvdPlusControls2, controls);
    if (SUCCEEDED(hr))
        hr = controls->SelectTitle(item.title);
    // An empty index list keeps the whole title selected and leaves m_selectionStop at -1.
    if (SUCCEEDED(hr) && !item.indexes.empty()) {
        // The source plays on to the title's end: the chapter's end is the stop.
        const LONG chapter = item.GetFirstIndex();
        // Chapters count from zero too: of 12 chapters, 11 is the last one accepted, and 12 gives
        // E_INVALIDARG without SelectChapter being called. Only the first index of the item is
        // used.
        hr = chapter >= 0 && chapter < chapters ? controls->SelectChapter(item.title, chapter) : E_INVALIDARG;
        // The chapter's length serves as its stop position, because ConnectSegment starts every
        // segment at position 0.
        if (SUCCEEDED(hr))
            hr = info->GetChapterDuration(item.title, chapter, 0, &m_selectionStop);
    }
    // Apply follows all the selection calls and comes before the source enters the graph and its
    // audio pins are looked up.
    if (SUCCEEDED(hr))
        hr = controls->Apply();
    if (SUCCEEDED(hr))
        hr = m_graph.GraphBuilder()->AddFilter(m_source.Get(), L"PW DVD Source");
    if (FAILED(hr))
        return hr;

    ComPtr<IPin> audio;
    // An explicit pin index wins over a stream id. The result is not tested here: if the pin is
    // not there, audio stays empty and the first audio pin is taken below.
    if (item.audioIndex >= 0) {
        AudioPin(m_source.Get(), item.audioIndex, audio.Put());
    } else if (item.streamId != 0) {
        // Walks the audio pins until one has the id or AudioPin finds no more. A pin that does not
        // match is released, which keeps the loop going: if the third pin matches, two are reset
        // and the loop ends holding index 2.
        for (int index = 0; !audio && SUCCEEDED(AudioPin(m_source.Get(), index, audio.Put())); ++index)
            if (!HasStreamId(audio.Get(), item.streamId))
                audio.Reset();
    } else {
        // Neither named: no decoder, so the connection of the segment fails.
        return S_OK;
    }
    // A wanted stream that was not found falls back to the first audio pin, so this fails only
    // when the source has no audio pin at all.
    if (!audio) {
        hr = AudioPin(m_source.Get(), 0, audio.Put());
        if (FAILED(hr))
            return hr;
    }
    return AddDvdDecoder(audio.Get());
}

// Puts a new decoder behind the audio pin in place of any earlier one, so it can be called again
// with another class after a failure. A decoder that fails to connect stays in m_decoder and is
// removed by the next call or by RemoveSourceSide.
HRESULT CDSLibDvdAudioEncoder::ConnectDecoder(IPin* audio, REFCLSID clsid, LPCWSTR name)
{
    IGraphBuilder* graph = m_graph.GraphBuilder();
    // A result of 0 is S_OK, meaning that the filter is in this graph; only then is there
    // something to remove.
    if (m_decoder && DSLibIsFilterInGraph(m_decoder.Get(), graph) == 0)
        graph->RemoveFilter(m_decoder.Get());
    m_decoder.Reset();
    HRESULT hr = DSLibAddFilter(graph, m_decoder.Put(), clsid, name);
    ComPtr<IPin> input;
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(m_decoder.Get(), 0, input.Put());
    // Connect, unlike ConnectDirect, lets the graph put other filters between the two pins if they
    // do not fit directly.
    if (SUCCEEDED(hr))
        hr = graph->Connect(audio, input.Get());
    return hr;
}

// Picks the decoder by the first type that the pin offers, connects it and, if it has the AC3
// control interface, sets its options.
HRESULT CDSLibDvdAudioEncoder::AddDvdDecoder(IPin* audio)
{
    CMediaType type;
    HRESULT hr = DSLibGetFirstOutputMediaType(audio, &type);
    // A success code other than S_OK brings no type either. It is turned into E_FAIL, since the
    // callers test with FAILED and would otherwise carry on without a decoder.
    if (hr != S_OK)
        return FAILED(hr) ? hr : E_FAIL;
    const CLSID* clsid = nullptr;
    LPCWSTR name = nullptr;
    if (!ChooseDecoder(type, clsid, name))
        return E_FAIL;
    hr = ConnectDecoder(audio, *clsid, name);
    // Wine's MPEG audio codec takes no MPEG-2 audio type (a DVD's MPEG audio
    // stream): the program's own MPEG audio decoder does.
    if (FAILED(hr) && clsid == &CLSID_CMpegAudioCodec)
        hr = ConnectDecoder(audio, CLSID_Qvm2MpegAudioCodec, name);
    if (FAILED(hr))
        return hr;
    // Decoders without this interface need no settings, so the source side is complete at this
    // point.
    ComPtr<IAc3DecoderControl> ac3;
    if (FAILED(m_decoder.As(IID_IAc3DecoderControl, ac3)))
        return S_OK;
    // Each setting is made only if the call before it succeeded. A failure here fails the whole
    // source side, although the decoder is already connected.
    double first = 0, second = 0;
    hr = ac3->GetLevels(&first, &second);
    if (SUCCEEDED(hr))
        hr = ac3->SetOption23(1);
    if (SUCCEEDED(hr))
        hr = ac3->SetOption21(1);
    if (SUCCEEDED(hr))
        hr = ac3->SetLevel(6.0);
    return hr;
}

// Tracks are handled as the chapters of title 0, so the same interfaces serve the CD and the DVD
// source. No stop is stored, so m_selectionStop stays at -1 for a CD item.
HRESULT CDSLibDvdAudioEncoder::BuildCdSourceSide(const DSLibDvdAudioItem& item)
{
    HRESULT hr = CreateSource(CLSID_PwCdAudioSource, item, nullptr);
    if (FAILED(hr))
        return hr;
    ComPtr<IDvdSourceInfo> info;
    hr = m_source.As(IID_IDvdSourceInfo, info);
    LONG tracks = 0;
    if (SUCCEEDED(hr))
        hr = info->GetChapterCount(0, &tracks);
    if (FAILED(hr))
        return hr;
    // The track matters only when the list has indexes. On a disc with 10 tracks, track 10 is
    // refused, and so is a list of 11 indexes.
    const LONG track = item.GetFirstIndex();
    if (static_cast<LONG>(item.indexes.size()) > tracks || (!item.indexes.empty() && (track < 0 || track >= tracks)))
        return E_INVALIDARG;
    ComPtr<IDvdPlusControls2> controls;
    hr = m_source.As(IID_IDvdPlusControls2, controls);
    if (FAILED(hr))
        return hr;
    // Without indexes the whole of title 0 is selected, otherwise just the first listed track.
    hr = item.indexes.empty() ? controls->SelectTitle(0) : controls->SelectChapter(0, track);
    if (SUCCEEDED(hr))
        hr = controls->Apply();
    if (SUCCEEDED(hr))
        hr = m_graph.GraphBuilder()->AddFilter(m_source.Get(), L"PW AudioCD Source");
    // The wave parser takes the decoder's place in m_decoder, so ConnectSegment and
    // RemoveSourceSide need not know which kind of source they handle. CreateSource has already
    // emptied the pointer.
    if (SUCCEEDED(hr))
        hr = DSLibAddFilter(m_graph.GraphBuilder(), m_decoder.Put(), kWaveParser, L"MS Wave parser");
    ComPtr<IPin> output, input;
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(m_source.Get(), 0, output.Put());
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(m_decoder.Get(), 0, input.Put());
    if (SUCCEEDED(hr))
        hr = m_graph.GraphBuilder()->Connect(output.Get(), input.Get());
    return hr;
}

// Takes out only the source and the decoder. The transformer, encoder and writer stay in the
// graph, so the next item can be joined to the same output.
void CDSLibDvdAudioEncoder::RemoveSourceSide()
{
    IFilterGraph* graph = m_graph.GraphBuilder();
    for (ComPtr<IBaseFilter>* filter : {&m_source, &m_decoder}) {
        if (*filter && DSLibIsFilterInGraph(filter->Get(), graph) == 0)
            graph->RemoveFilter(filter->Get());
        filter->Reset();
    }
}

// Joins the decoder's output to the encoder or writer through a new transformer of the given
// class. On failure the transformer is gone again, so ConnectSegment can try another class.
HRESULT CDSLibDvdAudioEncoder::JoinThroughTransformer(IPin* decoded, REFCLSID transformer)
{
    IGraphBuilder* graph = m_graph.GraphBuilder();
    if (m_transformer && DSLibIsFilterInGraph(m_transformer.Get(), graph) == 0)
        graph->RemoveFilter(m_transformer.Get());
    m_transformer.Reset();
    HRESULT hr = DSLibAddFilter(graph, m_transformer.Put(), transformer, L"AudioTransformer");
    ComPtr<IPin> transformIn, transformOut, next;
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(m_transformer.Get(), 0, transformIn.Put());
    if (SUCCEEDED(hr))
        hr = graph->Connect(decoded, transformIn.Get());
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(m_transformer.Get(), 0, transformOut.Put());
    // The encoder is the next stage when the job has one; otherwise the audio goes straight to the
    // writer.
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(m_encoder ? m_encoder.Get() : m_writer.Get(), 0, next.Put());
    // The input side may be joined with helper filters, but this side must carry exactly the job's
    // type with nothing in between.
    if (SUCCEEDED(hr))
        hr = graph->ConnectDirect(transformOut.Get(), next.Get(), &m_connectionType);
    // With m_transformer empty the filter was never added, so there is nothing to undo.
    if (FAILED(hr) && m_transformer) {
        // A transformer that cannot do it leaves the graph as it was. The
        // intelligent connection may have passed through the encoder (an
        // ACM wrapper decodes MP3): the decoder is set free from its peer.
        ComPtr<IPin> peer;
        // Disconnect breaks only the side of the pin it is given, so both ends need their own
        // call.
        if (SUCCEEDED(decoded->ConnectedTo(peer.Put()))) {
            graph->Disconnect(peer.Get());
            graph->Disconnect(decoded);
        }
        graph->RemoveFilter(m_transformer.Get());
        m_transformer.Reset();
    }
    return hr;
}

// Joins the current decoder to the job's output side and sets the range to play. It runs after the
// source side is built, once for each item, and reuses what an earlier item left connected.
HRESULT CDSLibDvdAudioEncoder::ConnectSegment()
{
    if (!m_source)
        return E_POINTER;
    if (!m_decoder)
        return E_INVALIDARG;
    IGraphBuilder* graph = m_graph.GraphBuilder();
    // A transformer kept from an earlier item is still joined to the output, so the new decoder
    // goes in front of it.
    IBaseFilter* target = m_transformer ? m_transformer.Get() : m_encoder ? m_encoder.Get() : m_writer.Get();
    ComPtr<IPin> output, input;
    HRESULT hr = DSLibGetOutputPin(m_decoder.Get(), 0, output.Put());
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(target, 0, input.Put());
    if (FAILED(hr))
        return hr;

    // The type is built for the first segment and kept until TearDown, so later items are joined
    // with the same one.
    if (!m_haveConnectionType) {
        // The decoder's type, carrying the job's PCM format.
        CMediaType type;
        hr = DSLibGetFirstOutputMediaType(output.Get(), &type);
        // The decoder must offer a type with a format block of at least WAVEFORMAT's size. S_FALSE
        // is turned into E_FAIL here as well.
        if (hr != S_OK || !type.pbFormat || type.cbFormat < sizeof(WAVEFORMAT))
            return FAILED(hr) ? hr : E_FAIL;
        // The major type stays the decoder's; the rest is set for plain PCM. One sample is one
        // block: 16-bit stereo gives 2 x 2 = 4 bytes.
        type.subtype = MEDIASUBTYPE_PCM;
        type.bFixedSizeSamples = TRUE;
        type.bTemporalCompression = FALSE;
        type.lSampleSize = m_connectionFormat.nBlockAlign;
        hr = type.SetFormat(FORMAT_WaveFormatEx, &m_connectionFormat, sizeof(m_connectionFormat));
        if (FAILED(hr))
            return hr;
        // Stored only once complete, so a failure above leaves the flag false and the next call
        // starts afresh.
        m_connectionType = std::move(type);
        m_haveConnectionType = true;
    }

    hr = graph->ConnectDirect(output.Get(), input.Get(), &m_connectionType);
    // Let a format converter take the decoder's output to the job's format:
    // the system's ACM wrapper, else (Wine's takes no PCM) the program's own.
    if (FAILED(hr))
        hr = JoinThroughTransformer(output.Get(), CLSID_ACMWrapper);
    if (FAILED(hr))
        hr = JoinThroughTransformer(output.Get(), CLSID_PwAudioTransform);
    if (FAILED(hr))
        return hr;

    // The encoder's output is joined to the writer only once. For later items ConnectedTo succeeds
    // and the existing connection is kept.
    if (m_encoder) {
        ComPtr<IPin> encoded, peer, writerIn;
        hr = DSLibGetOutputPin(m_encoder.Get(), 0, encoded.Put());
        if (SUCCEEDED(hr) && FAILED(encoded->ConnectedTo(peer.Put()))) {
            hr = DSLibGetInputPin(m_writer.Get(), 0, writerIn.Put());
            if (SUCCEEDED(hr))
                hr = graph->Connect(encoded.Get(), writerIn.Get());
        }
        if (FAILED(hr))
            return hr;
    }

    IMediaSeeking* seeking = m_graph.GetMediaSeeking();
    LONGLONG start = 0;
    LONGLONG stop = m_selectionStop;
    const bool stops = stop >= 0;
    // Without seeking, a chapter could not be ended at its stop, so that is an error. A selection
    // without a stop can still play, hence the success code S_FALSE.
    if (!seeking)
        return stops ? E_NOINTERFACE : S_FALSE;
    // Every segment starts at 0. Without a stop, AM_SEEKING_NoPositioning leaves the stop position
    // as it is and the null pointer is not used.
    hr = seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, stops ? &stop : nullptr,
                               stops ? AM_SEEKING_AbsolutePositioning : AM_SEEKING_NoPositioning);
    // Without its stop a chapter would run on to the title's end.
    if (FAILED(hr))
        return stops ? hr : S_FALSE;
    return S_OK;
}

// Tells the output side that several items follow one another. With 3 items it is switched on
// before item 0 starts and off after item 2 has started; calls for item 1 do nothing, and a job of
// one item sends no notice.
void CDSLibDvdAudioEncoder::SegmentNotice(const DSLibDvdAudioJob& job, LONG itemIndex, bool afterStart)
{
    const LONG count = static_cast<LONG>(job.items.size());
    if (count <= 1)
        return;
    const bool switchOn = !afterStart && itemIndex == 0;
    const bool switchOff = afterStart && itemIndex == count - 1;
    if (!switchOn && !switchOff)
        return;
    ComPtr<ISegmentContinuation> continuation;
    // The encoder is asked first; the writer gets the notice only when there is no encoder or it
    // lacks the interface.
    if (!m_encoder || FAILED(m_encoder.As(IID_ISegmentContinuation, continuation)))
        if (!m_writer || FAILED(m_writer.As(IID_ISegmentContinuation, continuation)))
            return;
    continuation->SetContinuation(switchOn ? TRUE : FALSE);
}

// Drops the job's own references first. Filters still in the graph are held by it until
// StopAndRemoveAll takes them out. The cleared flag makes the next job build its own connection
// type.
HRESULT CDSLibDvdAudioEncoder::TearDown()
{
    for (ComPtr<IBaseFilter>* filter : {&m_writer, &m_encoder, &m_transformer, &m_source, &m_decoder})
        filter->Reset();
    m_connectionType.Clear();
    m_haveConnectionType = false;
    return m_graph.StopAndRemoveAll();
}
