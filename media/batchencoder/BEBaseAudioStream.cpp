/*
 * Builds the audio branch of a DirectShow graph from one source pin: a normalizer when the volume
 * is changed, a transformer when the format differs, and an encoder when the codec needs one. The
 * calls run in the order SetSettings, ConnectInput, Configure, GetOutputPin. ConnectInput first
 * picks the encoder from the settings and then joins the filters, and the chosen item and codec it
 * leaves behind steer the later calls. ReleaseChain undoes all of this, and a recursive lock
 * guards the shared state.
 */
#include "BEBaseAudioStream.h"

#include "BEAudioFormats.h"
#include "BECmAudioEncoderSettings.h"
#include "BECmAudioSettings.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "IAacEncoderSettings.h"
#include "IAdpcmCodecControl.h"
#include "IAudioNormalizer.h"
#include "IAudioTransformControl.h"
#include "ILameWrapperConfig.h"
#include "IVorbisEncoderSettings.h"

#include <mmreg.h>

namespace {

// Recursive because SetSettings calls ReleaseChain while it holds the lock, and ReleaseChain takes
// it again.
typedef std::lock_guard<std::recursive_mutex> Lock;

// The encoder settings classes in the order they are recognised.
const struct
{
    const char* className;
    // Cast to Codec in ChooseEncoder and used in its switch, so the three have to be kept in step.
    int codec;
} kCodecClasses[] = {
    {"CDSLibBECmAudioSettingsLameEncoder", 1},     {"CDSLibBECmAudioSettingsAMREncoder", 2},
    {"CDSLibBECmAudioSettingsAACEncoder", 3},      {"CDSLibBECmAudioSettingsOGGEncoder", 4},
    {"CDSLibBECmAudioSettingsG726Encoder", 5},     {"CDSLibBECmAudioSettingsWMAEncoder", 6},
    {"CDSLibBECmAudioSettingsIMAADPCMEncoder", 7}, {"CDSLibBECmAudioSettingsPCMEncoder", 8},
};

// The encoder's class id of an item whose class matches its name.
template <class Settings>
bool EncoderOf(CPSDOM* item, GUID& clsid)
{
    // The cast confirms the real type, which the class name alone does not; the class id is
    // untouched when it fails.
    auto* settings = dynamic_cast<Settings*>(item);
    if (!settings)
        return false;
    clsid = settings->guidEncoder;
    return true;
}

// Turns kbit/s into bit/s: 192 gives 192000, and a list without a choice gives 128000.
long BitrateOf(CDSCDSLibBECmLongVector& rates)
{
    const long kbps = rates.GetSelectedValue(nullptr);
    return (kbps == CDSCDSLibBECmLongVector::kNoValue ? 128 : kbps) * 1000;
}

// The type with its format block replaced by the wave format.
HRESULT WithWaveFormat(const AM_MEDIA_TYPE& type, const WAVEFORMATEX& format, CMediaType& result)
{
    // The whole type is copied first and then overwritten field by field, so the result owns its
    // format block and the caller's type stays unchanged.
    HRESULT hr = result.Set(type);
    if (FAILED(hr))
        return hr;
    result.majortype = MEDIATYPE_Audio;
    result.subtype = MEDIASUBTYPE_PCM;
    result.bFixedSizeSamples = TRUE;
    result.bTemporalCompression = FALSE;
    // For PCM one sample is one block, for example 4 bytes for 16-bit stereo.
    result.lSampleSize = format.nBlockAlign;
    return result.SetFormat(FORMAT_WaveFormatEx, &format, sizeof format);
}

// PCM in an extensible format block (more than two channels, or more than 16 bits).
bool IsExtensiblePcm(const AM_MEDIA_TYPE& type, const WAVEFORMATEX& format)
{
    // The size is tested before the cast below, since a shorter block has no SubFormat to read.
    if (format.wFormatTag != WAVE_FORMAT_EXTENSIBLE || type.cbFormat < sizeof(WAVEFORMATEXTENSIBLE))
        return false;
    return reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(type.pbFormat)->SubFormat == MEDIASUBTYPE_PCM;
}

}  // namespace

CDSLibBEBaseAudioStream::CDSLibBEBaseAudioStream(CDSLibGraph* graph) : m_graph(graph)
{
}

CDSLibBEBaseAudioStream::~CDSLibBEBaseAudioStream()
{
    // The graph has its own references to the filters, so releasing the members alone would leave
    // them in it.
    ReleaseChain();
}

