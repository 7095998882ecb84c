/*
 * Picks and creates a decoder filter for a splitter's output pin. Both public selectors run the
 * same search, which walks the pin's offered types in order and takes the first one that yields a
 * filter. Video types are tried as MPEG-4 first and then against a table of subtypes; audio types
 * go to their own table and then to a trial connection with the ACM wrapper. Only when no offered
 * type yields a decoder is the graph asked to connect the pin to a test renderer. The chosen
 * filter is handed out in no graph, so adding and connecting it is up to the caller.
 */
#include "DSLibDecoderSelection.h"

#include "DSLibFiltersManager.h"
#include "DSLibFourccCode.h"
#include "DSLibGraphHelpers.h"
#include "DShowMediaType.h"
#include "IQvm2CodecConfig.h"
#include "OutsideFilterClsids.h"

#include <dvdmedia.h>
#include <mmreg.h>

#include <cstring>
#include <vector>

namespace {

enum class StreamKind { Audio, Video };

// {301056D0-6DFF-11D2-9EEB-006008039E37}
constexpr CLSID kMjpegDecompressor = {0x301056D0, 0x6DFF, 0x11D2, {0x9E, 0xEB, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
// Outside decoders created by class id through COM.
constexpr CLSID kWmaDecoder = {0x2EEB4ADF, 0x4578, 0x4D10, {0xBC, 0xA7, 0xBB, 0x95, 0x5F, 0x56, 0x32, 0x0A}};
constexpr CLSID kRealAudioDecoder = {0x941A4793, 0xA705, 0x4312, {0x8D, 0xFC, 0xC1, 0x1C, 0xA0, 0x5F, 0x39, 0x7E}};
constexpr CLSID kRealVideoDecoder = {0x238D0F23, 0x5DC9, 0x45A6, {0x9B, 0xE2, 0x66, 0x61, 0x60, 0xC3, 0x24, 0xDD}};

// Compares the whole GUID, so a subtype that merely shares the first field does not match.
// FirstFieldIs is the looser test, for subtypes whose remaining fields may differ.
bool IsBaseSubtype(REFGUID subtype, DWORD first)
{
    return subtype == DSLibFourccSubtype(first);
}

bool FirstFieldIs(REFGUID subtype, std::initializer_list<DWORD> values)
{
    for (DWORD value : values)
        if (subtype.Data1 == value)
            return true;
    return false;
}

// The audio decoder that the table names for a type; null for the ACM wrapper test.
const CLSID* AudioRule(const AM_MEDIA_TYPE& type, bool& isAc3)
{
    // The first matching rule wins, so the order counts wherever a strict and a loose test
    // overlap. isAc3 is cleared here so that it is valid on every return.
    const GUID& subtype = type.subtype;
    isAc3 = false;
    if (subtype == MEDIASUBTYPE_DOLBY_AC3 || IsBaseSubtype(subtype, 0x0092) || IsBaseSubtype(subtype, 0x0240) ||
        IsBaseSubtype(subtype, 0x0241) || subtype.Data1 == 0x2000) {
        isAc3 = true;
        return &CLSID_Ac3Decoder;
    }
    // MPEG1Packet and MPEG1Payload appear in VideoRule too, with another decoder. The subtype
    // alone does not tell the two apart; the stream kind that SelectDecoder was called with does.
    if (subtype == MEDIASUBTYPE_MPEG1Packet || subtype == MEDIASUBTYPE_MPEG1Payload || IsBaseSubtype(subtype, 0x0050) ||
        subtype == MEDIASUBTYPE_MPEG2_AUDIO)
        return &CLSID_Qvm2MpegAudioCodec;
    if (subtype == MEDIASUBTYPE_DVD_LPCM_AUDIO)
        return &CLSID_PwLpcmDecoder;
    if (IsBaseSubtype(subtype, 0x003A))
        return &CLSID_PwAmrDecoder;
    if (IsBaseSubtype(subtype, 0x0055))
        return &CLSID_Qvm2MpegAudioCodec;
    if (subtype.Data1 == 0x0045)
        return &CLSID_PwG726Codec;
    if (subtype.Data1 == 0x0161)
        return &kWmaDecoder;
    if (FirstFieldIs(subtype, {DSLibFourcc("14_4"), DSLibFourcc("28_8"), DSLibFourcc("DNET"), DSLibFourcc("SIPR"),
                               DSLibFourcc("COOK"), DSLibFourcc("ATRC"), DSLibFourcc("RAAC"), DSLibFourcc("RACP"),
                               DSLibFourcc("RALF"), DSLibFourcc("WHRL")}))
        return &kRealAudioDecoder;
    // 0x3A was tested above as a complete GUID; this test also takes it when the other fields
    // differ.
    if (FirstFieldIs(subtype, {0x0000003A, 0x414D524E, 0x414D5257}))
        return &CLSID_PwAmrDecoder;
    if (subtype.Data1 == 0x0AAC)
        return &CLSID_PwAacDecoder;
    if (subtype.Data1 == 0xFFAA)
        return &CLSID_PwDtsDecoder;
    return nullptr;
}

// The video decoder that rules 2 to 6 name for a type; null when the type is skipped.
const CLSID* VideoRule(const AM_MEDIA_TYPE& type)
{
    const GUID& subtype = type.subtype;
    if (subtype == MEDIASUBTYPE_MPEG1Video || subtype == MEDIASUBTYPE_MPEG1Packet ||
        subtype == MEDIASUBTYPE_MPEG1VideoCD || subtype == MEDIASUBTYPE_MPEG1Payload ||
        subtype == MEDIASUBTYPE_MPEG2_VIDEO)
        return &CLSID_PwMpegVideoDecoder;
    // The second test looks redundant but is not: the first compares only the first field, while
    // IsBaseSubtype demands the rest of the GUID as well.
    if (type.majortype == MEDIATYPE_Video && subtype.Data1 == DSLibFourcc("MJPG") &&
        IsBaseSubtype(subtype, subtype.Data1)) {
        const BITMAPINFOHEADER* bitmap = nullptr;
        if (const auto* info = FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_VideoInfo))
            bitmap = &info->bmiHeader;
        else if (const auto* info2 = FormatBlockAs<VIDEOINFOHEADER2>(type, FORMAT_VideoInfo2))
            bitmap = &info2->bmiHeader;
        // The format block has to confirm the subtype. If it names another compression, or is
        // neither of the two video formats, the type is skipped and the pin's next type gets its
        // turn.
        return bitmap && bitmap->biCompression == DSLibFourcc("MJPG") ? &kMjpegDecompressor : nullptr;
    }
    if (type.majortype == MEDIATYPE_Video &&
        FirstFieldIs(subtype, {DSLibFourcc("RV20"), DSLibFourcc("RV30"), DSLibFourcc("RV40")}))
        return &kRealVideoDecoder;
    // The comparison is exact, so each spelling needs its own entry: H264 and h264 are different
    // values.
    if (FirstFieldIs(subtype, {DSLibFourcc("H264"), DSLibFourcc("h264"), DSLibFourcc("AVCC"), DSLibFourcc("AVC1"),
                               DSLibFourcc("avc1"), DSLibFourcc("X264"), DSLibFourcc("x264"), DSLibFourcc("VSSH")}))
        return &CLSID_Qvm2H264Decoder;
    if (FirstFieldIs(subtype, {DSLibFourcc("H263"), DSLibFourcc("h263")}))
        return &CLSID_H263FlvDecoder;
    return nullptr;
}

// Collects the types before any trial connection is made, in the order the pin offers them. If the
// pin cannot enumerate, the list is empty and SelectDecoder goes straight to the test renderer.
std::vector<CMediaType> OfferedTypes(IPin* pin)
{
    std::vector<CMediaType> types;
    ComPtr<IEnumMediaTypes> list;
    if (FAILED(pin->EnumMediaTypes(list.Put())))
        return types;
    AM_MEDIA_TYPE* type = nullptr;
    while (list->Next(1, &type, nullptr) == S_OK) {
        if (!type)
            continue;
        // Swallowing the exception lets DeleteMediaType below run in either case; the type that
        // found no memory is simply missing from the list.
        try {
            types.emplace_back(*type);
        } catch (const std::bad_alloc&) {
        }
        DeleteMediaType(type);
    }
    return types;
}

// Whether the ACM wrapper takes the pin with this type: a trial connection,
// taken out again at once.
bool AcmWrapperAccepts(DSLibFiltersManagerUser& user, IGraphBuilder* graph, IPin* pin, const AM_MEDIA_TYPE& type)
{
    ComPtr<IBaseFilter> wrapper;
    if (FAILED(CDSLibFiltersManager::CreateFilter(user, CLSID_ACMWrapper, wrapper.Put())))
        return false;
    if (FAILED(graph->AddFilter(wrapper.Get(), L"ACM Wrapper")))
        return false;
    ComPtr<IPin> input;
    const bool connected = SUCCEEDED(DSLibGetInputPin(wrapper.Get(), 0, input.Put())) &&
                           SUCCEEDED(graph->ConnectDirect(pin, input.Get(), &type));
    // Runs whether or not the connection succeeded. It also frees the caller's pin, which must be
    // unconnected again for the next trial or for the real decoder.
    graph->RemoveFilter(wrapper.Get());
    return connected;
}

HRESULT CreateDecoder(DSLibFiltersManagerUser& user, REFCLSID clsid, ComPtr<IBaseFilter>& decoder)
{
    return CDSLibFiltersManager::CreateFilter(user, clsid, decoder.Put());
}

HRESULT ChooseAudioDecoder(DSLibFiltersManagerUser& user, IGraphBuilder* graph, IPin* pin, const AM_MEDIA_TYPE& type,
                           ComPtr<IBaseFilter>& decoder)
{
    bool isAc3 = false;
    // A matching rule is final for this type: if its decoder cannot be created, the failure is
    // returned without trying the ACM wrapper, and SelectDecoder moves on to the next type.
    if (const CLSID* clsid = AudioRule(type, isAc3)) {
        HRESULT hr = CreateDecoder(user, *clsid, decoder);
        if (SUCCEEDED(hr) && isAc3)
            DSLibConfigureAc3Decoder(decoder.Get());
        return hr;
    }
    if (!AcmWrapperAccepts(user, graph, pin, type))
        return E_FAIL;
    // The wrapper used for the trial is gone, so the caller gets a fresh one that was never
    // connected.
    return CreateDecoder(user, CLSID_ACMWrapper, decoder);
}

HRESULT ChooseVideoDecoder(DSLibFiltersManagerUser& user, const AM_MEDIA_TYPE& type, ComPtr<IBaseFilter>& decoder)
{
    // S_OK is required exactly; other success codes count as no MPEG-4 type.
    if (DSLibGetMpeg4DecoderFourcc(&type, nullptr) == S_OK) {
        if (SUCCEEDED(CreateDecoder(user, CLSID_Qvm2VideoDecoder, decoder)) &&
            SUCCEEDED(DSLibSetupQvm2Decoder(decoder.Get(), false)))
            return S_OK;
        // Drops a decoder that was created but could not be set up, so that it is not handed out
        // if VideoRule finds nothing.
        decoder.Reset();
    }
    const CLSID* clsid = VideoRule(type);
    return clsid ? CreateDecoder(user, *clsid, decoder) : E_FAIL;
}

// Describes a type by its three GUIDs alone. The format block stays null with size 0, so these
// values may be copied freely and need no FreeMediaType.
AM_MEDIA_TYPE AcceptedType(REFGUID major, REFGUID subtype, REFGUID format)
{
    AM_MEDIA_TYPE type = {};
    type.majortype = major;
    type.subtype = subtype;
    type.formattype = format;
    type.bFixedSizeSamples = TRUE;
    type.lSampleSize = 1;
    return type;
}

// Lets the graph connect the pin to a test renderer that takes decoded
// types, and hands out the filter that it connected to the pin.
HRESULT ProbeWithTestRenderer(IGraphBuilder* graph, IPin* pin, StreamKind kind, IBaseFilter** decoder)
{
    if (kind == StreamKind::Audio) {
        const AM_MEDIA_TYPE pcm = AcceptedType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx);
        return DSLibProbeDecoder(graph, pin, &pcm, 1, decoder);
    }
    std::vector<AM_MEDIA_TYPE> pictures;
    // Two formats times four subtypes make eight accepted types, with the four FORMAT_VideoInfo
    // ones first.
    for (const GUID* format : {&FORMAT_VideoInfo, &FORMAT_VideoInfo2})
        for (const GUID* subtype : {&MEDIASUBTYPE_YUY2, &MEDIASUBTYPE_RGB24, &MEDIASUBTYPE_RGB32, &MEDIASUBTYPE_YV12})
            pictures.push_back(AcceptedType(MEDIATYPE_Video, *subtype, *format));
    return DSLibProbeDecoder(graph, pin, pictures.data(), static_cast<int>(pictures.size()), decoder);
}

HRESULT SelectDecoder(IGraphBuilder* graph, IPin* pin, IBaseFilter** decoder, StreamKind kind)
{
    if (!graph || !pin || !decoder)
        return E_POINTER;
    *decoder = nullptr;
    PIN_DIRECTION direction;
    HRESULT hr = pin->QueryDirection(&direction);
    if (FAILED(hr))
        return hr;
    if (direction != PINDIR_OUTPUT)
        return E_INVALIDARG;

    DSLibFiltersManagerUser user;
    // A failed attempt only moves on to the next type. If the first type's decoder cannot be
    // created but the second type's can, the second is returned with S_OK.
    for (const CMediaType& type : OfferedTypes(pin)) {
        ComPtr<IBaseFilter> chosen;
        if (kind == StreamKind::Audio) {
            // Audio types are filtered by major type here, as AudioRule looks at the subtype only;
            // video leaves such checks to its rules.
            if (type.majortype != MEDIATYPE_Audio || FAILED(ChooseAudioDecoder(user, graph, pin, type, chosen)))
                continue;
        } else if (FAILED(ChooseVideoDecoder(user, type, chosen))) {
            continue;
        }
        *decoder = chosen.Detach();
        return S_OK;
    }
    // The probe's result goes out unchanged, including S_FALSE with a null decoder for a pin that
    // needs none.
    return ProbeWithTestRenderer(graph, pin, kind, decoder);
}

}  // namespace

