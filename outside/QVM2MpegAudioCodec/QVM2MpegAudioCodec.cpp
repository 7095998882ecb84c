// "QVM2 MPEG Audio Codec": MPEG audio layers 1 to 3, frames cut anywhere;
// MPEG-1 packets are decoded without their headers, malformed ones dropped.
#include "FfmpegAudioDecoder.h"
#include "FilterModule.h"
#include "Mpeg1Packet.h"
#include "OutsideFilterClsids.h"

namespace {

const FfmpegAudioDecoderKind kDecoder = {&CLSID_Qvm2MpegAudioCodec, L"QVM2 MPEG Audio Codec", &MpegAudioCodecOf};

class CMpegAudioCodec : public CFfmpegAudioDecoderOf<kDecoder>
{
public:
    using CFfmpegAudioDecoderOf::CFfmpegAudioDecoderOf;

protected:
    bool TakePayload(const BYTE*& data, size_t& size) override
    {
        return InputType().subtype != MEDIASUBTYPE_MPEG1Packet || TakeMpeg1Payload(data, size, Mpeg1Stream::Audio);
    }
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_Qvm2MpegAudioCodec, &CreateModuleObject<CMpegAudioCodec>},
};
const int g_FilterModuleClassCount = 1;
