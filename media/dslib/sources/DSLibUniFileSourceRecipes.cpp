// The Windows Media, MPEG, FLV, MP4 and audio-CD recipes of the universal
// file source.
#include "DShowMediaType.h"
#include "DSLibDecoderSelection.h"
#include "DSLibFourccCode.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibUniFileSource.h"
#include "OutsideFilterClsids.h"

#include <dmodshow.h>
#include <dmoreg.h>
#include <mmreg.h>

namespace {

// The WAVE parser, which the platform headers do not declare.
constexpr CLSID kWaveParser = {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};
constexpr CLSID kMpeg43Dmo = {0xCBA9E78B, 0x49A3, 0x49EA, {0x93, 0xD4, 0x6B, 0xCB, 0xA8, 0xC4, 0xDE, 0x07}};
constexpr CLSID kMpeg4Dmo = {0xF371728A, 0x6052, 0x4D47, {0x82, 0x7C, 0xD0, 0x39, 0x33, 0x5D, 0xFE, 0x0A}};
// The Windows Media audio and video decoder DMOs.
constexpr CLSID kWmaDecoderDmo = {0x2EEB4ADF, 0x4578, 0x4D10, {0xBC, 0xA7, 0xBB, 0x95, 0x5F, 0x56, 0x32, 0x0A}};
constexpr CLSID kWmvDecoderDmo = {0x82D353DF, 0x90BD, 0x4382, {0x8B, 0xC2, 0x3F, 0x61, 0x92, 0xB7, 0x6E, 0x34}};

// The whole GUID has to match, so a subtype that shares only Data1 with the fourcc is refused
// here. The plain Data1 comparisons in WindowsMediaVideoDmo are looser.
bool IsFourccSubtype(REFGUID subtype, DWORD fourcc)
{
    return subtype == DSLibFourccSubtype(fourcc);
}

// The Windows Media video decoder DMO for a subtype; GUID_NULL when none fits.
CLSID WindowsMediaVideoDmo(REFGUID subtype, LPCWSTR& name)
{
    // The name is set ahead of the tests so that each return leaves a usable string behind. With
    // GUID_NULL the caller does not read it.
    name = L"Mpeg43 DMO Video Decoder";
    // Lower-case mp43 is recognised by Data1 alone, whatever the rest of the GUID holds.
    if (IsFourccSubtype(subtype, DSLibFourcc("MP43")) || subtype.Data1 == DSLibFourcc("mp43"))
        return kMpeg43Dmo;
    for (DWORD fourcc : {DSLibFourcc("MP42"), DSLibFourcc("mp42"), DSLibFourcc("MPG4"), DSLibFourcc("mpg4")})
        if (subtype.Data1 == fourcc)
            return kMpeg4Dmo;
    name = L"WMF Video Decoder";
    for (DWORD fourcc : {DSLibFourcc("WMV1"), DSLibFourcc("WMV2"), DSLibFourcc("WMV3"), DSLibFourcc("WMVP")})
        if (IsFourccSubtype(subtype, fourcc))
            return kWmvDecoderDmo;
    return GUID_NULL;
}

}  // namespace

// Connects first and fetches output pin 0 of the decoder afterwards. When the connection fails,
// decoded is not touched and the failure goes back to the caller.
HRESULT CDSLibUniFileSource::ConnectDecoder(IPin* output, IBaseFilter* decoder, ComPtr<IPin>& decoded)
{
    const HRESULT hr = Connect(output, decoder);
    return FAILED(hr) ? hr : DSLibGetOutputPin(decoder, 0, decoded.Put());
}

