/*
 * Builds, checks and adapts the BE_CONFIG blocks that the MP3 encoder is set up with. LameOutputOf
 * decides the rate, channels and bit rate that a block gives for an input, and LameStreamConfig
 * writes that decision into a copy for opening a stream. ApplyLameParameters goes the other way,
 * from general encoding parameters to a block. They share the tables of rates below, and the
 * output's sample rate decides which bit rate table applies.
 */
#include "LameConfig.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Both bit rate tables are in ascending order: ApplyLameParameters takes their first and last
// entries as the bounds for ABR.
const DWORD kMpeg1Bitrates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
const DWORD kMpeg2Bitrates[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
const DWORD kSampleRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

// The distance is taken on signed values, as unsigned subtraction would wrap below zero. On a tie
// the earlier, smaller entry wins: 36 kbps lies between 32 and 40 and becomes 32.
template <size_t N>
DWORD Nearest(DWORD value, const DWORD (&values)[N])
{
    return *std::min_element(std::begin(values), std::end(values), [value](DWORD a, DWORD b) {
        return std::labs(static_cast<long>(a) - static_cast<long>(value)) <
               std::labs(static_cast<long>(b) - static_cast<long>(value));
    });
}

template <size_t N>
bool IsOneOf(DWORD value, const DWORD (&values)[N])
{
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

// MPEG-1 layer 3 has 32000, 44100 and 48000 Hz; the lower rates of the table belong to MPEG-2 and
// 2.5, which share the second bit rate table here.
bool IsMpeg1Rate(DWORD sampleRate)
{
    return sampleRate >= 32000;
}

DWORD NearestBitrate(DWORD kbps, DWORD sampleRate)
{
    return IsMpeg1Rate(sampleRate) ? Nearest(kbps, kMpeg1Bitrates) : Nearest(kbps, kMpeg2Bitrates);
}

// The flag alone is not enough: with the method NONE the block counts as constant bit rate.
bool UsesVbr(const BE_CONFIG& config)
{
    return config.format.LHV1.bEnableVBR && config.format.LHV1.nVbrMethod != VBR_METHOD_NONE;
}

// Either table will do, since the output rate may still depend on the input. LameStreamConfig
// later moves the value into the right table: 320 passes here and becomes 160 for an output of
// 22050 Hz.
bool IsLameBitrate(DWORD kbps)
{
    return IsOneOf(kbps, kMpeg1Bitrates) || IsOneOf(kbps, kMpeg2Bitrates);
}

}  // namespace

// Constant 128 kbps in joint stereo. The version and size set here are the ones IsValidLameConfig
// insists on, and dwReSampleRate stays 0, which lets the output rate follow the input.
BE_CONFIG DefaultLameConfig()
{
    BE_CONFIG config = {};
    config.dwConfig = BE_CONFIG_LAME;
    auto& lhv1 = config.format.LHV1;
    lhv1.dwStructVersion = CURRENT_STRUCT_VERSION;
    lhv1.dwStructSize = CURRENT_STRUCT_SIZE;
    lhv1.dwSampleRate = 44100;
    lhv1.nMode = BE_MP3_MODE_JSTEREO;
    lhv1.dwBitrate = 128;
    lhv1.dwMaxBitrate = 128;
    lhv1.nPreset = LQP_NOPRESET;
    lhv1.dwMpegVersion = MPEG1;
    lhv1.bOriginal = TRUE;
    lhv1.bWriteVBRHeader = TRUE;
    lhv1.nVBRQuality = 4;
    lhv1.nVbrMethod = VBR_METHOD_NONE;
    return config;
}

bool IsLameInputRate(DWORD sampleRate)
{
    return sampleRate >= 8000 && sampleRate <= 192000;
}

bool IsValidLameConfig(const BE_CONFIG& config)
{
    const auto& lhv1 = config.format.LHV1;
    if (config.dwConfig != BE_CONFIG_LAME || lhv1.dwStructVersion != CURRENT_STRUCT_VERSION ||
        lhv1.dwStructSize != CURRENT_STRUCT_SIZE)
        return false;
    if (!IsLameInputRate(lhv1.dwSampleRate) || (lhv1.dwReSampleRate != 0 && !IsOneOf(lhv1.dwReSampleRate, kSampleRates)))
        return false;
    if (lhv1.nMode < BE_MP3_MODE_STEREO || lhv1.nMode > BE_MP3_MODE_MONO || !IsLameBitrate(lhv1.dwBitrate))
        return false;
    // Without VBR the largest bit rate and the quality are not checked, so a block with odd values
    // there still passes.
    if (!UsesVbr(config))
        return true;
    return lhv1.nVbrMethod >= VBR_METHOD_DEFAULT && lhv1.nVbrMethod <= VBR_METHOD_ABR &&
           IsLameBitrate(lhv1.dwMaxBitrate) && lhv1.dwMaxBitrate >= lhv1.dwBitrate && lhv1.nVBRQuality >= 0 &&
           lhv1.nVBRQuality <= 9;
}

LameOutput LameOutputOf(const BE_CONFIG& config, DWORD inputRate, WORD inputChannels)
{
    const auto& lhv1 = config.format.LHV1;
    LameOutput output;
    // A rate set in the block wins; otherwise the nearest MP3 rate is taken, so an input of 96000
    // Hz gives 48000 Hz.
    output.sampleRate = lhv1.dwReSampleRate != 0 ? lhv1.dwReSampleRate : Nearest(inputRate, kSampleRates);
    output.channels = inputChannels == 1 || lhv1.nMode == BE_MP3_MODE_MONO ? 1 : 2;
    DWORD kbps = lhv1.dwBitrate;
    if (UsesVbr(config))
        kbps = lhv1.nVbrMethod == VBR_METHOD_ABR && lhv1.dwVbrAbr_bps >= 1000 ? lhv1.dwVbrAbr_bps / 1000 : lhv1.dwMaxBitrate;
    output.kbps = NearestBitrate(kbps, output.sampleRate);
    return output;
}

BE_CONFIG LameStreamConfig(const BE_CONFIG& config, DWORD inputRate, WORD inputChannels)
{
    const LameOutput output = LameOutputOf(config, inputRate, inputChannels);
    BE_CONFIG stream = config;
    auto& lhv1 = stream.format.LHV1;
    lhv1.dwSampleRate = inputRate;
    lhv1.dwReSampleRate = output.sampleRate;
    if (output.channels == 1)
        lhv1.nMode = BE_MP3_MODE_MONO;
    lhv1.dwMpegVersion = IsMpeg1Rate(output.sampleRate) ? MPEG1 : MPEG2;
    lhv1.dwBitrate = NearestBitrate(lhv1.dwBitrate, output.sampleRate);
    // The largest bit rate is kept at or above the plain one, also for a constant bit rate block,
    // where it was never checked.
    lhv1.dwMaxBitrate = std::max(lhv1.dwBitrate, NearestBitrate(lhv1.dwMaxBitrate, output.sampleRate));
    return stream;
}

// Both arguments are changed: params receives the values really used, and the block is set to
// match. The copy taken first serves the comparison at the end.
HRESULT ApplyLameParameters(AudioEncoderParams& params, BE_CONFIG& config)
{
    const AudioEncoderParams asked = params;
    params.channels = std::min<LONG>(params.channels, 2);
    params.sampleRate = static_cast<LONG>(Nearest(static_cast<DWORD>(params.sampleRate), kSampleRates));
    const DWORD rate = static_cast<DWORD>(params.sampleRate);
    // Rounds to whole kbps before the table lookup: 127600 gives 128, while 130000 gives 130 and
    // then 128. A bit rate of zero or less means 128 kbps, and the result is then S_FALSE because
    // params has changed.
    const DWORD kbps = NearestBitrate(params.bitrate > 0 ? static_cast<DWORD>(params.bitrate + 500) / 1000 : 128, rate);
    params.bitrate = static_cast<LONG>(kbps * 1000);

    auto& lhv1 = config.format.LHV1;
    lhv1.dwSampleRate = rate;
    lhv1.dwReSampleRate = 0;
    // Mono is forced for one channel, and left again for two. Another stereo mode set earlier is
    // kept.
    if (params.channels == 1)
        lhv1.nMode = BE_MP3_MODE_MONO;
    else if (lhv1.nMode == BE_MP3_MODE_MONO)
        lhv1.nMode = BE_MP3_MODE_JSTEREO;
    lhv1.dwMpegVersion = IsMpeg1Rate(rate) ? MPEG1 : MPEG2;
    if (params.vbr) {
        // A mean bit rate: the frames' rates vary around the one asked for.
        lhv1.bEnableVBR = TRUE;
        lhv1.nVbrMethod = VBR_METHOD_ABR;
        lhv1.dwVbrAbr_bps = kbps * 1000;
        // The frames may use the whole table around the mean, 32 to 320 kbps for MPEG-1 rates and
        // 8 to 160 for the others.
        lhv1.dwBitrate = IsMpeg1Rate(rate) ? kMpeg1Bitrates[0] : kMpeg2Bitrates[0];
        lhv1.dwMaxBitrate = IsMpeg1Rate(rate) ? std::end(kMpeg1Bitrates)[-1] : std::end(kMpeg2Bitrates)[-1];
    } else {
        lhv1.bEnableVBR = FALSE;
        lhv1.nVbrMethod = VBR_METHOD_NONE;
        lhv1.dwBitrate = lhv1.dwMaxBitrate = kbps;
    }
    const bool adjusted = params.channels != asked.channels || params.sampleRate != asked.sampleRate ||
                          params.bitrate != asked.bitrate;
    return adjusted ? S_FALSE : S_OK;
}
