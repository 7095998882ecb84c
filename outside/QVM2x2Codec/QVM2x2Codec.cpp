// "H264 Decoder": H.264 video decoded by FFmpeg, length-prefixed with its
// parameter sets in the format block (AVC1) or with start codes; and the
// H.264 encoder.
#include "FfmpegVideoDecoder.h"
#include "FilterModule.h"
#include "H264Encoder.h"
#include "OutsideFilterClsids.h"
#include "StandInTypes.h"

namespace {

AVCodecID CodecOf(const AM_MEDIA_TYPE& type)
{
    const DWORD first = type.subtype.Data1;
    for (const char* fourcc : {"H264", "h264", "AVCC", "AVC1", "avc1", "X264", "x264", "VSSH"})
        if (first == FourccOf(fourcc))
            return type.majortype == MEDIATYPE_Video ? AV_CODEC_ID_H264 : AV_CODEC_ID_NONE;
    return AV_CODEC_ID_NONE;
}

const FfmpegVideoDecoderKind kDecoder = {&CLSID_Qvm2H264Decoder, L"H264 Decoder", &CodecOf, false};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_Qvm2H264Decoder, &CreateModuleObject<CFfmpegVideoDecoderOf<kDecoder>>},
    {&CLSID_Qvm2H264Encoder, &CreateH264Encoder},
};
const int g_FilterModuleClassCount = 2;