HRESULT DSLibSelectAudioDecoder(IGraphBuilder* graph, IPin* pin, IBaseFilter** decoder)
{
    return SelectDecoder(graph, pin, decoder, StreamKind::Audio);
}

HRESULT DSLibSelectVideoDecoder(IGraphBuilder* graph, IPin* pin, IBaseFilter** decoder)
{
    return SelectDecoder(graph, pin, decoder, StreamKind::Video);
}

HRESULT DSLibSetupQvm2Decoder(IBaseFilter* decoder, bool clearSecondField)
{
    if (!decoder)
        return E_POINTER;
    ComPtr<IQvm2CodecConfig> config;
    HRESULT hr = decoder->QueryInterface(IID_IQvm2CodecConfig, config.PutVoid());
    if (FAILED(hr))
        return hr;
    DWORD block[kQvm2DecoderOptionBlockSize / sizeof(DWORD)] = {};
    block[0] = 5;
    // The same block serves both calls, so the 5 in its first field is sent with option 3 and
    // again with option 5. Option 5 is set only after option 3 was accepted.
    hr = config->SetOption(3, block, 0);
    if (FAILED(hr))
        return hr;
    if (clearSecondField)
        block[1] = 0;
    block[7] = 0;
    return config->SetOption(5, block, 0);
}
