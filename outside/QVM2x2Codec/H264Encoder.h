// "H264 Encoder": H.264 by OpenH264 through FFmpeg, set up by the XML text
// of a QVM2x2PropertyAVCProfile, delivering length-prefixed pictures with
// their parameter sets in an AVC1 type.
#pragma once

#include "DShowUnknown.h"

CUnknown* CreateH264Encoder(IUnknown* outer);
