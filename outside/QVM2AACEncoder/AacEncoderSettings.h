// What the AAC encoder is told to aim at, and how FFmpeg's encoder is set for it.
#pragma once

#include <windows.h>

struct AVCodecContext;

struct AacEncoderSettings
{
    LONG bitrate = 128000;  // bit/s; 0 while quality rules
    LONG quality = 0;       // 1 to 100; 0 while the bit rate rules
};

// The bit rates and qualities that the encoder takes.
bool AacBitrateFits(LONG bitrate);
bool AacQualityFits(LONG quality);

// Bit rate or quality into the context.
void ApplyAacSettings(const AacEncoderSettings& settings, AVCodecContext& context);
