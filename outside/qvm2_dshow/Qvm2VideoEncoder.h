// "QVM2 Video Encoder": MPEG-4 part 2 video by FFmpeg, set up through the
// option block of IQvm2CodecConfig.
#pragma once

#include "DShowUnknown.h"

CUnknown* CreateQvm2VideoEncoder(IUnknown* outer);
