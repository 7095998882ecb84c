// One destination audio stream of a job ("CDSLibBEBaseAudioStream"): builds
// the chain from a source's audio pin through the optional normaliser and
// format transformer to the encoder that the stream's settings choose, so
// that the encoder receives 16-bit PCM in the rate and channels it takes,
// configures the encoder and hands out the pin that the writer connects.
// Windows Media audio and PCM have no encoder: the writer takes the PCM.
#pragma once

#include "DShowComPtr.h"
#include "DShowMediaType.h"

#include <dshow.h>

#include <memory>
#include <mutex>

class CDSLibGraph;
class CPSDOM;
class CDSLibBECmAudioSettings;
class CDSLibBECmFileFormatSettings;

class CDSLibBEBaseAudioStream
{
public:
    // The graph is the job's; it must outlive the object.
    explicit CDSLibBEBaseAudioStream(CDSLibGraph* graph);
    virtual ~CDSLibBEBaseAudioStream();
    CDSLibBEBaseAudioStream(const CDSLibBEBaseAudioStream&) = delete;
    CDSLibBEBaseAudioStream& operator=(const CDSLibBEBaseAudioStream&) = delete;

    // Drops the chain, then keeps a copy of the settings: E_POINTER for null,
    // E_INVALIDARG for an object that is no CDSLibBECmAudioSettings.
    HRESULT SetSettings(CPSDOM* settings);
    // Takes the encoder, normaliser and transformer out of the graph and
    // forgets the settings.
    void ReleaseChain();

    // Builds the chain from the source pin, whose current type is given.
    // S_FALSE when already connected; E_INVALIDARG for a null type or one
    // without format block, or a codec the stream cannot build; E_POINTER
    // without settings, pin or chosen codec.
    HRESULT ConnectInput(IPin* source, const AM_MEDIA_TYPE* type);
    // Configures the encoder (MP3, AAC and Ogg Vorbis take values);
    // E_POINTER for null settings, E_INVALIDARG before a codec was chosen.
    HRESULT Configure(CDSLibBECmFileFormatSettings* format);
    // The pin that the writer connects, with a reference.
    HRESULT GetOutputPin(IPin** pin);

    // The type that leaves the chain; empty until ConnectInput succeeded.
    const AM_MEDIA_TYPE& GetConnectionType() const { return m_connectionType; }

private:
    enum class Codec { None, Lame, Amr, Aac, Ogg, G726, Wma, ImaAdpcm, Pcm };

    HRESULT ChooseEncoder(IPin* source);
    HRESULT BuildChain(IPin* source, const AM_MEDIA_TYPE& type);
    HRESULT InsertNormalizer(IPin* source, ComPtr<IPin>& upstream);
    HRESULT InsertTransformer(IPin* upstream, const CMediaType& sourceType, const CMediaType& targetType, LPCWSTR name);
    HRESULT ConfigureLame();
    HRESULT ConfigureAac();
    HRESULT ConfigureOgg();
    bool HasPassThrough() const { return m_codec == Codec::Wma || m_codec == Codec::Pcm; }
    void RemoveFromGraph(ComPtr<IBaseFilter>& filter);

    std::recursive_mutex m_lock;
    CDSLibGraph* m_graph;
    CMediaType m_connectionType;
    std::unique_ptr<CDSLibBECmAudioSettings> m_settings;
    Codec m_codec = Codec::None;
    CPSDOM* m_chosen = nullptr;
    ComPtr<IPin> m_passThroughPin;
    ComPtr<IBaseFilter> m_encoder;
    ComPtr<IBaseFilter> m_transformer;
    ComPtr<IBaseFilter> m_normalizer;
    ComPtr<IPin> m_encoderInput;
    long m_volumeLevel = 100;
};
