// "PW AAC Audio Decoder": AAC audio, raw access units with the AudioSpecificConfig in the wave format or ADTS frames
// cut anywhere.
#include "FfmpegAudioDecoder.h"
#include "FilterModule.h"
#include "OutsideFilterClsids.h"

namespace {

const FfmpegAudioDecoderKind kDecoder = {&CLSID_PwAacDecoder, L"PW AAC Audio Decoder", &AacCodecOf};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwAacDecoder, &CreateModuleObject<CFfmpegAudioDecoderOf<kDecoder>>},
};
const int g_FilterModuleClassCount = 1;
