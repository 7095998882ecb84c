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

}  // namespace

HRESULT CDSLibUniFileSource::BuildAviGraph(LPCWSTR path)
{
    if (!m_graph || !path)
        return E_POINTER;
    ComPtr<IPin> readerOutput;
    HRESULT hr = AddFileReader(path, readerOutput);
    ComPtr<IBaseFilter> splitter;
    if (SUCCEEDED(hr))
        hr = AddFilter(CLSID_AviSplitter, L"AVI Splitter", splitter);
    if (SUCCEEDED(hr))
        hr = Connect(readerOutput.Get(), splitter.Get());
    if (FAILED(hr))
        return hr;

    ComPtr<IPin> dvPin;
    int dvKind = 0;
    for (int index = 0;; ++index) {
        ComPtr<IPin> pin;
        hr = DSLibGetOutputPin(splitter.Get(), index, pin.Put());
        if (FAILED(hr)) {
            if (index == 0)
                return hr;
            break;
        }
        DVINFO dvInfo;
        int kind = 0;
        if (SUCCEEDED(DSLibGetDvStreamKind(pin.Get(), &kind, &dvInfo)) && (kind == 1 || kind == 2)) {
            dvPin = pin;
            dvKind = kind;
            break;
        }
    }

    ComPtr<IPin> videoPin, audioPin;
    GUID lastVideoSubtype = GUID_NULL;
    if (dvKind == 1) {
        ComPtr<IBaseFilter> dvSplitter;
        hr = AddFilter(CLSID_DVSplitter, L"DV Splitter", dvSplitter);
        if (SUCCEEDED(hr))
            hr = Connect(dvPin.Get(), dvSplitter.Get());
        if (FAILED(hr))
            return hr;
        videoPin = FirstOutputOfType(dvSplitter.Get(), MEDIATYPE_Video);
        audioPin = FirstOutputOfType(dvSplitter.Get(), MEDIATYPE_Audio);
    } else if (dvKind == 2) {
        videoPin = dvPin;
        audioPin = FirstOutputOfType(splitter.Get(), MEDIATYPE_Audio);
    } else {
        videoPin = FirstOutputOfType(splitter.Get(), MEDIATYPE_Video);
        audioPin = FirstOutputOfType(splitter.Get(), MEDIATYPE_Audio);
        if (videoPin) {
            hr = DSLibForEachMediaType(videoPin.Get(), [&](const AM_MEDIA_TYPE& type) {
                lastVideoSubtype = type.subtype;
                return false;
            });
            if (FAILED(hr))
                return hr;
        }
    }
    if (!videoPin)
        return E_FAIL;
    RegisterStreamPin(videoPin.Get());
    DSLibVideoHeader header;
    DSLibGetPinVideoHeader(videoPin.Get(), &header);
    const DWORD compression = header.bitmap.biCompression;

    ComPtr<IBaseFilter> videoDecoder;
    if (dvKind) {
        hr = AddFilter(CLSID_DVVideoCodec, L"DV Decoder", videoDecoder);
        if (SUCCEEDED(hr))
            hr = Connect(videoPin.Get(), videoDecoder.Get());
        if (FAILED(hr))
            return hr;
    } else {
        if (lastVideoSubtype == DSLibFourccSubtype(DSLibFourcc("MJPG")) && compression == DSLibFourcc("MJPG")) {
            AddFilter(kMjpegDecompressor, L"AVI MJPEG Decoder", videoDecoder);
        } else if (DSLibIsMpeg4DecoderFourcc(compression) == 0) {
            if (SUCCEEDED(AddFilter(CLSID_Qvm2VideoDecoder, L"QVM2 Video Decoder", videoDecoder))) {
                DSLibSetupQvm2Decoder(videoDecoder.Get(), true);
            } else {
                if (DSLibIsDivxFourcc(compression) == 0)
                    AddFilter(kDivxDecoder, L"DIVX VideoDecoder", videoDecoder);
                if (!videoDecoder)
                    AddFilter(kXvidDecoder, L"XviD VideoDecoder", videoDecoder);
            }
        } else if (DSLibIsMsMpeg4Fourcc(compression) == 0) {
            ComPtr<IBaseFilter> dmo;
            if (SUCCEEDED(DSLibCreateMpeg4DmoDecoder(dmo.Put(), compression)) &&
                SUCCEEDED(AddCreatedFilter(dmo.Get(), L"Microsoft Mpeg4 decoder")))
                videoDecoder = dmo;
        }
        if (!videoDecoder) {
            hr = AddFilterThroughTable(CLSID_AVIDec, L"AVI VideoDec", videoDecoder);
            if (FAILED(hr))
                return hr;
        }
        CMediaType firstType;
        DSLibGetFirstOutputMediaType(videoPin.Get(), &firstType);
        m_graph->Log().DumpMediaType(&firstType);
        hr = ConnectDirect(videoPin.Get(), videoDecoder.Get(), &firstType);
        if (FAILED(hr)) {
            hr = RemoveListed(videoDecoder.Get());
            if (FAILED(hr))
                return hr;
            hr = AddFilterThroughTable(CLSID_AVIDec, L"AVI VideoDec", videoDecoder);
            if (SUCCEEDED(hr))
                hr = ConnectDirect(videoPin.Get(), videoDecoder.Get(), &firstType);
            if (FAILED(hr))
                return hr;
        }
    }
    ComPtr<IPin> decodedVideo;
    if (FAILED(DSLibGetOutputPin(videoDecoder.Get(), 0, decodedVideo.Put())))
        return E_FAIL;

    bool audioLeftOut = false;
    ComPtr<IPin> decodedAudio;
    if (audioPin) {
        RegisterStreamPin(audioPin.Get());
        bool needsDecoder = true;
        bool pcmWithoutFormat = false;
        hr = DSLibForEachMediaType(audioPin.Get(), [&](const AM_MEDIA_TYPE& type) {
            if (type.majortype != MEDIATYPE_Audio || type.subtype != MEDIASUBTYPE_PCM ||
                type.formattype != FORMAT_WaveFormatEx)
                return false;
            needsDecoder = false;
            pcmWithoutFormat = !type.pbFormat;
            return true;
        });
        if (FAILED(hr))
            return hr;
        if (pcmWithoutFormat)
            return static_cast<HRESULT>(-1);
        ComPtr<IBaseFilter> audioDecoder;
        if (needsDecoder) {
            hr = DSLibSelectAudioDecoder(m_graph->GraphBuilder(), audioPin.Get(), audioDecoder.Put());
            if (FAILED(hr)) {
                audioDecoder.Reset();
                if (FAILED(AddFilter(CLSID_ACMWrapper, L"AVI AudioDec", audioDecoder)))
                    audioLeftOut = true;
            } else if (hr == S_OK) {
                if (FAILED(AddCreatedFilter(audioDecoder.Get(), L"Audio Decoder"))) {
                    audioDecoder.Reset();
                    audioLeftOut = true;
                }
            } else {
                needsDecoder = false;
            }
        }
        if (audioDecoder) {
            hr = Connect(audioPin.Get(), audioDecoder.Get());
            if (SUCCEEDED(hr))
                hr = DSLibGetOutputPin(audioDecoder.Get(), 0, decodedAudio.Put());
            if (FAILED(hr)) {
                RemoveListed(audioDecoder.Get());
                decodedAudio.Reset();
                audioLeftOut = true;
            }
        } else if (!needsDecoder) {
            decodedAudio = audioPin;
        }
    }
    RegisterDecodedPin(decodedVideo.Get());
    if (decodedAudio)
        RegisterDecodedPin(decodedAudio.Get());
    return audioLeftOut ? VFW_S_PARTIAL_RENDER : S_OK;
}
