// "QVM2 MPEG Audio Codec": a stand-in decoder of MPEG audio layers 1 to 3; it delivers silence.
#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "StandInDecoder.h"

namespace {

bool Accepts(const AM_MEDIA_TYPE& type)
{
    const DWORD tag = BaseSubtypeField(type.subtype);
    return type.majortype == MEDIATYPE_Audio &&
           (type.subtype == MEDIASUBTYPE_MPEG1Packet || type.subtype == MEDIASUBTYPE_MPEG1Payload ||
            type.subtype == MEDIASUBTYPE_MPEG2_AUDIO || tag == 0x0050 || tag == 0x0055);
}

const StandInDecoderKind kDecoder = {&CLSID_Qvm2MpegAudioCodec, L"QVM2 MPEG Audio Codec", false, &Accepts};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_Qvm2MpegAudioCodec, &CreateModuleObject<CStandInDecoderOf<kDecoder>>},
};
const int g_FilterModuleClassCount = 1;