// Finishes the audio branch before it starts on the video, and registers the decoded pins only
// once both have succeeded. A failure on the way can therefore leave stream pins registered and
// filters in the graph, but no decoded pin from this call.
HRESULT CDSLibUniFileSource::BuildWindowsMediaGraph(LPCWSTR path)
{
    if (!path)
        return E_POINTER;
    ComPtr<IBaseFilter> reader;
    HRESULT hr = AddFilter(CLSID_WMAsfReader, L"WMF Reader", reader);
    // The reader has to load the file before its pins are looked for: it creates its outputs from
    // the streams it finds there.
    if (SUCCEEDED(hr))
        hr = DSLibLoadSourceFile(reader.Get(), path);
    if (FAILED(hr))
        return hr;

    ComPtr<IPin> videoPin = FirstOutputOfType(reader.Get(), MEDIATYPE_Video);
    if (videoPin)
        RegisterStreamPin(videoPin.Get());
    ComPtr<IPin> audioPin = FirstOutputOfType(reader.Get(), MEDIATYPE_Audio);
    ComPtr<IPin> decodedAudio, decodedVideo;
    if (audioPin) {
        RegisterStreamPin(audioPin.Get());
        // Zeroed because the result of the next call is not checked. If the format cannot be read
        // and stays empty, tag 0 is neither PCM nor in the range below, so the general decoder
        // selection gets its chance.
        WAVEFORMATEX format = {};
        DSLibGetPinWaveFormat(audioPin.Get(), &format);
        // PCM needs no decoder: the reader's own pin is then registered twice, as the stream pin
        // and as the decoded pin.
        if (format.wFormatTag == WAVE_FORMAT_PCM) {
            decodedAudio = audioPin;
        } else {
            ComPtr<IBaseFilter> decoder;
            // Both ends belong to the range: 0x161, 0x162 and 0x163 take the DMO, while 0x160 and
            // 0x164 go to the general selection.
            if (format.wFormatTag >= 0x161 && format.wFormatTag <= 0x163) {
                hr = DSLibCreateDmoFilter(decoder.Put(), kWmaDecoderDmo, DMOCATEGORY_AUDIO_DECODER);
                if (SUCCEEDED(hr))
                    hr = AddCreatedFilter(decoder.Get(), L"WMF Audio Decoder");
            } else {
                hr = DSLibSelectAudioDecoder(m_graph->GraphBuilder(), audioPin.Get(), decoder.Put());
                if (SUCCEEDED(hr))
                    hr = AddCreatedFilter(decoder.Get(), L"Audio Decoder");
            }
            if (SUCCEEDED(hr))
                hr = ConnectDecoder(audioPin.Get(), decoder.Get(), decodedAudio);
            if (FAILED(hr))
                return hr;
        }
    }
    if (videoPin) {
        // The first type the pin offers decides the decoder, and the same type is used for the
        // connection further down, so the decoder gets the format it was chosen for.
        CMediaType first;
        hr = DSLibGetFirstOutputMediaType(videoPin.Get(), &first);
        if (FAILED(hr))
            return hr;
        LPCWSTR name = nullptr;
        const CLSID dmo = WindowsMediaVideoDmo(first.subtype, name);
        ComPtr<IBaseFilter> decoder;
        if (dmo != GUID_NULL) {
            hr = DSLibCreateDmoFilter(decoder.Put(), dmo, DMOCATEGORY_VIDEO_DECODER);
            if (SUCCEEDED(hr))
                hr = AddCreatedFilter(decoder.Get(), name);
        } else if (IsFourccSubtype(first.subtype, DSLibFourcc("MP4S"))) {
            if (!first.pbFormat)
                return E_POINTER;
            // Only a plain S_OK counts; another success code such as S_FALSE ends the build as
            // well.
            if (DSLibGetMpeg4DecoderFourcc(&first, nullptr) != S_OK)
                return E_FAIL;
            // The decoder is set up while it is still unconnected; the connection follows after
            // the branches meet.
            hr = AddFilter(CLSID_Qvm2VideoDecoder, L"QVM2 Video Decoder", decoder);
            if (SUCCEEDED(hr))
                hr = DSLibSetupQvm2Decoder(decoder.Get(), true);
        } else {
            // A video subtype without a decoder fails the whole build, even if the audio branch is
            // already connected.
            return E_FAIL;
        }
        // A direct connection with a fixed type lets the graph put no other filter between the
        // reader and the decoder.
        if (SUCCEEDED(hr))
            hr = ConnectDirect(videoPin.Get(), decoder.Get(), &first);
        if (SUCCEEDED(hr))
            hr = DSLibGetOutputPin(decoder.Get(), 0, decodedVideo.Put());
        if (FAILED(hr))
            return hr;
    }
    // Video is registered before audio, whichever branch was built first.
    if (decodedVideo)
        RegisterDecodedPin(decodedVideo.Get());
    if (decodedAudio)
        RegisterDecodedPin(decodedAudio.Get());
    return S_OK;
}

