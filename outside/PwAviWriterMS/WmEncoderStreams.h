// The inputs of an ASF/WMV file that the writer encodes itself: pictures to
// WMV2 or MPEG-4 part 2 ("MP4S"), 16-bit PCM to WMA version 2.
#pragma once

#include "MuxInputStream.h"
#include "WmStreamProfile.h"
#include "WmaEncoderStream.h"

// Pictures of YV12, YUY2, RGB32 or RGB24 in a VIDEOINFOHEADER.
bool IsUncompressedPictureType(const AM_MEDIA_TYPE& type);
// Scaled to the profile's size when it gives one.
HRESULT MakeVideoEncoderStream(const AM_MEDIA_TYPE& type, const WmVideoProfile& profile,
                               std::unique_ptr<CMuxInputStream>& stream);
// 16-bit PCM to WMA 2 of the profile's rate, channels and bit rate.
HRESULT MakeWmaEncoderStream(const AM_MEDIA_TYPE& type, const WmAudioProfile& profile,
                             std::unique_ptr<CMuxInputStream>& stream);