HRESULT CDSLibBEBaseAudioStream::SetSettings(CPSDOM* settings)
{
    if (!settings)
        return E_POINTER;
    auto* audio = dynamic_cast<CDSLibBECmAudioSettings*>(settings);
    // The cast also accepts derived classes; the name comparison narrows it to this one class,
    // which is what the assignment below copies.
    if (!audio || settings->GetClassName() != "CDSLibBECmAudioSettings")
        return E_INVALIDARG;
    Lock lock(m_lock);
    // The old chain goes first, because m_chosen points into the settings about to be replaced.
    ReleaseChain();
    auto copy = std::make_unique<CDSLibBECmAudioSettings>();
    *copy = *audio;
    m_settings = std::move(copy);
    return S_OK;
}

void CDSLibBEBaseAudioStream::RemoveFromGraph(ComPtr<IBaseFilter>& filter)
{
    // The filter may have left the graph by another way, so it is removed only while it is still
    // there. The pointer is released in either case.
    if (filter && m_graph && DSLibIsFilterInGraph(filter.Get(), m_graph->FilterGraph2()) == S_OK)
        m_graph->FilterGraph2()->RemoveFilter(filter.Get());
    filter.Reset();
}

// Returns the stream to the state before SetSettings, so new settings are needed before the next
// connection.
void CDSLibBEBaseAudioStream::ReleaseChain()
{
    Lock lock(m_lock);
    m_settings.reset();
    m_chosen = nullptr;
    m_codec = Codec::None;
    m_encoderInput.Reset();
    RemoveFromGraph(m_encoder);
    RemoveFromGraph(m_transformer);
    RemoveFromGraph(m_normalizer);
    m_passThroughPin.Reset();
    // An empty type is also the mark of "not connected" that ConnectInput tests.
    m_connectionType.Clear();
}

// Filters added before a failure stay in place until ReleaseChain, while the connection type stays
// empty, so the call can be repeated.
HRESULT CDSLibBEBaseAudioStream::ConnectInput(IPin* source, const AM_MEDIA_TYPE* type)
{
    Lock lock(m_lock);
    // The type is set as the last step of BuildChain, so a major type here means the chain stands;
    // a second call changes nothing.
    if (m_connectionType.majortype != GUID_NULL)
        return S_FALSE;
    if (!type)
        return E_INVALIDARG;
    if (!m_settings || !source || !m_graph)
        return E_POINTER;
    m_volumeLevel = m_settings->iVolumeLevel.value;
    HRESULT hr = ChooseEncoder(source);
    if (FAILED(hr))
        return hr;
    return BuildChain(source, *type);
}

// Leaves either an encoder with its input pin, or the source pin as pass-through, for BuildChain
// to work with.
HRESULT CDSLibBEBaseAudioStream::ChooseEncoder(IPin* source)
{
    CDSLibBECmAudioSettings& settings = *m_settings;
    CPSDOM* item = settings.GetItem(settings.GetChoice());
    // A choice that leads to no item falls back to the default one.
    if (!item)
        item = settings.GetItem(settings.GetDefaultIndex());
    if (!item)
        return E_POINTER;
    // The name selects the codec, and the switch then checks that the object really has the
    // matching class.
    const std::string name = item->GetClassName();
    int codec = 0;
    for (const auto& entry : kCodecClasses) {
        if (name == entry.className) {
            codec = entry.codec;
            break;
        }
    }
    GUID clsid = GUID_NULL;
    bool matches = false;
    switch (codec) {
    case 1:
        matches = EncoderOf<CDSLibBECmAudioSettingsLameEncoder>(item, clsid);
        break;
    case 2:
        matches = EncoderOf<CDSLibBECmAudioSettingsAMREncoder>(item, clsid);
        break;
    case 3:
        matches = EncoderOf<CDSLibBECmAudioSettingsAACEncoder>(item, clsid);
        break;
    case 4:
        matches = EncoderOf<CDSLibBECmAudioSettingsOGGEncoder>(item, clsid);
        break;
    case 5:
        matches = EncoderOf<CDSLibBECmAudioSettingsG726Encoder>(item, clsid);
        break;
    case 6:
        matches = EncoderOf<CDSLibBECmAudioSettingsWMAEncoder>(item, clsid);
        break;
    case 7:
        matches = EncoderOf<CDSLibBECmAudioSettingsIMAADPCMEncoder>(item, clsid);
        break;
    case 8:
        matches = dynamic_cast<CDSLibBECmAudioSettingsPCMEncoder*>(item) != nullptr;
        break;
    default:
        return E_INVALIDARG;
    }
    // Reached with a known name on an object of another type.
    if (!matches)
        return E_POINTER;
    // Not owned: the item belongs to m_settings and goes with it.
    m_chosen = item;
    m_codec = static_cast<Codec>(codec);

    if (m_codec == Codec::Wma) {
        // An external encoder is refused, as this chain cannot supply one.
        if (static_cast<CDSLibBECmAudioSettingsWMAEncoder*>(item)->bUseExternalEncoder)
            return E_INVALIDARG;
        m_passThroughPin = source;
        return S_OK;
    }
    // Like WMA, PCM gets no encoder filter here; the sound leaves the chain as PCM.
    if (m_codec == Codec::Pcm) {
        m_passThroughPin = source;
        return S_OK;
    }
    HRESULT hr = S_OK;
    // An encoder left by an earlier failed attempt is used again instead of adding a second one.
    if (!m_encoder) {
        hr = m_graph->AddFilterByClsid(clsid, m_encoder.Put(), L"Audio Encoder");
        if (FAILED(hr))
            return hr;
    }
    // Both codecs come from filters with the same control interface, and the tag tells which one
    // is wanted. It is set before BuildChain connects the encoder.
    if (m_codec == Codec::ImaAdpcm || m_codec == Codec::G726) {
        ComPtr<IAdpcmCodecControl> adpcm;
        hr = m_encoder->QueryInterface(IID_IAdpcmCodecControl, adpcm.PutVoid());
        if (FAILED(hr))
            return hr;
        hr = adpcm->SetFormatTag(m_codec == Codec::ImaAdpcm ? ADPCM_CODEC_TAG_IMA : ADPCM_CODEC_TAG_G726);
        if (FAILED(hr))
            return hr;
    }
    return DSLibGetInputPin(m_encoder.Get(), 0, m_encoderInput.Put());
}

