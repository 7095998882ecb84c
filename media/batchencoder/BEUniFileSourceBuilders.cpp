// The video stages of the MPEG, Windows Media, FLV and MP4 families and the
// audio-CD track of the universal source.
#include "BEBaseSource.h"

#include "DShowMediaType.h"
#include "DSLibDecoderSelection.h"
#include "DSLibDvdControlsCall.h"
#include "DSLibFourccCode.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "OutsideFilterClsids.h"

#include <dmodshow.h>
#include <dmoreg.h>

namespace {

// The WAVE parser, which the platform headers do not declare.
constexpr CLSID kWaveParser = {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};

// The Windows Media video decoder DMOs.
constexpr CLSID kMpeg43Dmo = {0xCBA9E78B, 0x49A3, 0x49EA, {0x93, 0xD4, 0x6B, 0xCB, 0xA8, 0xC4, 0xDE, 0x07}};
constexpr CLSID kMpeg4Dmo = {0xF371728A, 0x6052, 0x4D47, {0x82, 0x7C, 0xD0, 0x39, 0x33, 0x5D, 0xFE, 0x0A}};
constexpr CLSID kWmvDecoderDmo = {0x82D353DF, 0x90BD, 0x4382, {0x8B, 0xC2, 0x3F, 0x61, 0x92, 0xB7, 0x6E, 0x34}};

// Compares the whole GUID, so the subtype must be exactly the one built from the FOURCC. HasFourcc
// below is looser: it looks at Data1 alone and accepts any remaining fields.
bool IsFourccSubtype(REFGUID subtype, DWORD fourcc)
{
    return subtype == DSLibFourccSubtype(fourcc);
}

bool HasFourcc(REFGUID subtype, std::initializer_list<DWORD> fourccs)
{
    for (DWORD fourcc : fourccs)
        if (subtype.Data1 == fourcc)
            return true;
    return false;
}

}  // namespace

// names changes only the labels that the filters get in the graph; the splitter and decoder
// classes are the same for both values.
HRESULT CDSLibBEUniFileSource::BuildMpegGraph(LPCWSTR path, MpegNames names)
{
    HRESULT hr = CheckBuilderFrame(path);
    if (FAILED(hr))
        return hr;
    const bool mpeg1 = names == MpegNames::Mpeg1;
    hr = AddReaderAndSplitter(path, CLSID_PwMpegDemuxer, mpeg1 ? L"MS MPEG1 Splitter" : L"MS MMSPLITTER");
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> video;
    // A missing video stream is not an error, so a file with sound alone still reaches
    // FinishBuilder.
    if (SUCCEEDED(DSLibFindOutputPinByType(video.Put(), m_splitter.Get(), 0, MEDIATYPE_Video, nullptr))) {
        ComPtr<IBaseFilter> decoder;
        hr = AddListedFilter(CLSID_PwMpegVideoDecoder, mpeg1 ? L"MS MPEG1 Decoder" : L"PW MPEG Video Decoder", decoder);
        if (SUCCEEDED(hr))
            hr = DecodeVideo(video.Get(), decoder.Get(), true);
        if (FAILED(hr))
            return hr;
    }
    return FinishBuilder();
}

// Follows the same steps as BuildMpegGraph with its own splitter and decoder, and has no second
// choice when that decoder fails.
HRESULT CDSLibBEUniFileSource::BuildFlvGraph(LPCWSTR path)
{
    HRESULT hr = CheckBuilderFrame(path);
    if (SUCCEEDED(hr))
        hr = AddReaderAndSplitter(path, CLSID_FlashDemuxer, L"Flash Demuxer");
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> video;
    if (SUCCEEDED(DSLibFindOutputPinByType(video.Put(), m_splitter.Get(), 0, MEDIATYPE_Video, nullptr))) {
        ComPtr<IBaseFilter> decoder;
        hr = AddListedFilter(CLSID_H263FlvDecoder, L"FLV Decoder", decoder);
        if (SUCCEEDED(hr))
            hr = DecodeVideo(video.Get(), decoder.Get(), true);
        if (FAILED(hr))
            return hr;
    }
    return FinishBuilder();
}

