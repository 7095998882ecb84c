// The audio stage of the universal source: the first audio stream of the
// splitter, decoded as its container family needs. A stream that cannot be
// decoded fails the stage: no sound is dropped unnoticed. A stream that is
// PCM already is published as it is, the splitter staying where it is.
#include "BEBaseSource.h"

#include "DShowMediaType.h"
#include "DSLibEnumerate.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"

#include <dmodshow.h>
#include <dmoreg.h>
#include <mmreg.h>

#include <cwchar>
#include <iterator>

namespace {

// The Windows Media audio decoder DMO.
constexpr CLSID kWmaDecoderDmo = {0x2EEB4ADF, 0x4578, 0x4D10, {0xBC, 0xA7, 0xBB, 0x95, 0x5F, 0x56, 0x32, 0x0A}};

// Only a plain S_OK counts as a read format; any other answer gives tag 0. The callers test for
// WAVE_FORMAT_PCM first, so a pin whose format cannot be read goes on to a decoder and is not
// published as PCM.
WORD FormatTagOf(IPin* pin)
{
    WAVEFORMATEX format = {};
    return DSLibGetPinWaveFormat(pin, &format) == S_OK ? format.wFormatTag : 0;
}

}  // namespace

// Runs after a container builder has set m_splitter. A missing splitter, sound that is already
// published or a file without an audio stream each count as success with nothing to do; once an
// audio pin is found, the family's builder decides the result.
HRESULT CDSLibBEUniFileSource::BuildAudioStage()
{
    CAutoLock lock(m_lock);
    // The range check comes before the early successes, so a container value out of range is an
    // error even for a source without a splitter. Values inside the range that the switch does not
    // name, such as None and Flv, take its default branch.
    if (m_containerType < BESourceContainer::None || m_containerType > BESourceContainer::Flv)
        return E_INVALIDARG;
    // An audio-CD track publishes its sound when it opens.
    if (!m_splitter || GetPinCount(DSLIB_PIN_AUDIO) > 0)
        return S_OK;
    ComPtr<IPin> audio;
    if (FAILED(DSLibFindOutputPinByType(audio.Put(), m_splitter.Get(), 0, MEDIATYPE_Audio, nullptr)))
        return S_OK;
    // Pairs with ListInsertedFilters below. The family builders run between the two calls, so no
    // return may be put in between.
    MarkGraphBeforeBuild();
    HRESULT hr = E_INVALIDARG;
    switch (m_containerType) {
    case BESourceContainer::Avi:
        hr = BuildAviAudio(audio.Get());
        break;
    case BESourceContainer::Mpeg1:
    case BESourceContainer::Mpeg2:
        hr = BuildMpegAudio(audio.Get(), true);
        break;
    case BESourceContainer::Mp4:
        hr = BuildMp4Audio(audio.Get());
        break;
    case BESourceContainer::Asf:
        hr = BuildAsfAudio(audio.Get());
        break;
    case BESourceContainer::Generic:
        hr = BuildGenericAudio(audio.Get());
        break;
    // The same route as MPEG, but without the AC-3 setup of the decoder.
    default:
        hr = BuildMpegAudio(audio.Get(), false);
        break;
    }
    // Runs whether or not the builder succeeded; hr keeps the builder's answer for the caller.
    ListInsertedFilters();
    return hr;
}

// Takes a decoder that has been created but not yet added. It has to join the graph before it is
// connected, as DirectShow connects only filters of the same graph. Every step depends on the one
// before, and the first failure is returned without publishing a pin.
HRESULT CDSLibBEUniFileSource::DecodeAudio(IPin* audioPin, IBaseFilter* decoder, LPCWSTR name)
{
    HRESULT hr = AddCreatedFilter(decoder, name);
    if (SUCCEEDED(hr))
        hr = ConnectToFirstInput(audioPin, decoder);
    ComPtr<IPin> decoded;
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(decoder, 0, decoded.Put());
    if (FAILED(hr))
        return hr;
    return ExposePin(decoded.Get(), -1);
}

HRESULT CDSLibBEUniFileSource::BuildAviAudio(IPin* audioPin)
{
    bool pcm = false;
    bool pcmWithoutFormat = false;
    // Searches the offered types for PCM rather than trusting the first, since a pin may offer
    // several.
    HRESULT hr = DSLibForEachMediaType(audioPin, [&](const AM_MEDIA_TYPE& type) {
        if (type.majortype != MEDIATYPE_Audio || type.subtype != MEDIASUBTYPE_PCM ||
            type.formattype != FORMAT_WaveFormatEx)
            return false;
        pcm = true;
        pcmWithoutFormat = !type.pbFormat;
        return true;
    });
    if (FAILED(hr))
        return hr;
    // A type that claims FORMAT_WaveFormatEx but carries no format block fails the stage instead
    // of being published.
    if (pcmWithoutFormat)
        return VFW_E_INVALIDMEDIATYPE;
    if (pcm)
        return ExposePin(audioPin, -1);
    ComPtr<IBaseFilter> decoder;
    hr = BuildAudioBranch(decoder.Put(), audioPin);
    // S_FALSE means that the pin is published undecoded. It passes SUCCEEDED, so it must be tested
    // before the general check, or DecodeAudio would be given a decoder that was never built.
    if (hr == S_FALSE)
        return ExposePin(audioPin, -1);
    LPCWSTR name = L"Audio Decoder";
    // Only a failure to build a decoder leads to the ACM wrapper. If a decoder was built but does
    // not connect, DecodeAudio's error is final.
    if (FAILED(hr)) {
        hr = DSLibCreateFilter(decoder.Put(), CLSID_ACMWrapper);
        name = L"AVI AudioDec";
    }
    return SUCCEEDED(hr) ? DecodeAudio(audioPin, decoder.Get(), name) : hr;
}

