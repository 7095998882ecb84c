// "QVM2 MPEG Audio Codec": MPEG audio layers 1 to 3, frames cut anywhere.
#include "FfmpegAudioDecoder.h"
#include "FilterModule.h"
#include "OutsideFilterClsids.h"

namespace {

const FfmpegAudioDecoderKind kDecoder = {&CLSID_Qvm2MpegAudioCodec, L"QVM2 MPEG Audio Codec", &MpegAudioCodecOf};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_Qvm2MpegAudioCodec, &CreateModuleObject<CFfmpegAudioDecoderOf<kDecoder>>},
};
const int g_FilterModuleClassCount = 1;