HRESULT CDSLibBEUniFileSource::BuildMp4Graph(LPCWSTR path)
{
    HRESULT hr = CheckBuilderFrame(path);
    if (FAILED(hr))
        return hr;
    ComPtr<IBaseFilter> source;
    // This one filter both reads the file and splits it, so no separate reader is added. The file
    // must be loaded before its output pins are searched.
    hr = AddListedFilter(CLSID_PwMp4Source, nullptr, source);
    if (SUCCEEDED(hr))
        hr = DSLibLoadSourceFile(source.Get(), path);
    if (FAILED(hr))
        return hr;
    // The audio stage starts its search from m_splitter, so the source is stored there too.
    m_splitter = source;
    ComPtr<IPin> video;
    if (SUCCEEDED(DSLibFindOutputPinByType(video.Put(), source.Get(), 0, MEDIATYPE_Video, nullptr))) {
        ComPtr<IBaseFilter> decoder;
        // Stricter than the audio builders: S_FALSE also fails here, so a picture for which no
        // decoder was built is never published as it comes. Every failure is reported as E_FAIL,
        // whatever the branch returned.
        if (BuildVideoBranch(decoder.Put(), video.Get()) != S_OK)
            return E_FAIL;
        // BuildVideoBranch only hands over the decoder, so it has to be added before DecodeVideo
        // works with it.
        hr = AddCreatedFilter(decoder.Get(), L"Video Decoder");
        if (SUCCEEDED(hr))
            hr = DecodeVideo(video.Get(), decoder.Get(), false);
        if (FAILED(hr))
            return hr;
    }
    return FinishBuilder();
}

// On success the decoder is already in the graph, and the caller only has to connect it. The
// choice rests on the first media type that the pin offers.
HRESULT CDSLibBEUniFileSource::ChooseAsfDecoder(IPin* videoPin, ComPtr<IBaseFilter>& decoder)
{
    CMediaType first;
    HRESULT hr = DSLibGetFirstOutputMediaType(videoPin, &first);
    if (FAILED(hr))
        return hr;
    const GUID& subtype = first.subtype;
    const CLSID* dmo = nullptr;
    LPCWSTR name = L"Mpeg43 DMO Video Decoder";
    // The capital spelling must match as a whole subtype, while "mp43" needs only Data1 to match.
    // The order of the tests does not matter here, as no FOURCC appears in two branches.
    if (IsFourccSubtype(subtype, DSLibFourcc("MP43")) || HasFourcc(subtype, {DSLibFourcc("mp43")})) {
        dmo = &kMpeg43Dmo;
    } else if (HasFourcc(subtype,
                         {DSLibFourcc("MP42"), DSLibFourcc("mp42"), DSLibFourcc("MPG4"), DSLibFourcc("mpg4")})) {
        // Only these capital spellings lead to the WMV decoder; a lower-case "wmv3" matches none
        // of the branches and ends in E_FAIL.
        dmo = &kMpeg4Dmo;
    } else if (IsFourccSubtype(subtype, DSLibFourcc("WMV1")) || IsFourccSubtype(subtype, DSLibFourcc("WMV2")) ||
               IsFourccSubtype(subtype, DSLibFourcc("WMV3")) || IsFourccSubtype(subtype, DSLibFourcc("WMVP"))) {
        dmo = &kWmvDecoderDmo;
        name = L"WMF Video Decoder";
    }
    // A DMO that cannot be created or added ends the choice with its error; the QVM2 decoder below
    // is not tried in its place.
    if (dmo) {
        hr = DSLibCreateDmoFilter(decoder.Put(), *dmo, DMOCATEGORY_VIDEO_DECODER);
        return SUCCEEDED(hr) ? AddCreatedFilter(decoder.Get(), name) : hr;
    }
    // QVM2 is taken only for an exact MP4S subtype that comes with a video format block. As in the
    // AVI family, the answer 0 from the FOURCC test is the one that lets the stream in.
    if (DSLibIsMpeg4DecoderFourcc(subtype.Data1) == 0 && IsFourccSubtype(subtype, DSLibFourcc("MP4S")) &&
        first.pbFormat && (first.formattype == FORMAT_VideoInfo || first.formattype == FORMAT_VideoInfo2)) {
        hr = AddListedFilter(CLSID_Qvm2VideoDecoder, L"QVM2 Video Decoder", decoder);
        // The setup's result is returned, so a decoder that cannot be set up fails the build.
        // ChooseAviDecoder ignores that result.
        return SUCCEEDED(hr) ? DSLibSetupQvm2Decoder(decoder.Get(), true) : hr;
    }
    return E_FAIL;
}