HRESULT CDSLibBEUniFileSource::BuildMpegAudio(IPin* audioPin, bool configureAc3)
{
    ComPtr<IPin> video;
    // Any failure to find a video pin counts as audio only. Such a file goes straight to the ACM
    // wrapper; one with a picture has its decoder chosen by BuildAudioBranch.
    const bool audioOnly = FAILED(DSLibFindOutputPinByType(video.Put(), m_splitter.Get(), 0, MEDIATYPE_Video, nullptr));
    ComPtr<IBaseFilter> decoder;
    HRESULT hr = S_OK;
    LPCWSTR name = L"MP3 AudioDec";
    if (audioOnly) {
        hr = DSLibCreateFilter(decoder.Put(), CLSID_ACMWrapper);
    } else {
        hr = BuildAudioBranch(decoder.Put(), audioPin);
        if (hr == S_FALSE)
            return ExposePin(audioPin, -1);
        name = L"Mpeg decoder";
    }
    if (FAILED(hr))
        return hr;
    // The setup has to come before DecodeAudio, which connects the decoder and publishes its
    // output.
    if (configureAc3)
        ConfigureAc3Decoder(decoder.Get());
    return DecodeAudio(audioPin, decoder.Get(), name);
}

HRESULT CDSLibBEUniFileSource::BuildMp4Audio(IPin* audioPin)
{
    if (FormatTagOf(audioPin) == WAVE_FORMAT_PCM)
        return ExposePin(audioPin, -1);
    ComPtr<IBaseFilter> decoder;
    const HRESULT hr = BuildAudioBranch(decoder.Put(), audioPin);
    if (hr == S_FALSE)
        return ExposePin(audioPin, -1);
    return SUCCEEDED(hr) ? DecodeAudio(audioPin, decoder.Get(), L"Audio Decoder") : hr;
}

HRESULT CDSLibBEUniFileSource::BuildAsfAudio(IPin* audioPin)
{
    const WORD tag = FormatTagOf(audioPin);
    if (tag == WAVE_FORMAT_PCM)
        return ExposePin(audioPin, -1);
    ComPtr<IBaseFilter> decoder;
    // Tags 0x161, 0x162 and 0x163 go to the DMO, while 0x160 or 0x164 would take the general route
    // below. If the DMO cannot be created, its error is returned and the general route is not
    // tried.
    if (tag >= 0x161 && tag <= 0x163) {
        const HRESULT hr = DSLibCreateDmoFilter(decoder.Put(), kWmaDecoderDmo, DMOCATEGORY_AUDIO_DECODER);
        return SUCCEEDED(hr) ? DecodeAudio(audioPin, decoder.Get(), L"WMF Audio Decoder") : hr;
    }
    const HRESULT hr = BuildAudioBranch(decoder.Put(), audioPin);
    if (hr == S_FALSE)
        return ExposePin(audioPin, -1);
    return SUCCEEDED(hr) ? DecodeAudio(audioPin, decoder.Get(), L"Audio Decoder") : hr;
}

HRESULT CDSLibBEUniFileSource::BuildGenericAudio(IPin* audioPin)
{
    // Here the first offered type alone decides whether the stream is uncompressed, unlike the AVI
    // builder, which looks through the types for PCM.
    CMediaType first;
    HRESULT hr = DSLibGetFirstOutputMediaType(audioPin, &first);
    if (FAILED(hr))
        return hr;
    if (DSLibIsUncompressedSubtype(first.subtype))
        return ExposePin(audioPin, -1);
    ComPtr<IBaseFilter> decoder;
    hr = BuildAudioBranch(decoder.Put(), audioPin);
    if (hr == S_FALSE)
        return ExposePin(audioPin, -1);
    if (FAILED(hr))
        return hr;
    wchar_t name[40];
    // The number is fixed at 0, so the filter is named "ADecoder[000]": 13 characters and the
    // terminator, well within the 40.
    swprintf(name, std::size(name), L"ADecoder[%03d]", 0);
    return DecodeAudio(audioPin, decoder.Get(), name);
}
