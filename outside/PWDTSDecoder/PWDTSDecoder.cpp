// "DTS Audio decoder": DTS audio frames, cut anywhere.
#include "FfmpegAudioDecoder.h"
#include "FilterModule.h"
#include "OutsideFilterClsids.h"

namespace {

const FfmpegAudioDecoderKind kDecoder = {&CLSID_PwDtsDecoder, L"DTS Audio decoder", &DtsCodecOf};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwDtsDecoder, &CreateModuleObject<CFfmpegAudioDecoderOf<kDecoder>>},
};
const int g_FilterModuleClassCount = 1;