HRESULT CDSLibBEUniFileSource::BuildAsfGraph(LPCWSTR path)
{
    HRESULT hr = CheckBuilderFrame(path);
    if (FAILED(hr))
        return hr;
    ComPtr<IBaseFilter> reader;
    hr = AddListedFilter(CLSID_WMAsfReader, L"WMF Reader", reader);
    if (SUCCEEDED(hr))
        hr = DSLibLoadSourceFile(reader.Get(), path);
    if (FAILED(hr))
        return hr;
    // The reader takes the splitter's place, since its own output pins carry the separate streams.
    m_splitter = reader;
    ComPtr<IPin> video;
    if (SUCCEEDED(DSLibFindOutputPinByType(video.Put(), reader.Get(), 0, MEDIATYPE_Video, nullptr))) {
        ComPtr<IBaseFilter> decoder;
        hr = ChooseAsfDecoder(video.Get(), decoder);
        CMediaType first;
        // Reads the type again because ChooseAsfDecoder keeps its copy to itself. The connection
        // below is then made with exactly the type by which the decoder was chosen.
        if (SUCCEEDED(hr))
            hr = DSLibGetFirstOutputMediaType(video.Get(), &first);
        ComPtr<IPin> input, decoded;
        if (SUCCEEDED(hr))
            hr = DSLibGetInputPin(decoder.Get(), 0, input.Put());
        // There is no second attempt with another decoder, unlike in the AVI builder: a refused
        // connection fails the build.
        if (SUCCEEDED(hr))
            hr = GraphBuilder()->ConnectDirect(video.Get(), input.Get(), &first);
        if (SUCCEEDED(hr))
            hr = DSLibGetOutputPin(decoder.Get(), 0, decoded.Put());
        if (FAILED(hr))
            return hr;
        ReadAspectRatio(decoded.Get());
        hr = ExposePin(decoded.Get(), -1);
        if (FAILED(hr))
            return hr;
    }
    return FinishBuilder();
}

// Chains the CD source to the WAVE parser and publishes the parser's output as the sound. No video
// search and no FinishBuilder call follow; the result of ExposePin is the result of the build.
HRESULT CDSLibBEUniFileSource::BuildCdTrackGraph(LPCWSTR path, long track)
{
    HRESULT hr = CheckBuilderFrame(path);
    if (FAILED(hr))
        return hr;
    ComPtr<IBaseFilter> cdSource;
    hr = DSLibAddFilter(GraphBuilder(), cdSource.Put(), CLSID_PwCdAudioSource, L"PW CD Audio Source");
    if (FAILED(hr))
        return hr;
    // cdSource gives up its own reference when the function ends. The one taken here stays, so the
    // raw pointer put into the list remains valid.
    cdSource.Get()->AddRef();
    m_filterList.Add(cdSource.Get());
    hr = DSLibLoadSourceFile(cdSource.Get(), path);
    // The file is loaded before the track is chosen, and the track before the output pin is
    // fetched. Title and chapter are selected first, and Apply runs only when both calls
    // succeeded; track is passed on unchanged.
    if (SUCCEEDED(hr))
        hr = DSLibCallDvdControls(cdSource.Get(), [track](IDvdPlusControls2* controls) {
            HRESULT result = controls->SelectTitle(0);
            if (SUCCEEDED(result))
                result = controls->SelectChapter(0, track);
            return SUCCEEDED(result) ? controls->Apply() : result;
        });
    ComPtr<IPin> cdOutput, sound;
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(cdSource.Get(), 0, cdOutput.Put());
    ComPtr<IBaseFilter> parser;
    if (SUCCEEDED(hr))
        hr = AddListedFilter(kWaveParser, L"MS Wave parser", parser);
    if (SUCCEEDED(hr))
        hr = ConnectToFirstInput(cdOutput.Get(), parser.Get());
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(parser.Get(), 0, sound.Put());
    if (FAILED(hr))
        return hr;
    // Set only after the whole chain stands, so after an earlier failure m_splitter does not point
    // to an unconnected parser.
    m_splitter = parser;
    return ExposePin(sound.Get(), -1);
}
