// "PW LPCM DVD Audio decoder": the LPCM audio of DVDs, samples of the payload after the sub-stream and audio frame
// headers, cut anywhere; bits, rate and channels come from the wave format.
#include "FfmpegAudioDecoder.h"
#include "FilterModule.h"
#include "OutsideFilterClsids.h"

namespace {

const FfmpegAudioDecoderKind kDecoder = {&CLSID_PwLpcmDecoder, L"PW LPCM DVD Audio decoder", &LpcmCodecOf};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwLpcmDecoder, &CreateModuleObject<CFfmpegAudioDecoderOf<kDecoder>>},
};
const int g_FilterModuleClassCount = 1;
