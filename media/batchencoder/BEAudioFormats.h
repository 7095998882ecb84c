// The formats of the destination audio stream: the 16-bit PCM that each
// encoder is handed, and the LAME encoder's configuration record.
#pragma once

#include "ILameWrapperConfig.h"

#include <windows.h>
#include <mmreg.h>

class CPSDOM;
class CDSLibBECmAudioSettingsLameEncoder;

// 16-bit PCM of the channels and rate, without extra bytes.
WAVEFORMATEX BEPcm16Format(WORD channels, DWORD samplesPerSec);
// Whether both are the same PCM: tag, bits, channels, rate, block alignment
// and bytes per second.
bool BESamePcmFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b);
// What the encoder of the chosen item takes from a source of that format:
// AMR and G.726 8000 Hz mono, the others their chosen sample rate and
// stereo mode (mono or two channels), the source's rate and channels where
// the item leaves them open (AAC two channels). E_INVALIDARG for an item
// of no audio encoder.
HRESULT BEAudioTargetFormat(CPSDOM* item, const WAVEFORMATEX& source, WAVEFORMATEX& target);

// The record that asks the encoder for its configuration: zero but for its
// kind 256, version 1 and size 331.
LameWrapperConfigBlock BELameConfigRequest();
// Writes the chosen sample rate, bit rate (kbit/s) and, when the item has
// one, stereo mode into the encoder's record; nothing else changes.
void BEApplyLameSettings(CDSLibBECmAudioSettingsLameEncoder& item, LameWrapperConfigBlock& config);
