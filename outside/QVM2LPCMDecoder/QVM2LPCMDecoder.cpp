// "PW LPCM DVD Audio decoder": a stand-in decoder of the LPCM audio of DVDs; it delivers silence.
#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "StandInDecoder.h"

namespace {

bool Accepts(const AM_MEDIA_TYPE& type)
{
    return type.majortype == MEDIATYPE_Audio && type.subtype == MEDIASUBTYPE_DVD_LPCM_AUDIO;
}

const StandInDecoderKind kDecoder = {&CLSID_PwLpcmDecoder, L"PW LPCM DVD Audio decoder", false, &Accepts};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwLpcmDecoder, &CreateModuleObject<CStandInDecoderOf<kDecoder>>},
};
const int g_FilterModuleClassCount = 1;