// Settles the type asked of the source, derives the one the encoder wants, and inserts a
// transformer only when the two differ.
HRESULT CDSLibBEBaseAudioStream::BuildChain(IPin* source, const AM_MEDIA_TYPE& type)
{
    WAVEFORMATEX sourceFormat;
    if (!type.pbFormat || type.cbFormat == 0 || !CopyFormatPrefix(type, FORMAT_WaveFormatEx, sourceFormat))
        return E_INVALIDARG;
    CMediaType sourceType;
    HRESULT hr = S_OK;
    if (IsExtensiblePcm(type, sourceFormat)) {
        // Taken as it is: the transformer mixes its channels down and converts its sample width.
        hr = sourceType.Set(type);
    } else {
        // Anything else but 8- to 16-bit PCM is asked for as 16-bit PCM.
        if (sourceFormat.wFormatTag != WAVE_FORMAT_PCM || sourceFormat.wBitsPerSample < 8 ||
            sourceFormat.wBitsPerSample > 16)
            sourceFormat = BEPcm16Format(sourceFormat.nChannels, sourceFormat.nSamplesPerSec);
        else
            sourceFormat.cbSize = 0;
        // For plain 24-bit stereo at 48000 Hz the type now asks for 16 bits, with blocks of 4
        // bytes instead of 6. PCM of 8 to 16 bits keeps its own width.
        hr = WithWaveFormat(type, sourceFormat, sourceType);
    }
    if (FAILED(hr))
        return hr;

    WAVEFORMATEX targetFormat;
    hr = BEAudioTargetFormat(m_chosen, sourceFormat, targetFormat);
    if (FAILED(hr))
        return hr;
    IGraphBuilder* graph = m_graph->GraphBuilder();

    // Equal formats need no conversion. Extensible PCM does not get here, since its tag differs
    // from the plain PCM tag of the target, and neither does 8-bit PCM, as the target has 16 bits.
    if (BESamePcmFormat(sourceFormat, targetFormat)) {
        ComPtr<IPin> upstream(source);
        // A level of 100 leaves the sound as it is, so the normalizer is left out.
        if (m_volumeLevel != 100) {
            hr = InsertNormalizer(source, upstream);
            if (FAILED(hr))
                return hr;
        }
        // Without an encoder nothing is connected at this end yet; the caller takes the open pin
        // from GetOutputPin.
        if (m_encoder) {
            hr = graph->ConnectDirect(upstream.Get(), m_encoderInput.Get(), &sourceType);
            if (FAILED(hr))
                return hr;
        }
        return m_connectionType.Set(sourceType);
    }

    CMediaType targetType;
    hr = WithWaveFormat(sourceType, targetFormat, targetType);
    if (FAILED(hr))
        return hr;
    // A failed earlier attempt may have left a transformer behind.
    RemoveFromGraph(m_transformer);
    ComPtr<IPin> upstream(source);
    // The normalizer sits before the transformer and so works on the source's format.
    if (m_volumeLevel != 100) {
        hr = InsertNormalizer(source, upstream);
        if (FAILED(hr))
            return hr;
    }
    hr = InsertTransformer(upstream.Get(), sourceType, targetType, L"AudioTransformer");
    // Tried again only when an encoder was to be connected and a transformer had actually been
    // added. Removing that filter also disconnects its pins, which frees the upstream pin for the
    // second attempt.
    if (FAILED(hr) && m_encoder && m_transformer) {
        // Once more with a fresh transformer.
        RemoveFromGraph(m_transformer);
        hr = InsertTransformer(upstream.Get(), sourceType, targetType, L"AudioTransformerPW");
    }
    if (FAILED(hr))
        return hr;
    return m_connectionType.Set(targetType);
}

