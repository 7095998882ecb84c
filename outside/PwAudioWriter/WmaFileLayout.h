// A WMA file: 16-bit PCM of up to two channels and 48 kHz, encoded to WMA
// version 2 (128 kbit/s in stereo, 64 in mono) in an ASF file that carries
// the tags.
#pragma once

#include "AudioSinkFilter.h"
#include "AudioTags.h"
#include "PcmFormat.h"

#include <memory>

HRESULT CreateWmaLayout(const PcmFormat& pcm, const CAudioTags& tags, std::unique_ptr<CAudioFileLayout>& layout);
