// The AVI and DV recipe of the universal file source.
#include "DShowMediaType.h"
#include "DSLibDecoderSelection.h"
#include "DSLibEnumerate.h"
#include "DSLibFourccCode.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibUniFileSource.h"
#include "OutsideFilterClsids.h"

namespace {

// {301056D0-6DFF-11D2-9EEB-006008039E37}
constexpr CLSID kMjpegDecompressor = {0x301056D0, 0x6DFF, 0x11D2, {0x9E, 0xEB, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
// Row 2 of the known-filters table: the FOURCC subtype of "divx".
constexpr CLSID kDivxDecoder = {0x78766964, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
// The FOURCC subtype of "xvid".
constexpr CLSID kXvidDecoder = {0x64697678, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The first output pin of the splitter that carries DV (kind 1: interleaved,
// kind 2: video only); kind 0 when none does. Fails only when the splitter
// has no output pin at all.
HRESULT FindDvPin(IBaseFilter* splitter, ComPtr<IPin>& dvPin, int& dvKind)
{
    dvKind = 0;
    // The loop ends at the first index without a pin. At index 0 that is a failure; later it means
    // that the pins have been gone through, a normal end with dvKind 0.
    for (int index = 0;; ++index) {
        ComPtr<IPin> pin;
        const HRESULT hr = DSLibGetOutputPin(splitter, index, pin.Put());
        if (FAILED(hr))
            return index == 0 ? hr : S_OK;
        DVINFO dvInfo;
        int kind = 0;
        if (SUCCEEDED(DSLibGetDvStreamKind(pin.Get(), &kind, &dvInfo)) && (kind == 1 || kind == 2)) {
            dvPin = pin;
            dvKind = kind;
            return S_OK;
        }
    }
}

// Whether the pin offers PCM audio with a wave format; withoutFormat when
// that type carries no format block.
HRESULT FindPcmType(IPin* pin, bool& pcm, bool& withoutFormat)
{
    // Both flags describe the same type, the first PCM one. Neither is written when there is none,
    // so the caller has to set them to false beforehand.
    return DSLibForEachMediaType(pin, [&](const AM_MEDIA_TYPE& type) {
        if (type.majortype != MEDIATYPE_Audio || type.subtype != MEDIASUBTYPE_PCM ||
            type.formattype != FORMAT_WaveFormatEx)
            return false;
        pcm = true;
        withoutFormat = !type.pbFormat;
        return true;
    });
}

}  // namespace

// The streams of the AVI splitter that the recipe decodes.
struct CDSLibUniFileSource::AviStreams
{
    // Either pin may be null: without video the recipe fails, without audio it goes on with the
    // picture alone.
    ComPtr<IPin> video;
    ComPtr<IPin> audio;
    // As FindDvPin tells.
    int dvKind = 0;
    // The subtype of the video pin's last media type (not for DV).
    GUID lastVideoSubtype = GUID_NULL;
};

// Failures return without any clean-up here, because Open discards what the attempt has built.
HRESULT CDSLibUniFileSource::BuildAviGraph(LPCWSTR path)
{
    if (!m_graph || !path)
        return E_POINTER;
    ComPtr<IBaseFilter> splitter;
    HRESULT hr = AddAviSplitter(path, splitter);
    AviStreams streams;
    if (SUCCEEDED(hr))
        hr = PickAviStreams(splitter.Get(), streams);
    if (FAILED(hr))
        return hr;
    if (!streams.video)
        return E_FAIL;
    RegisterStreamPin(streams.video.Get());
    ComPtr<IPin> decodedVideo;
    hr = DecodeAviVideo(streams, decodedVideo);
    if (FAILED(hr))
        return hr;

    // Stays false when the file has no audio stream: that is a complete result, not a partial one.
    bool audioLeftOut = false;
    ComPtr<IPin> decodedAudio;
    if (streams.audio) {
        hr = DecodeAviAudio(streams.audio.Get(), decodedAudio, audioLeftOut);
        if (FAILED(hr))
            return hr;
    }
    // Decoded pins are registered after the audio step, when nothing can fail any more, so a
    // failed recipe has put none in the source's list.
    RegisterDecodedPin(decodedVideo.Get());
    if (decodedAudio)
        RegisterDecodedPin(decodedAudio.Get());
    // VFW_S_PARTIAL_RENDER is a success code, so Open keeps the graph and hands the code on.
    return audioLeftOut ? VFW_S_PARTIAL_RENDER : S_OK;
}

// Each step runs only when the one before it succeeded, and hr carries the first failure to the
// end.
HRESULT CDSLibUniFileSource::AddAviSplitter(LPCWSTR path, ComPtr<IBaseFilter>& splitter)
{
    ComPtr<IPin> readerOutput;
    HRESULT hr = AddFileReader(path, readerOutput);
    if (SUCCEEDED(hr))
        hr = AddFilter(CLSID_AviSplitter, L"AVI Splitter", splitter);
    if (SUCCEEDED(hr))
        hr = Connect(readerOutput.Get(), splitter.Get());
    return hr;
}

HRESULT CDSLibUniFileSource::PickAviStreams(IBaseFilter* splitter, AviStreams& streams)
{
    ComPtr<IPin> dvPin;
    HRESULT hr = FindDvPin(splitter, dvPin, streams.dvKind);
    if (FAILED(hr))
        return hr;
    // Interleaved DV holds picture and sound in one AVI stream, so both pins come from the DV
    // splitter. It is connected before its outputs are searched by type.
    if (streams.dvKind == 1) {
        ComPtr<IBaseFilter> dvSplitter;
        hr = AddFilter(CLSID_DVSplitter, L"DV Splitter", dvSplitter);
        if (SUCCEEDED(hr))
            hr = Connect(dvPin.Get(), dvSplitter.Get());
        if (FAILED(hr))
            return hr;
        streams.video = FirstOutputOfType(dvSplitter.Get(), MEDIATYPE_Video);
        streams.audio = FirstOutputOfType(dvSplitter.Get(), MEDIATYPE_Audio);
        return S_OK;
    }
    // Here the DV stream holds the picture alone, so the sound is looked for on the AVI splitter
    // itself.
    if (streams.dvKind == 2) {
        streams.video = dvPin;
        streams.audio = FirstOutputOfType(splitter, MEDIATYPE_Audio);
        return S_OK;
    }
    streams.video = FirstOutputOfType(splitter, MEDIATYPE_Video);
    streams.audio = FirstOutputOfType(splitter, MEDIATYPE_Audio);
    // Missing video is no failure at this point; BuildAviGraph turns the null pin into E_FAIL.
    if (!streams.video)
        return S_OK;
    // Returning false keeps the enumeration going, so each subtype overwrites the one before and
    // the last remains.
    return DSLibForEachMediaType(streams.video.Get(), [&](const AM_MEDIA_TYPE& type) {
        streams.lastVideoSubtype = type.subtype;
        return false;
    });
}

// DV has a fixed decoder. For other video the decoder may still be null after
// AddCompressedVideoDecoder, and ConnectAviVideoDecoder then supplies one.
HRESULT CDSLibUniFileSource::DecodeAviVideo(const AviStreams& streams, ComPtr<IPin>& decoded)
{
    ComPtr<IBaseFilter> decoder;
    HRESULT hr = S_OK;
    if (streams.dvKind) {
        hr = AddFilter(CLSID_DVVideoCodec, L"DV Decoder", decoder);
        if (SUCCEEDED(hr))
            hr = Connect(streams.video.Get(), decoder.Get());
    } else {
        AddCompressedVideoDecoder(streams, decoder);
        hr = ConnectAviVideoDecoder(streams.video.Get(), decoder);
    }
    if (FAILED(hr))
        return hr;
    return FAILED(DSLibGetOutputPin(decoder.Get(), 0, decoded.Put())) ? E_FAIL : S_OK;
}

// The outcome lies in decoder alone. Null is a valid answer, for instance when no branch matches
// the compression, and makes ConnectAviVideoDecoder use the AVI decompressor.
void CDSLibUniFileSource::AddCompressedVideoDecoder(const AviStreams& streams, ComPtr<IBaseFilter>& decoder)
{
    DSLibVideoHeader header;
    // The result needs no check: the header is zeroed before the pin is read, so a failure leaves
    // the compression at 0.
    DSLibGetPinVideoHeader(streams.video.Get(), &header);
    const DWORD compression = header.bitmap.biCompression;
    // Both the last subtype offered and the compression in the header have to say MJPG; one alone
    // sends the stream on to the next tests.
    if (streams.lastVideoSubtype == DSLibFourccSubtype(DSLibFourcc("MJPG")) && compression == DSLibFourcc("MJPG")) {
        AddFilter(kMjpegDecompressor, L"AVI MJPEG Decoder", decoder);
    } else if (DSLibIsMpeg4DecoderFourcc(compression) == 0) {
        // The FOURCC tests answer 0 for a match. The decoders are tried in order: QVM2, then DivX
        // when the compression is a DivX code, then XviD.
        if (SUCCEEDED(AddFilter(CLSID_Qvm2VideoDecoder, L"QVM2 Video Decoder", decoder))) {
            DSLibSetupQvm2Decoder(decoder.Get(), true);
        } else {
            if (DSLibIsDivxFourcc(compression) == 0)
                AddFilter(kDivxDecoder, L"DIVX VideoDecoder", decoder);
            // Testing the pointer covers both a code that is not DivX and a DivX decoder that
            // could not be added.
            if (!decoder)
                AddFilter(kXvidDecoder, L"XviD VideoDecoder", decoder);
        }
    } else if (DSLibIsMsMpeg4Fourcc(compression) == 0) {
        ComPtr<IBaseFilter> dmo;
        // The DMO decoder is handed out only once it is in the graph, so one that was created but
        // not added does not count as a decoder.
        if (SUCCEEDED(DSLibCreateMpeg4DmoDecoder(dmo.Put(), compression)) &&
            SUCCEEDED(AddCreatedFilter(dmo.Get(), L"Microsoft Mpeg4 decoder")))
            decoder = dmo;
    }
}

// Makes up to two tries with the same media type: the decoder given, then a newly added AVI
// decompressor. The decoder pointer is replaced on the way, so the caller must use the one that
// comes back.
HRESULT CDSLibUniFileSource::ConnectAviVideoDecoder(IPin* video, ComPtr<IBaseFilter>& decoder)
{
    HRESULT hr = S_OK;
    if (!decoder) {
        hr = AddFilterThroughTable(CLSID_AVIDec, L"AVI VideoDec", decoder);
        if (FAILED(hr))
            return hr;
    }
    CMediaType firstType;
    DSLibGetFirstOutputMediaType(video, &firstType);
    m_graph->Log().DumpMediaType(&firstType);
    hr = ConnectDirect(video, decoder.Get(), &firstType);
    if (SUCCEEDED(hr))
        return hr;
    // The decoder that did not connect goes out before its replacement comes in; otherwise it
    // would stay in the graph unconnected.
    hr = RemoveListed(decoder.Get());
    if (FAILED(hr))
        return hr;
    hr = AddFilterThroughTable(CLSID_AVIDec, L"AVI VideoDec", decoder);
    if (SUCCEEDED(hr))
        hr = ConnectDirect(video, decoder.Get(), &firstType);
    return hr;
}

// Two kinds of trouble are kept apart. A failed type query or PCM without a format block fails the
// whole recipe; a decoder that is missing or does not connect only sets leftOut, and the result
// stays S_OK so that the video is kept.
HRESULT CDSLibUniFileSource::DecodeAviAudio(IPin* audio, ComPtr<IPin>& decoded, bool& leftOut)
{
    RegisterStreamPin(audio);
    bool pcm = false;
    bool pcmWithoutFormat = false;
    HRESULT hr = FindPcmType(audio, pcm, pcmWithoutFormat);
    if (FAILED(hr))
        return hr;
    // Without a format block the sample rate and channels are unknown. The value -1 is a failing
    // HRESULT, so Open turns to the discovery graph.
    if (pcmWithoutFormat)
        return static_cast<HRESULT>(-1);
    ComPtr<IBaseFilter> decoder;
    if (!pcm) {
        hr = AddAviAudioDecoder(audio, decoder);
        if (FAILED(hr)) {
            leftOut = true;
            return S_OK;
        }
    }
    // No decoder means PCM, or a stream that AddAviAudioDecoder found to need none. The splitter's
    // own pin is then the decoded one and ends up in both pin lists.
    if (!decoder) {
        decoded = audio;
        return S_OK;
    }
    hr = Connect(audio, decoder.Get());
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(decoder.Get(), 0, decoded.Put());
    // Covers a failed connection and a missing output pin alike. Clearing decoded keeps
    // BuildAviGraph from registering a pin of the removed decoder.
    if (FAILED(hr)) {
        RemoveListed(decoder.Get());
        decoded.Reset();
        leftOut = true;
    }
    return S_OK;
}

// A failed selection falls back to the ACM wrapper, which AddFilter creates and adds in one step.
// A selected decoder exists but is not in the graph yet, so it goes through AddCreatedFilter.
HRESULT CDSLibUniFileSource::AddAviAudioDecoder(IPin* audio, ComPtr<IBaseFilter>& decoder)
{
    HRESULT hr = DSLibSelectAudioDecoder(m_graph->GraphBuilder(), audio, decoder.Put());
    if (FAILED(hr)) {
        decoder.Reset();
        return AddFilter(CLSID_ACMWrapper, L"AVI AudioDec", decoder);
    }
    // Success codes other than S_OK mean that the stream can be used as it is.
    if (hr != S_OK)
        return S_FALSE;
    // When adding fails, the pointer is cleared so that no filter outside the graph is handed
    // back.
    hr = AddCreatedFilter(decoder.Get(), L"Audio Decoder");
    if (FAILED(hr))
        decoder.Reset();
    return hr;
}
