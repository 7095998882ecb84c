// "Pellworth MPEG Video Decoder": a stand-in decoder of MPEG-1 and MPEG-2 video; it delivers blank pictures.
#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "StandInDecoder.h"

namespace {

bool Accepts(const AM_MEDIA_TYPE& type)
{
    return type.majortype == MEDIATYPE_Video &&
           (type.subtype == MEDIASUBTYPE_MPEG1Packet || type.subtype == MEDIASUBTYPE_MPEG1Payload ||
            type.subtype == MEDIASUBTYPE_MPEG1Video || type.subtype == MEDIASUBTYPE_MPEG1VideoCD ||
            type.subtype == MEDIASUBTYPE_MPEG2_VIDEO);
}

const StandInDecoderKind kDecoder = {&CLSID_PwMpegVideoDecoder, L"Pellworth MPEG Video Decoder", &Accepts};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwMpegVideoDecoder, &CreateModuleObject<CStandInDecoderOf<kDecoder>>},
};
const int g_FilterModuleClassCount = 1;
