// Sound taken into another rate or channel count (libswresample): a mono
// source goes to both channels, stereo is mixed down to one.
#pragma once

#include "PcmClip.h"

// E_INVALIDARG for a rate under kMinSampleRate or no channels.
HRESULT ConvertClip(const PcmClip& source, DWORD sampleRate, WORD channels, PcmClip& converted);

// How many frames the source's sound lasts at another rate.
ULONGLONG ConvertedFrames(const PcmClip& source, DWORD sampleRate);