// Adds the transformer, connects its input with the source type, and fixes its output to the
// target type.
HRESULT CDSLibBEBaseAudioStream::InsertTransformer(IPin* upstream, const CMediaType& sourceType,
                                                   const CMediaType& targetType, LPCWSTR name)
{
    IGraphBuilder* graph = m_graph->GraphBuilder();
    HRESULT hr = m_graph->AddFilterByClsid(CLSID_PwAudioTransform, m_transformer.Put(), name);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> input;
    hr = DSLibGetInputPin(m_transformer.Get(), 0, input.Put());
    if (SUCCEEDED(hr))
        hr = graph->ConnectDirect(upstream, input.Get(), &sourceType);
    ComPtr<IPin> output;
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(m_transformer.Get(), 0, output.Put());
    if (FAILED(hr))
        return hr;
    // With an encoder the type of the connection fixes what the transformer delivers.
    if (m_encoder)
        return graph->ConnectDirect(output.Get(), m_encoderInput.Get(), &targetType);
    // Nothing follows yet, so the output type is given to the transformer itself for the
    // connection made later.
    ComPtr<IAudioTransformControl> control;
    hr = m_transformer->QueryInterface(IID_IAudioTransformControl, control.PutVoid());
    if (FAILED(hr))
        return hr;
    return control->SetOutputType(&targetType);
}

// On success the upstream pointer is moved to the normalizer's output, so the caller goes on
// connecting from there.
HRESULT CDSLibBEBaseAudioStream::InsertNormalizer(IPin* source, ComPtr<IPin>& upstream)
{
    // Clears away one left by an earlier attempt, so that the chain does not hold two.
    RemoveFromGraph(m_normalizer);
    HRESULT hr = m_graph->AddFilterByClsid(CLSID_PwAudioNormalizer, m_normalizer.Put(), L"Audio Normalizer");
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> input;
    hr = DSLibGetInputPin(m_normalizer.Get(), 0, input.Put());
    // No type is imposed here: the two pins agree on one themselves.
    if (SUCCEEDED(hr))
        hr = m_graph->GraphBuilder()->ConnectDirect(source, input.Get(), nullptr);
    ComPtr<IAudioNormalizer> control;
    if (SUCCEEDED(hr))
        hr = m_normalizer->QueryInterface(IID_IAudioNormalizer, control.PutVoid());
    if (SUCCEEDED(hr))
        hr = control->SetVolumeLevel(m_volumeLevel);
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(m_normalizer.Get(), 0, upstream.Put());
    return hr;
}

// Passes the chosen settings to the encoder, so it belongs after ConnectInput. The format argument
// is only checked for null.
HRESULT CDSLibBEBaseAudioStream::Configure(CDSLibBECmFileFormatSettings* format)
{
    Lock lock(m_lock);
    if (!format)
        return E_POINTER;
    switch (m_codec) {
    case Codec::Lame:
        return ConfigureLame();
    case Codec::Aac:
        return ConfigureAac();
    case Codec::Ogg:
        return ConfigureOgg();
    // No codec has been picked yet, which means that ConnectInput has not got that far.
    case Codec::None:
        return E_INVALIDARG;
    // The other codecs have nothing more to set: the ADPCM tag was already given in ChooseEncoder.
    default:
        return S_OK;
    }
}

