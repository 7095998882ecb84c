/*
 * Turns a requested bit rate, channel count and sample rate into settings that libvorbis accepts.
 * ApplyVorbisParameters clamps the request, derives a quality for VBR, then probes the result
 * through VorbisSettingsFit. The probe runs SetUpVorbis on a throwaway vorbis_info, so a setting
 * counts as fitting exactly when libvorbis initialises with it.
 */
#include "VorbisSettings.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// kbit/s that each quality step aims at (quality 0 to 10), for two channels at 44100 Hz.
const float kQualityBitrates[] = {64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 500};
// Mean bit rates tried when the asked one does not fit, kbit/s.
const LONG kBitrates[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 500};
const LONG kMinRate = 8000;
const LONG kMaxRate = 192000;

// Interpolates linearly between table steps: 120 kbit/s lies between 112 (step 3) and 128 (step
// 4), giving step 3.5 and quality 0.35.
float QualityFor(LONG bitrate)
{
    const float kbps = bitrate / 1000.0f;
    const float* last = std::end(kQualityBitrates) - 1;
    if (kbps <= kQualityBitrates[0])
        return 0.0f;
    if (kbps >= *last)
        return 1.0f;
    // The two early returns keep kbps strictly inside the table, so both upper and the entry
    // before it exist.
    const float* upper = std::upper_bound(std::begin(kQualityBitrates), std::end(kQualityBitrates), kbps);
    const float* lower = upper - 1;
    const float step = static_cast<float>(lower - kQualityBitrates) + (kbps - *lower) / (*upper - *lower);
    return step / 10.0f;
}

}  // namespace

bool SetUpVorbis(vorbis_info& info, const VorbisSettings& settings, long channels, long sampleRate)
{
    if (settings.quality >= 0)
        return vorbis_encode_init_vbr(&info, channels, sampleRate, settings.quality) == 0;
    return vorbis_encode_init(&info, channels, sampleRate, settings.maximum, settings.nominal, settings.minimum) == 0;
}

bool VorbisSettingsFit(const VorbisSettings& settings, long channels, long sampleRate)
{
    vorbis_info info;
    vorbis_info_init(&info);
    const bool fits = SetUpVorbis(info, settings, channels, sampleRate);
    // Clearing is needed after a failed set-up too, as vorbis_info_init has already allocated.
    vorbis_info_clear(&info);
    return fits;
}

HRESULT ApplyVorbisParameters(AudioEncoderParams& params, VorbisSettings& settings)
{
    const AudioEncoderParams asked = params;
    params.channels = std::min<LONG>(params.channels, 2);
    params.sampleRate = std::min(std::max(params.sampleRate, kMinRate), kMaxRate);
    VorbisSettings wanted;
    wanted.nominal = params.bitrate > 0 ? params.bitrate : 128000;
    if (params.vbr)
        wanted.quality = QualityFor(wanted.nominal);
    if (!VorbisSettingsFit(wanted, params.channels, params.sampleRate)) {
        // The nearest mean bit rate that this rate and these channels have.
        std::vector<LONG> candidates(std::begin(kBitrates), std::end(kBitrates));
        const LONG kbps = wanted.nominal / 1000;
        // Ordering by distance makes the first fit the nearest: for 100 kbit/s, 96 is tried before
        // 112.
        std::sort(candidates.begin(), candidates.end(),
                  [kbps](LONG a, LONG b) { return std::labs(a - kbps) < std::labs(b - kbps); });
        auto found = std::find_if(candidates.begin(), candidates.end(), [&](LONG candidate) {
            VorbisSettings trial = wanted;
            trial.nominal = candidate * 1000;
            return VorbisSettingsFit(trial, params.channels, params.sampleRate);
        });
        // On this path settings is untouched, but params already holds the clamped channels and
        // rate.
        if (found == candidates.end())
            return E_INVALIDARG;
        wanted.nominal = *found * 1000;
    }
    // An unset bit rate comes back as the rate chosen for it, which also counts as an adjustment.
    params.bitrate = wanted.nominal;
    settings = wanted;
    const bool adjusted = params.channels != asked.channels || params.sampleRate != asked.sampleRate ||
                          params.bitrate != asked.bitrate;
    return adjusted ? S_FALSE : S_OK;
}
