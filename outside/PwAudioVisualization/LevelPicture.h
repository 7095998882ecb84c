// The picture that "PW Visualization" shows for a stretch of PCM: the
// waveform of the first channel across the upper part and one level bar per
// channel (up to eight) below it, on a dark background. Silence leaves a flat
// line and empty bars; a louder sound draws a taller wave and longer bars.
#pragma once

#include "PcmFormat.h"

#include <cstdint>

constexpr LONG kLevelPictureWidth = 320;
constexpr LONG kLevelPictureHeight = 240;

// Draws the frames into a bottom-up RGB32 picture of the size above.
void DrawLevelPicture(const PcmFormat& format, const BYTE* pcm, size_t frames, uint32_t* pixels);
