// "PW AMR Decoder": AMR narrow and wide band audio, each sample whole frames in the storage format (a table-of-
// contents byte before each frame).
#include "FfmpegAudioDecoder.h"
#include "FilterModule.h"
#include "OutsideFilterClsids.h"

namespace {

const FfmpegAudioDecoderKind kDecoder = {&CLSID_PwAmrDecoder, L"PW AMR Decoder", &AmrCodecOf};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwAmrDecoder, &CreateModuleObject<CFfmpegAudioDecoderOf<kDecoder>>},
};
const int g_FilterModuleClassCount = 1;