// The shared recipe behind the MPEG and FLV builds: file reader, splitter, then one decoder for
// each stream found. The video decoder is given by the caller, while the audio decoder depends on
// the pin. A file in which neither stream is found still returns S_OK, with nothing registered.
HRESULT CDSLibUniFileSource::BuildSplitterGraph(LPCWSTR path, REFCLSID splitterClsid, LPCWSTR splitterName,
                                                REFCLSID videoClsid, LPCWSTR videoName, bool takeMediaContent)
{
    if (!m_graph || !m_graph->FilterGraph2() || !path)
        return E_POINTER;
    ComPtr<IPin> readerOutput;
    HRESULT hr = AddFileReader(path, readerOutput);
    ComPtr<IBaseFilter> splitter;
    if (SUCCEEDED(hr))
        hr = AddFilter(splitterClsid, splitterName, splitter);
    if (SUCCEEDED(hr))
        hr = Connect(readerOutput.Get(), splitter.Get());
    if (FAILED(hr))
        return hr;
    // The interface is optional: the result is ignored, and a splitter without it still plays.
    if (takeMediaContent)
        splitter.As(IID_DSLibAMMediaContentSystem, m_mediaContent);

    ComPtr<IPin> videoPin = FirstOutputOfType(splitter.Get(), MEDIATYPE_Video);
    ComPtr<IPin> audioPin = FirstOutputOfType(splitter.Get(), MEDIATYPE_Audio);
    if (videoPin)
        RegisterStreamPin(videoPin.Get());
    if (audioPin)
        RegisterStreamPin(audioPin.Get());

    ComPtr<IPin> decodedAudio, decodedVideo;
    if (audioPin) {
        ComPtr<IBaseFilter> decoder;
        // The selection must give S_OK even for a file without video, although its decoder is then
        // not the one that is added.
        if (DSLibSelectAudioDecoder(m_graph->GraphBuilder(), audioPin.Get(), decoder.Put()) != S_OK)
            return E_FAIL;
        if (videoPin) {
            hr = AddCreatedFilter(decoder.Get(), L"Audio Decoder");
        } else {
            // Without a video pin the ACM wrapper is added in place of the decoder selected above.
            hr = AddFilter(CLSID_ACMWrapper, L"MP3 AudioDec", decoder);
        }
        if (SUCCEEDED(hr))
            hr = ConnectDecoder(audioPin.Get(), decoder.Get(), decodedAudio);
        if (FAILED(hr))
            return hr;
    }
    if (videoPin) {
        ComPtr<IBaseFilter> decoder;
        hr = AddFilter(videoClsid, videoName, decoder);
        if (SUCCEEDED(hr))
            hr = ConnectDecoder(videoPin.Get(), decoder.Get(), decodedVideo);
        if (FAILED(hr))
            return hr;
    }
    if (decodedVideo)
        RegisterDecodedPin(decodedVideo.Get());
    if (decodedAudio)
        RegisterDecodedPin(decodedAudio.Get());
    return S_OK;
}

HRESULT CDSLibUniFileSource::BuildMpegGraph(LPCWSTR path, MpegSplitter splitter)
{
    if (splitter == MpegSplitter::System)
        return BuildSplitterGraph(path, CLSID_MPEG1Splitter, L"MS MPEG1 Splitter", CLSID_CMpegVideoCodec,
                                  L"MS MPEG1 Decoder", true);
    // A splitter value other than System ends up here.
    return BuildSplitterGraph(path, CLSID_PwMpegDemuxer, L"PW MPEG Demuxer", CLSID_PwMpegVideoDecoder,
                              L"PW MPEG Video Decoder", true);
}

