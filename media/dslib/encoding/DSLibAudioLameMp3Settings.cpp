/*
 * Carries bitrate, sample rate and channel count between the job's parameters and the encoder
 * filter's configuration block. Reading and writing both start by fetching the block into
 * m_config. A write changes a copy, so fields it does not set keep the filter's values, and then
 * reads the block back.
 */
#include "DSLibAudioLameMp3Settings.h"

#include <iterator>

namespace {

// The MPEG-1 layer III bitrates, kbit/s.
const DWORD kBitrates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};

// The smallest valid bitrate not below the request; 128 above 320.
DWORD SnapBitrate(LONG requested)
{
    // Relies on the table rising: 100 gives 112, 0 or a negative request gives 32, and 321 falls
    // through to 128.
    for (DWORD bitrate : kBitrates)
        if (requested <= static_cast<LONG>(bitrate))
            return bitrate;
    return 128;
}

// The largest valid bitrate below the given one, 0 when none is left.
DWORD NextLowerBitrate(DWORD bitrate)
{
    // The last hit in the rising table is the largest: 128 gives 112, and 32 gives 0, which ends
    // the caller's loop.
    DWORD lower = 0;
    for (DWORD candidate : kBitrates)
        if (candidate < bitrate)
            lower = candidate;
    return lower;
}

}  // namespace

CDSLibAudioLameMp3Settings::CDSLibAudioLameMp3Settings(IUnknown* outer, CDSLibGraph* graph, IBaseFilter* encoder)
    : CDSLibBaseSettings(outer), m_graph(graph), m_encoder(encoder)
{
}

HRESULT CDSLibAudioLameMp3Settings::Interface(ComPtr<ILameWrapperConfig>& config)
{
    if (!m_encoder || !m_graph)
        return E_POINTER;
    return m_encoder.As(IID_ILameWrapperConfig, config);
}

HRESULT CDSLibAudioLameMp3Settings::GetParams(DSLibAudioParams* params)
{
    CAutoLock lock(m_lock);
    ComPtr<ILameWrapperConfig> config;
    HRESULT hr = Interface(config);
    if (FAILED(hr))
        return hr;
    if (!params)
        return E_POINTER;
    hr = config->GetConfig(&m_config);
    if (FAILED(hr))
        return hr;
    // Any mode other than mono is reported as two channels.
    params->channels = m_config.mode == LAME_MODE_MONO ? 1 : 2;
    params->bitrate = static_cast<LONG>(m_config.bitrate);
    params->sampleRate = static_cast<LONG>(m_config.sampleRate);
    return S_OK;
}

HRESULT CDSLibAudioLameMp3Settings::ApplyParams(const DSLibAudioParams& params)
{
    CAutoLock lock(m_lock);
    ComPtr<ILameWrapperConfig> config;
    HRESULT hr = Interface(config);
    if (FAILED(hr))
        return hr;
    hr = config->GetConfig(&m_config);
    if (FAILED(hr))
        return hr;

    LameWrapperConfigBlock wanted = m_config;
    wanted.mode = params.channels == 1 ? LAME_MODE_MONO : LAME_MODE_STEREO;
    // Only a lower rate is set: with 48000 input, 44100 is written, while 48000 or more gives 0.
    // Testing for a positive value first keeps a negative one from turning huge in the cast.
    wanted.resampleRate = params.sampleRate > 0 && static_cast<DWORD>(params.sampleRate) < wanted.sampleRate
                              ? params.sampleRate
                              : 0;
    // A request of 100 tries 112, 96, 80 and so on down to 32. SnapBitrate never gives 0, so at
    // least one write is made and hr holds its result.
    for (DWORD bitrate = SnapBitrate(params.bitrate); bitrate != 0; bitrate = NextLowerBitrate(bitrate)) {
        wanted.bitrate = wanted.maxBitrate = bitrate;
        hr = config->SetConfig(wanted);
        if (SUCCEEDED(hr))
            break;
    }
    if (FAILED(hr))
        return hr;
    hr = config->GetConfig(&m_config);
    return FAILED(hr) ? hr : S_OK;
}
