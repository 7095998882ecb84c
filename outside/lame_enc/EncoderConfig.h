// The interface's configuration record applied to a LAME encoder.
#pragma once

#include <BladeMP3EncDLL.h>

#include <lame/lame.h>

// Sets the encoder's parameters from the record (both forms), before
// lame_init_params; BE_ERR_INVALID_FORMAT for an unknown form,
// BE_ERR_INVALID_FORMAT_PARAMETERS for values the encoder cannot take.
BE_ERR ApplyEncoderConfig(const BE_CONFIG& config, lame_t lame);
