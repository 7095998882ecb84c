// "H263/FLV Decoder": a stand-in decoder of H.263 and Flash (Sorenson) video; it delivers blank pictures.
#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "StandInDecoder.h"

namespace {

bool Accepts(const AM_MEDIA_TYPE& type)
{
    const DWORD first = type.subtype.Data1;
    for (const char* fourcc : {"H263", "h263", "FLV1", "flv1"})
        if (first == FourccOf(fourcc))
            return type.majortype == MEDIATYPE_Video;
    return false;
}

const StandInDecoderKind kDecoder = {&CLSID_H263FlvDecoder, L"H263/FLV Decoder", &Accepts};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_H263FlvDecoder, &CreateModuleObject<CStandInDecoderOf<kDecoder>>},
};
const int g_FilterModuleClassCount = 1;
