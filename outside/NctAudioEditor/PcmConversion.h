// Sound taken into another rate or channel count (libswresample): a mono
// source goes to both channels, stereo is mixed down to one.
#pragma once

#include "PcmClip.h"

HRESULT ConvertClip(const PcmClip& source, DWORD sampleRate, WORD channels, PcmClip& converted);
