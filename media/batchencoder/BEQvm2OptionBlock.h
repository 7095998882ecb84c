// The QVM2 MPEG-4 encoder's option block as the destination video stream
// fills it from its settings: the settings of one pass, the statistics file
// of a first pass and the resize.
#pragma once

#include "BEVideoGeometry.h"
#include "IQvm2CodecConfig.h"

#include <string>

class CDSLibBECmVideoSettingQVM2;

// Whether the item asks the encoder to resize (a resize method other than off).
bool BEQvm2ResizeAsked(CDSLibBECmVideoSettingQVM2& item);

// The block for the pass (0 single, 1 first, 2 second); the statistics path
// goes in for the passes of two. E_INVALIDARG when the path does not fit.
HRESULT BEMakeQvm2OptionBlock(CDSLibBECmVideoSettingQVM2& item, int pass, const std::string& statsPath,
                              const BEEncoderResize& resize, Qvm2EncoderOptions& block);
// A block that is zero but for its version 5: the reset of option 3.
Qvm2EncoderOptions BEQvm2ResetBlock();
