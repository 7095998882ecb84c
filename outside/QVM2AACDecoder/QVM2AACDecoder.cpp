// "PW AAC Audio Decoder": a stand-in decoder of AAC audio; it delivers silence.
#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "StandInDecoder.h"

namespace {

bool Accepts(const AM_MEDIA_TYPE& type)
{
    return type.majortype == MEDIATYPE_Audio && (type.subtype.Data1 == 0x0AAC || BaseSubtypeField(type.subtype) == 0x00FF);
}

const StandInDecoderKind kDecoder = {&CLSID_PwAacDecoder, L"PW AAC Audio Decoder", false, &Accepts};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwAacDecoder, &CreateModuleObject<CStandInDecoderOf<kDecoder>>},
};
const int g_FilterModuleClassCount = 1;
