// The LAME filter's configuration block (BE_CONFIG in its LHV1 form): its
// default, its checks, the MP3 stream it makes of an input, and the
// adjustment of encoding parameters to what MP3 can carry.
#pragma once

#include "AudioEncoderFilter.h"

#include <BladeMP3EncDLL.h>

// What a block makes of an input.
struct LameOutput
{
    DWORD sampleRate = 0;
    WORD channels = 0;
    DWORD kbps = 0;  // CBR; the mean with ABR, the largest with other VBR
};

BE_CONFIG DefaultLameConfig();
// Whether lame_enc.dll would take the block.
bool IsValidLameConfig(const BE_CONFIG& config);
// Whether the input rate is one the encoder takes (it resamples).
bool IsLameInputRate(DWORD sampleRate);
LameOutput LameOutputOf(const BE_CONFIG& config, DWORD inputRate, WORD inputChannels);
// The block a stream from the input is opened with: the input's rate, the
// output's rate and mode, bit rates within what that rate's MPEG version has.
BE_CONFIG LameStreamConfig(const BE_CONFIG& config, DWORD inputRate, WORD inputChannels);
// The block for the parameters, which are moved to the nearest values that
// MP3 carries: S_OK as given, S_FALSE adjusted.
HRESULT ApplyLameParameters(AudioEncoderParams& params, BE_CONFIG& config);
