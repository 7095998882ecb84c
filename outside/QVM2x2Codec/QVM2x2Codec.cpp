// "H264 Decoder": a stand-in decoder of H.264 video; it delivers blank pictures.
#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "StandInDecoder.h"

namespace {

bool Accepts(const AM_MEDIA_TYPE& type)
{
    const DWORD first = type.subtype.Data1;
    for (const char* fourcc : {"H264", "h264", "AVCC", "AVC1", "avc1", "X264", "x264", "VSSH"})
        if (first == FourccOf(fourcc))
            return type.majortype == MEDIATYPE_Video;
    return false;
}

const StandInDecoderKind kDecoder = {&CLSID_Qvm2H264Decoder, L"H264 Decoder", &Accepts};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_Qvm2H264Decoder, &CreateModuleObject<CStandInDecoderOf<kDecoder>>},
};
const int g_FilterModuleClassCount = 1;
