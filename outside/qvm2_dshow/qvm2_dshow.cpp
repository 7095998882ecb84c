// "QVM2 Video Decoder": a stand-in decoder of the MPEG-4 family (DivX, XviD,
// MPEG-4 part 2); it delivers blank pictures and takes any option that its
// configuration interface is given.
#include "FilterModule.h"
#include "IQvm2CodecConfig.h"
#include "OutsideFilterClsids.h"
#include "StandInDecoder.h"

#include <dvdmedia.h>

namespace {

bool IsMpeg4Family(DWORD fourcc)
{
    for (const char* member : {"DX50", "DIV3", "DIV4", "DIV5", "DIV6", "DIVX", "divx", "MP4V", "mp4v", "MP4S", "mp4s",
                               "xvid", "XVID", "XVIX", "FMP4", "fmp4", "3IVX", "QVM2", "qvm2"})
        if (fourcc == FourccOf(member))
            return true;
    return false;
}

bool Accepts(const AM_MEDIA_TYPE& type)
{
    if (type.majortype != MEDIATYPE_Video)
        return false;
    if (const auto* info = FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_VideoInfo))
        return IsMpeg4Family(info->bmiHeader.biCompression);
    if (const auto* info2 = FormatBlockAs<VIDEOINFOHEADER2>(type, FORMAT_VideoInfo2))
        return IsMpeg4Family(info2->bmiHeader.biCompression);
    return false;
}

const StandInDecoderKind kDecoder = {&CLSID_Qvm2VideoDecoder, L"QVM2 Video Decoder", &Accepts};

class CQvm2VideoDecoder : public CStandInDecoder, public IQvm2CodecConfig
{
public:
    explicit CQvm2VideoDecoder(IUnknown* outer) : CStandInDecoder(outer, kDecoder) {}

    DSHOW_FORWARD_IUNKNOWN

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_IQvm2CodecConfig)
            return GetInterface(static_cast<IQvm2CodecConfig*>(this), ppv);
        return CStandInDecoder::NonDelegatingQueryInterface(riid, ppv);
    }

    HRESULT STDMETHODCALLTYPE SetOption(int, void* data, int) override
    {
        return data ? S_OK : E_POINTER;
    }
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_Qvm2VideoDecoder, &CreateModuleObject<CQvm2VideoDecoder>},
};
const int g_FilterModuleClassCount = 1;
