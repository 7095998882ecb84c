// The compressed video types that the sources offer, as FFmpeg's decoders
// take them: what the format block tells of the pictures and the codec's
// configuration that it carries.
#pragma once

#include "DShowMediaType.h"

#include <cstdint>

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <vector>

struct VideoStreamSetup
{
    AVCodecID codec = AV_CODEC_ID_NONE;
    // The codec's configuration: an MPEG sequence header, an avcC record
    // (also made from the parameter sets of an MPEG2VIDEOINFO), the headers
    // that follow a VIDEOINFOHEADER.
    std::vector<BYTE> extradata;
    // Whether each sample holds whole pictures; otherwise a parser finds them
    // (MPEG-1/2 video, H.264 with start codes).
    bool wholePictures = true;
    // As the format block tells; 0 where it does not.
    LONG width = 0;
    LONG height = 0;
    REFERENCE_TIME frameTime = 0;
    // The picture aspect ratio of a VIDEOINFOHEADER2 or MPEG2VIDEOINFO; 0 where it tells none.
    LONG aspectX = 0;
    LONG aspectY = 0;
};

VideoStreamSetup VideoStreamSetupOf(const AM_MEDIA_TYPE& type, AVCodecID codec);
