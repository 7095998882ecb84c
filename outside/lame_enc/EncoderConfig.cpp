/*
 * Translates a BE_CONFIG record into LAME settings and refuses values outside the accepted lists
 * and ranges. dwConfig selects one of two forms: the plain MP3 form gives a constant bit rate,
 * while the LAME form adds presets, variable bit rates and resampling. Both share the helpers for
 * channel mode and header flags. Settings are made while the record is being checked, so a refused
 * record can leave the encoder partly configured, and the caller has to discard it.
 */
#include "EncoderConfig.h"

#include <algorithm>
#include <iterator>

namespace {

const DWORD kBitrates[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320};
const DWORD kSampleRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

template <size_t N>
bool IsOneOf(DWORD value, const DWORD (&values)[N])
{
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

bool ApplyMode(LONG mode, lame_t lame)
{
    switch (mode) {
    case BE_MP3_MODE_STEREO:
        lame_set_mode(lame, STEREO);
        break;
    case BE_MP3_MODE_JSTEREO:
        lame_set_mode(lame, JOINT_STEREO);
        break;
    case BE_MP3_MODE_DUALCHANNEL:
        lame_set_mode(lame, DUAL_CHANNEL);
        break;
    case BE_MP3_MODE_MONO:
        lame_set_mode(lame, MONO);
        break;
    default:
        return false;
    }
    // Every mode but mono has two channels. EncoderStream reads this count back to decide how the
    // samples it receives are laid out.
    lame_set_num_channels(lame, mode == BE_MP3_MODE_MONO ? 1 : 2);
    return true;
}

void ApplyFlags(BOOL privateBit, BOOL crc, BOOL copyright, BOOL original, lame_t lame)
{
    // A BOOL may hold any nonzero value, while LAME's setters take 0 or 1.
    lame_set_extension(lame, privateBit ? 1 : 0);
    lame_set_error_protection(lame, crc ? 1 : 0);
    lame_set_copyright(lame, copyright ? 1 : 0);
    lame_set_original(lame, original ? 1 : 0);
}

struct PresetEntry
{
    LONG preset;
    int quality;     // -1: none
    int lamePreset;  // 0: none
};

// The quality presets set the encoder's quality; the named ones are LAME's
// VBR presets. Presets not listed here leave the record's own settings.
const PresetEntry kPresets[] = {
    {LQP_NORMAL_QUALITY, 5, 0},
    {LQP_LOW_QUALITY, 9, 0},
    {LQP_HIGH_QUALITY, 2, 0},
    {LQP_VERYHIGH_QUALITY, 0, 0},
    {LQP_R3MIX, -1, R3MIX},
    {LQP_STANDARD, -1, STANDARD},
    {LQP_FAST_STANDARD, -1, STANDARD_FAST},
    {LQP_EXTREME, -1, EXTREME},
    {LQP_FAST_EXTREME, -1, EXTREME_FAST},
    {LQP_INSANE, -1, INSANE},
    {LQP_MEDIUM, -1, MEDIUM},
    {LQP_FAST_MEDIUM, -1, MEDIUM_FAST},
};

// True when a named preset decided the bit rates.
bool ApplyPreset(LONG preset, lame_t lame)
{
    for (const PresetEntry& entry : kPresets) {
        if (entry.preset != preset)
            continue;
        if (entry.quality >= 0)
            lame_set_quality(lame, entry.quality);
        if (entry.lamePreset != 0)
            lame_set_preset(lame, entry.lamePreset);
        // A quality preset returns false, so ApplyLameForm still applies the record's bit rates. A
        // named preset returns true, and the record's bit-rate and VBR fields are then not even
        // checked.
        return entry.lamePreset != 0;
    }
    return false;
}

BE_ERR ApplyBitrates(const BE_CONFIG& config, lame_t lame)
{
    const auto& lhv1 = config.format.LHV1;
    // Checked for both kinds of encoding: dwBitrate is the constant rate without VBR and the
    // lowest rate with it.
    if (!IsOneOf(lhv1.dwBitrate, kBitrates))
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    if (!lhv1.bEnableVBR || lhv1.nVbrMethod == VBR_METHOD_NONE) {
        lame_set_VBR(lame, vbr_off);
        lame_set_brate(lame, static_cast<int>(lhv1.dwBitrate));
        return BE_ERR_SUCCESSFUL;
    }
    // The maximum may equal the minimum but not lie below it: 128 with a maximum of 96 is refused.
    if (!IsOneOf(lhv1.dwMaxBitrate, kBitrates) || lhv1.dwMaxBitrate < lhv1.dwBitrate || lhv1.nVBRQuality < 0 ||
        lhv1.nVBRQuality > 9)
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    switch (lhv1.nVbrMethod) {
    case VBR_METHOD_OLD:
        lame_set_VBR(lame, vbr_rh);
        break;
    case VBR_METHOD_ABR:
        lame_set_VBR(lame, vbr_abr);
        // The record gives the average in bits per second and LAME takes kbit/s, so 128000 becomes
        // 128.
        lame_set_VBR_mean_bitrate_kbps(lame, static_cast<int>(lhv1.dwVbrAbr_bps / 1000));
        break;
    // Any method other than the old one and ABR ends up here, values unknown to the interface
    // included.
    default:
        lame_set_VBR(lame, vbr_mtrh);
        break;
    }
    lame_set_VBR_q(lame, lhv1.nVBRQuality);
    lame_set_VBR_min_bitrate_kbps(lame, static_cast<int>(lhv1.dwBitrate));
    lame_set_VBR_max_bitrate_kbps(lame, static_cast<int>(lhv1.dwMaxBitrate));
    return BE_ERR_SUCCESSFUL;
}

BE_ERR ApplyLameForm(const BE_CONFIG& config, lame_t lame)
{
    const auto& lhv1 = config.format.LHV1;
    // The input rate may be anything but 0, since LAME can resample. An output rate of 0 leaves
    // the choice to LAME; any other must be in the table.
    if (lhv1.dwSampleRate == 0 || (lhv1.dwReSampleRate != 0 && !IsOneOf(lhv1.dwReSampleRate, kSampleRates)) ||
        !ApplyMode(lhv1.nMode, lame))
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    lame_set_in_samplerate(lame, static_cast<int>(lhv1.dwSampleRate));
    if (lhv1.dwReSampleRate != 0)
        lame_set_out_samplerate(lame, static_cast<int>(lhv1.dwReSampleRate));
    // The preset comes first, so that the quality and flags set further down take precedence over
    // what it chose.
    if (!ApplyPreset(lhv1.nPreset, lame)) {
        const BE_ERR result = ApplyBitrates(config, lame);
        if (result != BE_ERR_SUCCESSFUL)
            return result;
    }
    const int quality = lhv1.nQuality & 0xFF;
    // The quality counts only when the high byte is the complement of the low one. 0xFD02 sets
    // quality 2, because ~0x02 is 0xFD in a byte; a plain 2 or a zeroed field changes nothing, and
    // neither does a quality above 9.
    if (quality <= 9 && (lhv1.nQuality >> 8) == (~quality & 0xFF))
        lame_set_quality(lame, quality);
    ApplyFlags(lhv1.bPrivate, lhv1.bCRC, lhv1.bCopyright, lhv1.bOriginal, lame);
    lame_set_emphasis(lame, static_cast<int>(lhv1.dwEmphasis));
    lame_set_bWriteVbrTag(lame, lhv1.bWriteVBRHeader ? 1 : 0);
    lame_set_disable_reservoir(lame, lhv1.bNoRes ? 1 : 0);
    lame_set_strict_ISO(lame, lhv1.bStrictIso ? 1 : 0);
    return BE_ERR_SUCCESSFUL;
}

BE_ERR ApplyMp3Form(const BE_CONFIG& config, lame_t lame)
{
    const auto& mp3 = config.format.mp3;
    // ApplyMode stands last in the condition, so the mode is set only once the rates have passed.
    if (mp3.dwSampleRate == 0 || !IsOneOf(mp3.wBitrate, kBitrates) || !ApplyMode(mp3.byMode, lame))
        return BE_ERR_INVALID_FORMAT_PARAMETERS;
    lame_set_in_samplerate(lame, static_cast<int>(mp3.dwSampleRate));
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, mp3.wBitrate);
    ApplyFlags(mp3.bPrivate, mp3.bCRC, mp3.bCopyright, mp3.bOriginal, lame);
    // Without a tag frame in the stream, EncoderStream::WriteInfoTag later finds nothing to write
    // and succeeds.
    lame_set_bWriteVbrTag(lame, 0);
    return BE_ERR_SUCCESSFUL;
}

}  // namespace

BE_ERR ApplyEncoderConfig(const BE_CONFIG& config, lame_t lame)
{
    switch (config.dwConfig) {
    case BE_CONFIG_MP3:
        return ApplyMp3Form(config, lame);
    case BE_CONFIG_LAME:
        return ApplyLameForm(config, lame);
    default:
        return BE_ERR_INVALID_FORMAT;
    }
}
