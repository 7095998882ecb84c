// "H263/FLV Decoder": H.263 and Flash (Sorenson) video decoded by FFmpeg,
// one picture to a sample; and the Flash video encoder.
#include "FfmpegVideoDecoder.h"
#include "FilterModule.h"
#include "FlvEncoder.h"
#include "OutsideFilterClsids.h"
#include "StandInTypes.h"

namespace {

AVCodecID CodecOf(const AM_MEDIA_TYPE& type)
{
    if (type.majortype != MEDIATYPE_Video)
        return AV_CODEC_ID_NONE;
    const DWORD first = type.subtype.Data1;
    if (first == FourccOf("H263") || first == FourccOf("h263"))
        return AV_CODEC_ID_H263;
    if (first == FourccOf("FLV1") || first == FourccOf("flv1"))
        return AV_CODEC_ID_FLV1;
    return AV_CODEC_ID_NONE;
}

const FfmpegVideoDecoderKind kDecoder = {&CLSID_H263FlvDecoder, L"H263/FLV Decoder", &CodecOf, false};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_H263FlvDecoder, &CreateModuleObject<CFfmpegVideoDecoderOf<kDecoder>>},
    {&CLSID_FlvEncoder, &CreateFlvEncoder},
};
const int g_FilterModuleClassCount = 2;
