// The AVI family of the universal source: the AVI splitter (with the DV
// splitter for interleaved DV), the video decoder by FOURCC and the
// deinterlacer behind an interlaced picture.
#include "BEBaseSource.h"

#include "DShowMediaType.h"
#include "DSLibDecoderSelection.h"
#include "DSLibEnumerate.h"
#include "DSLibFourccCode.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibStreamInfo.h"
#include "OutsideFilterClsids.h"

#include <dvdmedia.h>

namespace {

// "DivX decoder filter": the FOURCC subtype of "divx".
constexpr CLSID kDivxDecoder = {0x78766964, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The DivX decoder shows no overlay, logo or deinterlacing of its own: the
// values that exist are set, none is created.
void PrepareDivxDecoder()
{
    HKEY key = nullptr;
    // Opens the key but does not create it: without the key there is nothing to set, and the
    // decoder is used with its own defaults.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\DivXNetworks\\DivX4Windows", 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      &key) != ERROR_SUCCESS)
        return;
    const struct
    {
        const char* name;
        DWORD value;
    } settings[] = {{"Extended Overlay Mode", 0}, {"Disable Logo", 1}, {"Deinterlacing", 0}};
    for (const auto& setting : settings)
        if (RegQueryValueExA(key, setting.name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            RegSetValueExA(key, setting.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&setting.value),
                           sizeof(setting.value));
    RegCloseKey(key);
}

bool IsH264Fourcc(DWORD fourcc)
{
    // The comparison is exact, so each accepted spelling has to be listed: "avc1" and "AVC1"
    // match, a mixed "Avc1" does not.
    for (DWORD candidate : {DSLibFourcc("H264"), DSLibFourcc("h264"), DSLibFourcc("AVCC"), DSLibFourcc("AVC1"),
                            DSLibFourcc("avc1"), DSLibFourcc("X264"), DSLibFourcc("x264"), DSLibFourcc("VSSH")})
        if (fourcc == candidate)
            return true;
    return false;
}

// The interlaced RGB32 picture type that the pin offers, if any.
bool FindInterlacedRgb32(IPin* pin, CMediaType& found)
{
    bool hit = false;
    DSLibForEachMediaType(pin, [&](const AM_MEDIA_TYPE& type) {
        // The size and the pointer of the format block are checked before the cast below, which
        // reads dwInterlaceFlags from it.
        if (type.majortype != MEDIATYPE_Video || type.subtype != MEDIASUBTYPE_RGB32 ||
            type.formattype != FORMAT_VideoInfo2 || !type.pbFormat || type.cbFormat < sizeof(VIDEOINFOHEADER2))
            return false;
        if (!(reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat)->dwInterlaceFlags & AMINTERLACE_IsInterlaced))
            return false;
        // A type counts as found only when its copy succeeds, so a true result guarantees that
        // found holds a usable type.
        hit = SUCCEEDED(found.Set(type));
        return hit;
    });
    return hit;
}

}  // namespace

// output is both input and result. S_FALSE leaves it as it was because no deinterlacer is needed,
// S_OK replaces it with the deinterlacer's output, and an error also leaves it unchanged. Callers
// can go on with output after either success code.
HRESULT CDSLibBEUniFileSource::InsertDeinterlacer(ComPtr<IPin>& output)
{
    PIN_DIRECTION direction = PINDIR_INPUT;
    if (!output || FAILED(output->QueryDirection(&direction)) || direction != PINDIR_OUTPUT)
        return S_FALSE;
    CMediaType interlaced;
    if (!FindInterlacedRgb32(output.Get(), interlaced))
        return S_FALSE;
    ComPtr<IBaseFilter> deinterlacer;
    HRESULT hr = AddListedFilter(CLSID_PwDeinterlacer, nullptr, deinterlacer);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> input, deinterlaced;
    hr = DSLibGetInputPin(deinterlacer.Get(), 0, input.Put());
    // Connects with the very type that was found. Left to negotiate, the two pins could settle on
    // another type, perhaps one that is not interlaced.
    if (SUCCEEDED(hr))
        hr = GraphBuilder()->ConnectDirect(output.Get(), input.Get(), &interlaced);
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(deinterlacer.Get(), 0, deinterlaced.Put());
    if (FAILED(hr)) {
        // Takes the half-connected deinterlacer out again, so that a failure does not leave it
        // behind.
        RemoveListedFilter(deinterlacer.Get());
        return hr;
    }
    output = deinterlaced;
    return S_OK;
}

// Tries the specific decoders first and the general AVI decompressor last. The results of the
// specific attempts are not returned: an empty decoder is the sign that the next choice should
// run.
HRESULT CDSLibBEUniFileSource::ChooseAviDecoder(IPin* videoPin, int dvKind, ComPtr<IBaseFilter>& decoder)
{
    if (dvKind == 1 || dvKind == 2)
        return AddListedFilter(CLSID_DVVideoCodec, L"DV Decoder", decoder);
    DSLibVideoHeader header = {};
    DSLibGetPinVideoHeader(videoPin, &header);
    const DWORD fourcc = header.bitmap.biCompression;
    CMediaType first;
    DSLibGetFirstOutputMediaType(videoPin, &first);

    // Both the pin's first media type and the header's FOURCC must say MJPG; one alone is not
    // enough.
    if (first.subtype == MEDIASUBTYPE_MJPG && fourcc == DSLibFourcc("MJPG"))
        AddListedFilter(CLSID_MjpegDec, L"AVI MJPEG Decoder", decoder);
    else if (IsH264Fourcc(fourcc))
        AddListedFilter(CLSID_Qvm2H264Decoder, L"AVI H264 Decoder", decoder);
    // Also reached when the MJPEG or H264 filter could not be added. An answer of 0 from the
    // FOURCC tests is what leads into these branches, so they must not be rewritten as plain
    // boolean checks.
    if (!decoder && DSLibIsMpeg4DecoderFourcc(fourcc) == 0) {
        if (SUCCEEDED(AddListedFilter(CLSID_Qvm2VideoDecoder, L"QVM2 Video Decoder", decoder))) {
            DSLibSetupQvm2Decoder(decoder.Get(), true);
        } else if (DSLibIsDivxFourcc(fourcc) == 0) {
            // The settings are written before the filter is added, so they are in place when it is
            // created.
            PrepareDivxDecoder();
            AddListedFilter(kDivxDecoder, L"DIVX VideoDecoder", decoder);
        }
    }
    // Only this last attempt passes on its error; if it fails too, there is no decoder for the
    // picture.
    if (!decoder)
        return AddListedFilter(CLSID_AVIDec, L"AVI VideoDec", decoder);
    return S_OK;
}

// Builds reader, splitter, decoder and deinterlacer in that order and publishes the picture. Sound
// is left to BuildAudioStage, which finds it through m_splitter.
HRESULT CDSLibBEUniFileSource::BuildAviGraph(LPCWSTR path)
{
    HRESULT hr = CheckBuilderFrame(path);
    if (SUCCEEDED(hr))
        hr = AddReaderAndSplitter(path, CLSID_AviSplitter, L"AVI Splitter");
    if (FAILED(hr))
        return hr;

    int dvKind = 0;
    for (int index = 0;; ++index) {
        ComPtr<IPin> pin;
        hr = DSLibGetOutputPin(m_splitter.Get(), index, pin.Put());
        if (FAILED(hr)) {
            // A splitter without a single output pin is an error; a failure at a later index just
            // marks the end of the pins.
            if (index == 0)
                return hr;
            break;
        }
        DVINFO dvInfo;
        int kind = 0;
        if (FAILED(DSLibGetDvStreamKind(pin.Get(), &kind, &dvInfo)) || kind == 0)
            continue;
        // Any kind other than 1 or 2 fails the whole build and is not passed over like kind 0.
        if (kind < 0 || kind > 2)
            return E_FAIL;
        dvKind = kind;
        // Kind 1 needs the DV splitter behind this pin. Kind 2 keeps the AVI splitter, and its
        // video pin goes to the DV decoder directly.
        if (kind == 1) {
            ComPtr<IBaseFilter> dvSplitter;
            hr = AddListedFilter(CLSID_DVSplitter, L"DV Splitter", dvSplitter);
            if (SUCCEEDED(hr))
                hr = ConnectToFirstInput(pin.Get(), dvSplitter.Get());
            if (FAILED(hr))
                return hr;
            // From here on the DV splitter stands in for the AVI splitter, so the video search
            // below and the later audio stage look at its pins.
            m_splitter = dvSplitter;
        }
        // The first DV stream decides; later pins are not examined.
        break;
    }

    ComPtr<IPin> video;
    if (SUCCEEDED(DSLibFindOutputPinByType(video.Put(), m_splitter.Get(), 0, MEDIATYPE_Video, nullptr))) {
        CMediaType offered;
        // A DV stream skips this shortcut, so it always goes through the DV decoder.
        if (dvKind == 0 && DSLibGetFirstOutputMediaType(video.Get(), &offered) == S_OK &&
            DSLibIsUncompressedSubtype(offered.subtype)) {
            // A picture that needs no decoder is published as it comes.
            ReadAspectRatio(video.Get());
            hr = ExposePin(video.Get(), -1);
            return FAILED(hr) ? hr : FinishBuilder();
        }
        ComPtr<IBaseFilter> decoder;
        hr = ChooseAviDecoder(video.Get(), dvKind, decoder);
        if (FAILED(hr))
            return hr;
        CMediaType first;
        hr = DSLibGetFirstOutputMediaType(video.Get(), &first);
        ComPtr<IPin> input;
        if (SUCCEEDED(hr))
            hr = DSLibGetInputPin(decoder.Get(), 0, input.Put());
        if (SUCCEEDED(hr))
            hr = GraphBuilder()->ConnectDirect(video.Get(), input.Get(), &first);
        // Reached when reading the type, finding the input pin or connecting failed. The chosen
        // decoder is removed before its variable is filled again, because afterwards nothing here
        // could name it for removal.
        if (FAILED(hr)) {
            // The AVI decompressor gets one more try.
            RemoveListedFilter(decoder.Get());
            hr = AddListedFilter(CLSID_AVIDec, L"AVI VideoDec", decoder);
            if (SUCCEEDED(hr))
                hr = DSLibGetInputPin(decoder.Get(), 0, input.Put());
            if (SUCCEEDED(hr))
                hr = GraphBuilder()->ConnectDirect(video.Get(), input.Get(), &first);
            if (FAILED(hr))
                return hr;
        }
        ComPtr<IPin> output;
        hr = DSLibGetOutputPin(decoder.Get(), 0, output.Put());
        if (FAILED(hr))
            return hr;
        // The ratio is read from the decoder's own pin, before InsertDeinterlacer can replace
        // output with another filter's pin.
        ReadAspectRatio(output.Get());
        hr = InsertDeinterlacer(output);
        // InsertDeinterlacer's S_FALSE passes this test, so a progressive picture is published
        // straight from the decoder.
        if (SUCCEEDED(hr))
            hr = ExposePin(output.Get(), -1);
        if (FAILED(hr))
            return hr;
    }
    // A file without a video stream also ends here as a success, with no picture published.
    return FinishBuilder();
}
