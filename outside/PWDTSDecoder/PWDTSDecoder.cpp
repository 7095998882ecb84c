// "DTS Audio decoder": a stand-in decoder of DTS audio; it delivers silence.
#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "StandInDecoder.h"

namespace {

bool Accepts(const AM_MEDIA_TYPE& type)
{
    return type.majortype == MEDIATYPE_Audio && (type.subtype.Data1 == 0xFFAA || BaseSubtypeField(type.subtype) == 0x2001);
}

const StandInDecoderKind kDecoder = {&CLSID_PwDtsDecoder, L"DTS Audio decoder", false, &Accepts};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwDtsDecoder, &CreateModuleObject<CStandInDecoderOf<kDecoder>>},
};
const int g_FilterModuleClassCount = 1;
