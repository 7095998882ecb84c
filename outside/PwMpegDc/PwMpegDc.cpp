// "Pellworth MPEG Video Decoder": MPEG-1 and MPEG-2 video decoded by FFmpeg.
#include "FfmpegVideoDecoder.h"
#include "FilterModule.h"
#include "OutsideFilterClsids.h"

namespace {

AVCodecID CodecOf(const AM_MEDIA_TYPE& type)
{
    if (type.majortype != MEDIATYPE_Video)
        return AV_CODEC_ID_NONE;
    if (type.subtype == MEDIASUBTYPE_MPEG1Payload || type.subtype == MEDIASUBTYPE_MPEG1Video)
        return AV_CODEC_ID_MPEG1VIDEO;
    if (type.subtype == MEDIASUBTYPE_MPEG2_VIDEO)
        return AV_CODEC_ID_MPEG2VIDEO;
    return AV_CODEC_ID_NONE;
}

const FfmpegVideoDecoderKind kDecoder = {&CLSID_PwMpegVideoDecoder, L"Pellworth MPEG Video Decoder", &CodecOf};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwMpegVideoDecoder, &CreateModuleObject<CFfmpegVideoDecoderOf<kDecoder>>},
};
const int g_FilterModuleClassCount = 1;