HRESULT CDSLibUniFileSource::BuildFlvGraph(LPCWSTR path)
{
    // The last argument is false, so m_mediaContent is left as it was.
    return BuildSplitterGraph(path, CLSID_FlashDemuxer, L"Flash Demuxer", CLSID_H263FlvDecoder, L"FLV Decoder", false);
}

// Differs from the other recipes in two ways: it registers no stream pins, and it registers each
// decoded pin as soon as its branch stands. If the audio fails after the video succeeded, the
// video pin stays registered.
HRESULT CDSLibUniFileSource::BuildMp4Graph(LPCWSTR path)
{
    if (!path)
        return E_POINTER;
    ComPtr<IBaseFilter> source;
    HRESULT hr = AddFilter(CLSID_PwMp4Source, nullptr, source);
    if (SUCCEEDED(hr))
        hr = DSLibLoadSourceFile(source.Get(), path);
    if (FAILED(hr))
        return hr;
    // Pairs a major type with the function that selects its decoder, so that one loop serves both
    // streams. The order of the rows is the order of registration, video first.
    struct Stream
    {
        const GUID* major;
        LPCWSTR decoderName;
        HRESULT (*select)(IGraphBuilder*, IPin*, IBaseFilter**);
    } const streams[] = {
        {&MEDIATYPE_Video, L"Video Decoder", &DSLibSelectVideoDecoder},
        {&MEDIATYPE_Audio, L"Audio Decoder", &DSLibSelectAudioDecoder},
    };
    for (const Stream& stream : streams) {
        ComPtr<IPin> pin = FirstOutputOfType(source.Get(), *stream.major);
        // A missing stream is skipped, not an error; a source with neither stream yields S_OK and
        // no decoded pin.
        if (!pin)
            continue;
        ComPtr<IBaseFilter> decoder;
        if (stream.select(m_graph->GraphBuilder(), pin.Get(), decoder.Put()) != S_OK)
            return E_FAIL;
        ComPtr<IPin> decoded;
        hr = AddCreatedFilter(decoder.Get(), stream.decoderName);
        if (SUCCEEDED(hr))
            hr = ConnectDecoder(pin.Get(), decoder.Get(), decoded);
        if (FAILED(hr))
            return hr;
        RegisterDecodedPin(decoded.Get());
    }
    return S_OK;
}

// The chain is the CD source followed by the WAVE parser, with no decoder: the parser's output
// already counts as the decoded pin.
HRESULT CDSLibUniFileSource::BuildAudioCdGraph(LPCWSTR path)
{
    if (!m_graph || !m_graph->FilterGraph2() || !path)
        return E_POINTER;
    ComPtr<IBaseFilter> cdSource;
    HRESULT hr = AddFilterThroughTable(CLSID_PwCdAudioSource, L"PW CD Audio Source", cdSource);
    if (SUCCEEDED(hr))
        hr = DSLibLoadSourceFile(cdSource.Get(), path);
    ComPtr<IPin> cdOutput;
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(cdSource.Get(), 0, cdOutput.Put());
    if (FAILED(hr))
        return hr;
    RegisterStreamPin(cdOutput.Get());
    ComPtr<IBaseFilter> parser;
    ComPtr<IPin> parserOutput;
    hr = AddFilterThroughTable(kWaveParser, L"MS Wave parser", parser);
    // ConnectDecoder only connects and fetches output pin 0, so it serves for the parser as well.
    if (SUCCEEDED(hr))
        hr = ConnectDecoder(cdOutput.Get(), parser.Get(), parserOutput);
    if (FAILED(hr))
        return hr;
    RegisterDecodedPin(parserOutput.Get());
    return S_OK;
}
