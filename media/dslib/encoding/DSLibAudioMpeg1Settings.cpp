/*
 * Translates between the owner's bitrate and channel count and the settings block of the encoder
 * filter. Both directions take the settings lock, ask the filter for its settings interface and
 * work through m_settings, so that member holds the last block read or prepared. Reading turns a
 * bitrate index into kbit/s with the table of the block's layer. Applying searches the layer II
 * table for an index and writes the block while the output pin is disconnected.
 */
#include "DSLibAudioMpeg1Settings.h"

#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"

namespace {

// Bitrates of the MPEG-1 audio layers by index 1 to 14, kbit/s (index 0 is
// the free format).
const LONG kLayer1Bitrates[15] = {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448};
const LONG kLayer2Bitrates[15] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};

// The index of the smallest layer II bitrate not below the request.
LONG Layer2BitrateIndex(LONG requested)
{
    // The search stops at 13 because 14 is the answer for everything above 320. A request of 100
    // gives index 7 (112), and zero or less gives index 1 (32).
    for (LONG index = 1; index < 14; ++index)
        if (requested <= kLayer2Bitrates[index])
            return index;
    return 14;
}

}  // namespace

CDSLibAudioMpeg1Settings::CDSLibAudioMpeg1Settings(IUnknown* outer, CDSLibGraph* graph, IBaseFilter* encoder)
    : CDSLibBaseSettings(outer), m_graph(graph), m_encoder(encoder)
{
}

HRESULT CDSLibAudioMpeg1Settings::GetParams(DSLibAudioParams* params)
{
    CAutoLock lock(m_lock);
    if (!m_encoder || !m_graph || !params)
        return E_POINTER;
    ComPtr<IMpegAudioEncoderSettings> settings;
    HRESULT hr = m_encoder.As(IID_IMpegAudioEncoderSettings, settings);
    if (FAILED(hr))
        return hr;
    hr = settings->GetSettings(&m_settings);
    if (FAILED(hr))
        return hr;
    params->channels = m_settings.mode == MPEG_AUDIO_MODE_MONO ? 1 : 2;
    // Index 0, an index above 14 or a layer other than 1 and 2 leaves the caller's bitrate as it
    // was.
    const bool knownIndex = m_settings.bitrateIndex >= 1 && m_settings.bitrateIndex <= 14;
    if (knownIndex && m_settings.layer == 1)
        params->bitrate = kLayer1Bitrates[m_settings.bitrateIndex];
    else if (knownIndex && m_settings.layer == 2)
        params->bitrate = kLayer2Bitrates[m_settings.bitrateIndex];
    ComPtr<IPin> output;
    WAVEFORMATEX format;
    // The sample rate is optional: without a pin or format the caller's value stays and the call
    // still succeeds.
    if (SUCCEEDED(DSLibGetOutputPin(m_encoder.Get(), 0, output.Put())) &&
        DSLibGetPinWaveFormat(output.Get(), &format) == S_OK)
        params->sampleRate = static_cast<LONG>(format.nSamplesPerSec);
    return S_OK;
}

HRESULT CDSLibAudioMpeg1Settings::ApplyParams(const DSLibAudioParams& params)
{
    CAutoLock lock(m_lock);
    if (!m_encoder || !m_graph)
        return E_POINTER;
    ComPtr<IMpegAudioEncoderSettings> settings;
    ComPtr<IMpegAudioEncoderControl> control;
    HRESULT hr = m_encoder.As(IID_IMpegAudioEncoderSettings, settings);
    if (SUCCEEDED(hr))
        hr = m_encoder.As(IID_IMpegAudioEncoderControl, control);
    // Starts from the filter's own block, so a channel count other than 1 or 2 keeps the filter's
    // mode.
    if (SUCCEEDED(hr))
        hr = settings->GetSettings(&m_settings);
    LONG prepared = 0;
    if (SUCCEEDED(hr))
        hr = control->Prepare(1, &prepared);
    if (FAILED(hr))
        return hr;

    if (params.channels == 1)
        m_settings.mode = MPEG_AUDIO_MODE_MONO;
    else if (params.channels == 2)
        m_settings.mode = MPEG_AUDIO_MODE_TWO_CHANNELS;
    m_settings.layer = 2;
    m_settings.bitrateIndex = Layer2BitrateIndex(params.bitrate);
    m_settings.third = 1;
    m_settings.fifth = 0;
    m_settings.sixth = 0;
    m_settings.seventh = 1;
    m_settings.eighth = 0;
    m_settings.ninth = 0;

    ComPtr<IPin> output;
    hr = DSLibGetOutputPin(m_encoder.Get(), 0, output.Put());
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> peer;
    if (SUCCEEDED(output->ConnectedTo(peer.Put()))) {
        output->Disconnect();
        peer->Disconnect();
    }
    hr = settings->SetSettings(&m_settings);
    // The pins are joined again even when the write failed, and the write's error outranks that of
    // the reconnection.
    if (peer) {
        IGraphBuilder* builder = m_graph->GraphBuilder();
        const HRESULT reconnected = builder ? builder->Connect(output.Get(), peer.Get()) : E_POINTER;
        if (SUCCEEDED(hr) && FAILED(reconnected))
            hr = reconnected;
    }
    return FAILED(hr) ? hr : S_OK;
}
