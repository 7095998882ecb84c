// "FLV Encoder": Flash video (Sorenson H.263, FLV1) by FFmpeg, set up by the
// XML text of a QVM2x2FLVEncoderDoc.
#pragma once

#include "DShowUnknown.h"

CUnknown* CreateFlvEncoder(IUnknown* outer);
