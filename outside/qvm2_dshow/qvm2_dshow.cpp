// "QVM2 Video Decoder": MPEG-4 part 2 video (DivX 4 and later, XviD, the
// MPEG-4 tracks of MP4 files) and Microsoft MPEG-4 version 3 (DivX 3)
// decoded by FFmpeg, one picture to a sample. It takes any option that its
// configuration interface is given. Also the module of the encoder of the
// same family.
#include "FfmpegVideoDecoder.h"
#include "FilterModule.h"
#include "IQvm2CodecConfig.h"
#include "OutsideFilterClsids.h"
#include "Qvm2VideoEncoder.h"
#include "StandInTypes.h"

#include <dvdmedia.h>

#include <cctype>

namespace {

// The codec of a FOURCC, in any case.
AVCodecID CodecOfFourcc(DWORD fourcc)
{
    static const struct
    {
        const char* fourcc;
        AVCodecID codec;
    } kCodecs[] = {
        {"DX50", AV_CODEC_ID_MPEG4},     {"DIVX", AV_CODEC_ID_MPEG4},     {"XVID", AV_CODEC_ID_MPEG4},
        {"XVIX", AV_CODEC_ID_MPEG4},     {"MP4V", AV_CODEC_ID_MPEG4},     {"MP4S", AV_CODEC_ID_MPEG4},
        {"FMP4", AV_CODEC_ID_MPEG4},     {"RMP4", AV_CODEC_ID_MPEG4},     {"DM4V", AV_CODEC_ID_MPEG4},
        {"3IV2", AV_CODEC_ID_MPEG4},     {"3IVX", AV_CODEC_ID_MPEG4},     {"QVM2", AV_CODEC_ID_MPEG4},
        {"DIV3", AV_CODEC_ID_MSMPEG4V3}, {"DIV4", AV_CODEC_ID_MSMPEG4V3}, {"DIV5", AV_CODEC_ID_MSMPEG4V3},
        {"DIV6", AV_CODEC_ID_MSMPEG4V3}, {"MP43", AV_CODEC_ID_MSMPEG4V3}, {"AP41", AV_CODEC_ID_MSMPEG4V3},
        {"COL0", AV_CODEC_ID_MSMPEG4V3}, {"COL1", AV_CODEC_ID_MSMPEG4V3},
    };
    DWORD upper = 0;
    for (int shift = 0; shift < 32; shift += 8)
        upper |= static_cast<DWORD>(std::toupper(static_cast<int>((fourcc >> shift) & 0xFF))) << shift;
    for (const auto& entry : kCodecs)
        if (upper == FourccOf(entry.fourcc))
            return entry.codec;
    return AV_CODEC_ID_NONE;
}

AVCodecID CodecOf(const AM_MEDIA_TYPE& type)
{
    if (type.majortype != MEDIATYPE_Video)
        return AV_CODEC_ID_NONE;
    if (const auto* info = FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_VideoInfo))
        return CodecOfFourcc(info->bmiHeader.biCompression);
    if (const auto* info2 = FormatBlockAs<VIDEOINFOHEADER2>(type, FORMAT_VideoInfo2))
        return CodecOfFourcc(info2->bmiHeader.biCompression);
    return AV_CODEC_ID_NONE;
}

const FfmpegVideoDecoderKind kDecoder = {&CLSID_Qvm2VideoDecoder, L"QVM2 Video Decoder", &CodecOf, false};

class CQvm2VideoDecoder : public CFfmpegVideoDecoder, public IQvm2CodecConfig
{
public:
    explicit CQvm2VideoDecoder(IUnknown* outer) : CFfmpegVideoDecoder(outer, kDecoder) {}

    DSHOW_FORWARD_IUNKNOWN

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_IQvm2CodecConfig)
            return GetInterface(static_cast<IQvm2CodecConfig*>(this), ppv);
        return CFfmpegVideoDecoder::NonDelegatingQueryInterface(riid, ppv);
    }

    HRESULT STDMETHODCALLTYPE SetOption(int, void* data, int) override { return data ? S_OK : E_POINTER; }
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_Qvm2VideoDecoder, &CreateModuleObject<CQvm2VideoDecoder>},
    {&CLSID_Qvm2VideoEncoder, &CreateQvm2VideoEncoder},
};
const int g_FilterModuleClassCount = 2;
