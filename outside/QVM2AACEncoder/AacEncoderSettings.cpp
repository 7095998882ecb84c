/*
 * Checks the ranges of the AAC settings and writes them into an FFmpeg context, where a positive
 * quality takes precedence over the bit rate.
 */
#include "AacEncoderSettings.h"

#include "IAacEncoderSettings.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// FFmpeg's AAC encoder is usable from quality 0.1 to about 2 (its own scale).
const double kLowestScale = 0.1;
const double kHighestScale = 2.0;

}  // namespace

bool AacBitrateFits(LONG bitrate)
{
    return bitrate >= 8000 && bitrate <= 320000;
}

bool AacQualityFits(LONG quality)
{
    return quality >= AAC_ENCODER_MIN_QUALITY && quality <= AAC_ENCODER_MAX_QUALITY;
}

void ApplyAacSettings(const AacEncoderSettings& settings, AVCodecContext& context)
{
    if (settings.quality > 0) {
        // Maps linearly, with quality 1 giving 0.1 and 100 giving 2.0. The floating-point factor
        // comes first, so no integer division truncates.
        const double scale = kLowestScale + (kHighestScale - kLowestScale) *
                                                (settings.quality - AAC_ENCODER_MIN_QUALITY) /
                                                (AAC_ENCODER_MAX_QUALITY - AAC_ENCODER_MIN_QUALITY);
        context.flags |= AV_CODEC_FLAG_QSCALE;
        // FFmpeg takes the scale in lambda units, 118 to a step: 2.0 becomes 236.
        context.global_quality = static_cast<int>(scale * FF_QP2LAMBDA + 0.5);
        context.bit_rate = 0;
        return;
    }
    context.bit_rate = settings.bitrate;
}
