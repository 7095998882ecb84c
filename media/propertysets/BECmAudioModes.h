// The stereo mode and the bitrate control mode of an audio encoder.
#pragma once

#include "PSEnumChoice.h"

// Stereo 0, Joint Stereo 1 (chosen), Dual Channel 2, Mono 3. Has no
// dependencies part: a new choice is stored and announced to nobody.
class CDSCDSLibBECmAudioSettingsStereomode : public CPSEnumChoiceOf<CDSCDSLibBECmAudioSettingsStereomode>
{
public:
    static const PSChoiceDescription& Description();
};

// CBR 0 (chosen), ABR 1, VBR 2, QBR 3 (hidden until shown). A new choice is
// announced, so the encoder settings can enable their bitrate or quality.
class CDSCDSLibBECmAudioBitrateMode : public CPSEnumChoiceOf<CDSCDSLibBECmAudioBitrateMode>
{
public:
    static const PSChoiceDescription& Description();
};
