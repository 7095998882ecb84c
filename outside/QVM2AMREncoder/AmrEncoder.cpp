// "PW AMR Encoder": 8000 Hz mono 16-bit PCM into AMR-NB frames in the storage
// format (each led by its table-of-contents byte), wave format tag 0x003A.
// The batch encoder's chain delivers exactly that input; other input is
// refused. The bit rate (IAudioEncoderParams) picks the codec's mode.
#include "FfmpegAudioEncoder.h"
#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "StandInTypes.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <atomic>
#include <iterator>

namespace {

const WORD kAmrTag = 0x003A;
struct AmrMode
{
    LONG bitrate;
    DWORD frameBytes;  // a 20 ms frame with its table-of-contents byte
};
const AmrMode kModes[] = {{4750, 13}, {5150, 14}, {5900, 16},  {6700, 18},
                          {7400, 20}, {7950, 21}, {10200, 27}, {12200, 32}};

// The highest mode up to the bit rate, the lowest below them all.
const AmrMode& ModeOf(LONG bitrate)
{
    const AmrMode* mode = &kModes[0];
    for (const AmrMode& m : kModes)
        if (m.bitrate <= bitrate)
            mode = &m;
    return *mode;
}

class CAmrEncoder : public CFfmpegAudioEncoder
{
public:
    explicit CAmrEncoder(IUnknown* outer) : CFfmpegAudioEncoder(L"PW AMR Encoder", outer, CLSID_PwAmrEncoder) {}

protected:
    const char* EncoderName() const override { return "libopencore_amrnb"; }

    HRESULT CheckInputFormat(const PcmFormat& input) override
    {
        return input.bitsPerSample == 16 && input.channels == 1 && input.sampleRate == 8000 ? S_OK
                                                                                            : VFW_E_TYPE_NOT_ACCEPTED;
    }

    HRESULT Configure(AVCodecContext& context, const PcmFormat&) override
    {
        context.bit_rate = m_bitrate;
        return S_OK;
    }

    HRESULT OutputTypeOf(const AVCodecContext& context, const PcmFormat&, CMediaType& output) override
    {
        const DWORD byteRate = ModeOf(static_cast<LONG>(context.bit_rate)).frameBytes * 50;
        output = MakeAudioType(BaseSubtype(kAmrTag), MakeWaveFormat(kAmrTag, 1, 8000, byteRate));
        return S_OK;
    }

    HRESULT ApplyParameters(AudioEncoderParams& params) override
    {
        const AudioEncoderParams asked = params;
        params.sampleRate = 8000;
        params.channels = 1;
        params.bitrate = ModeOf(params.bitrate).bitrate;
        m_bitrate = params.bitrate;
        return asked.sampleRate == params.sampleRate && asked.channels == params.channels &&
                       asked.bitrate == params.bitrate
                   ? S_OK
                   : S_FALSE;
    }

private:
    std::atomic<LONG> m_bitrate{kModes[std::size(kModes) - 1].bitrate};
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwAmrEncoder, &CreateModuleObject<CAmrEncoder>},
};
const int g_FilterModuleClassCount = 1;