HRESULT CDSLibBEBaseAudioStream::ConfigureLame()
{
    auto* item = dynamic_cast<CDSLibBECmAudioSettingsLameEncoder*>(m_chosen);
    if (!item || !m_encoder)
        return E_POINTER;
    ComPtr<ILameWrapperConfig> lame;
    HRESULT hr = m_encoder->QueryInterface(IID_ILameWrapperConfig, lame.PutVoid());
    if (FAILED(hr))
        return hr;
    // Read, change, write back: the encoder fills the record with its current values, and only the
    // chosen ones are replaced before it is returned.
    LameWrapperConfigBlock config = BELameConfigRequest();
    hr = lame->GetConfig(&config);
    if (FAILED(hr))
        return hr;
    BEApplyLameSettings(*item, config);
    return lame->SetConfig(config);
}

HRESULT CDSLibBEBaseAudioStream::ConfigureAac()
{
    auto* item = dynamic_cast<CDSLibBECmAudioSettingsAACEncoder*>(m_chosen);
    if (!item || !m_encoder)
        return E_POINTER;
    ComPtr<IAacEncoderSettings> aac;
    HRESULT hr = m_encoder->QueryInterface(IID_IAacEncoderSettings, aac.PutVoid());
    if (FAILED(hr))
        return hr;
    // Used by modes 0 and 1 only; modes 2 and 3 set a quality instead.
    const long bitrate = BitrateOf(item->vBitrate);
    switch (item->eBitrateMode.GetSelectedValue(nullptr)) {
    case 0:
        return aac->SetBitrate(bitrate);
    case 1:
        // The same bit rate as mode 0, but with the peak limit lifted explicitly.
        hr = aac->SetBitrate(bitrate);
        return FAILED(hr) ? hr : aac->SetPeakBitrate(AAC_ENCODER_NO_PEAK);
    case 2:
        return aac->SetQuality(AAC_ENCODER_MAX_QUALITY);
    case 3: {
        // Clamped to the encoder's range, so a stored value outside it gives the nearest limit
        // instead of being passed on.
        const long quality = item->nQuality.value;
        return aac->SetQuality(quality < AAC_ENCODER_MIN_QUALITY   ? AAC_ENCODER_MIN_QUALITY
                               : quality > AAC_ENCODER_MAX_QUALITY ? AAC_ENCODER_MAX_QUALITY
                                                                   : quality);
    }
    // An unknown mode or none leaves the encoder at its own settings.
    default:
        return S_OK;
    }
}

HRESULT CDSLibBEBaseAudioStream::ConfigureOgg()
{
    auto* item = dynamic_cast<CDSLibBECmAudioSettingsOGGEncoder*>(m_chosen);
    if (!item || !m_encoder)
        return E_POINTER;
    ComPtr<IVorbisEncoderSettings> vorbis;
    HRESULT hr = m_encoder->QueryInterface(IID_IVorbisEncoderSettings, vorbis.PutVoid());
    if (FAILED(hr))
        return hr;
    const long bitrate = BitrateOf(item->vBitrate);
    switch (item->eBitrateMode.GetSelectedValue(nullptr)) {
    case 0:
        return vorbis->SetBitrates(-1, bitrate, -1, -1);
    case 1:
        // The rate goes in with half of it below and one and a half times above: 128000 is passed
        // with 64000 and 192000.
        return vorbis->SetBitrates(bitrate / 2, bitrate, bitrate + bitrate / 2, -1);
    // Both modes ask for the same fixed setting, and the item's bit rate is not used.
    case 2:
    case 3:
        return vorbis->SetBitrates(-1, -1, -1, 1000);
    default:
        return S_OK;
    }
}

// Looks for the end of the chain from the back: encoder, transformer, normalizer, then the
// source's own pin. The first one present supplies the pin.
HRESULT CDSLibBEBaseAudioStream::GetOutputPin(IPin** pin)
{
    Lock lock(m_lock);
    if (!pin)
        return E_POINTER;
    *pin = nullptr;
    if (m_encoder)
        return DSLibGetOutputPin(m_encoder.Get(), 0, pin);
    if (!HasPassThrough())
        return E_FAIL;
    if (m_transformer)
        return DSLibGetOutputPin(m_transformer.Get(), 0, pin);
    if (m_normalizer)
        return DSLibGetOutputPin(m_normalizer.Get(), 0, pin);
    // With no filter inserted, the source pin itself is the output. It is handed out through a
    // detached copy of the pointer, so the caller gets a reference of its own to release and the
    // member keeps its own.
    if (!m_passThroughPin)
        return E_POINTER;
    *pin = ComPtr<IPin>(m_passThroughPin).Detach();
    return S_OK;
}
