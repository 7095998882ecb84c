// "PW AMR Decoder": a stand-in decoder of AMR audio; it delivers silence.
#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "StandInDecoder.h"

namespace {

bool Accepts(const AM_MEDIA_TYPE& type)
{
    const DWORD first = type.subtype.Data1;
    return type.majortype == MEDIATYPE_Audio && (first == 0x003A || first == 0x414D524E || first == 0x414D5257);
}

const StandInDecoderKind kDecoder = {&CLSID_PwAmrDecoder, L"PW AMR Decoder", false, &Accepts};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwAmrDecoder, &CreateModuleObject<CStandInDecoderOf<kDecoder>>},
};
const int g_FilterModuleClassCount = 1;
