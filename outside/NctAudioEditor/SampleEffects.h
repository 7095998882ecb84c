// The editor's effects on interleaved 16-bit samples: levels are percent of
// the present level (Amplify, Fade) or of full scale (Normalize).
#pragma once

#include <cstddef>
#include <cstdint>

void Amplify(int16_t* samples, size_t frames, unsigned channels, double percent);
void Silence(int16_t* samples, size_t frames, unsigned channels);
// The level goes linearly from fromPercent at the first frame to toPercent at the last.
void Fade(int16_t* samples, size_t frames, unsigned channels, double fromPercent, double toPercent);
void Invert(int16_t* samples, size_t frames, unsigned channels);
// Scales so that the loudest sample reaches percent of full scale: one gain
// for all channels when together is set, else one per channel. Silence stays.
void Normalize(int16_t* samples, size_t frames, unsigned channels, double percent, bool together);
// The frames in reverse order, each frame's channels kept.
void Reverse(int16_t* samples, size_t frames, unsigned channels);
