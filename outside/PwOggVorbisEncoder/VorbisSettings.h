// How the Ogg Vorbis encoder sets libvorbis up: a mean bit rate (managed
// ABR, within bounds when given) or a quality (VBR), and the adjustment of
// asked parameters to what libvorbis can encode.
#pragma once

#include "AudioEncoderFilter.h"

#include <vorbis/codec.h>

struct VorbisSettings
{
    // bit/s, -1 for none: the nominal alone is a mean bit rate.
    LONG minimum = -1;
    LONG nominal = 128000;
    LONG maximum = -1;
    // 0 to 1 encodes by quality instead; negative for none.
    float quality = -1;
};

// Sets up an initialised vorbis_info for the channels and rate; false when
// libvorbis cannot encode them so.
bool SetUpVorbis(vorbis_info& info, const VorbisSettings& settings, long channels, long sampleRate);
bool VorbisSettingsFit(const VorbisSettings& settings, long channels, long sampleRate);
// The settings for the parameters, which are moved to the nearest values
// that libvorbis encodes: S_OK as given, S_FALSE adjusted, E_INVALIDARG when
// nothing fits.
HRESULT ApplyVorbisParameters(AudioEncoderParams& params, VorbisSettings& settings);
