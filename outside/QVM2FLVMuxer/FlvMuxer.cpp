// "FLV File format muxer": FLV1 (Sorenson H.263) or H.264 video on pin 0 and
// MP3 or AAC audio on pin 1 into a Flash Video file named through
// IFileSinkFilter.
#include "FfmpegFileMuxer.h"
#include "FilterModule.h"
#include "OutsideFilterClsids.h"

namespace {

class CFlvMuxer : public CFfmpegFileMuxer
{
public:
    explicit CFlvMuxer(IUnknown* outer)
        : CFfmpegFileMuxer(L"FLV File format muxer", outer, CLSID_FlvFileMuxer, {L"Video", L"Audio"})
    {
    }

protected:
    HRESULT CheckInputType(int pin, const AM_MEDIA_TYPE& type) override
    {
        const AVCodecID codec = MuxCodecOf(type);
        const bool fits = pin == 0 ? codec == AV_CODEC_ID_FLV1 || codec == AV_CODEC_ID_H264
                                   : codec == AV_CODEC_ID_MP3 || codec == AV_CODEC_ID_AAC;
        return fits ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

    HRESULT CreateStream(int, const AM_MEDIA_TYPE& type, std::unique_ptr<CMuxInputStream>& stream) override
    {
        return MakePassThroughStream(type, false, stream);
    }

    const char* MuxerName() override { return "flv"; }
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_FlvFileMuxer, &CreateModuleObject<CFlvMuxer>},
};
const int g_FilterModuleClassCount = 1;
