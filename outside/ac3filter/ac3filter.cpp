// "AC3 Decoder": a stand-in decoder of AC-3 audio; it delivers silence and
// answers its control interface with the values it was given.
#include "FilterModule.h"
#include "IAc3DecoderControl.h"
#include "OutsideFilterClsids.h"
#include "StandInDecoder.h"

namespace {

bool Accepts(const AM_MEDIA_TYPE& type)
{
    const DWORD tag = BaseSubtypeField(type.subtype);
    return type.majortype == MEDIATYPE_Audio && (type.subtype == MEDIASUBTYPE_DOLBY_AC3 || tag == 0x0092 ||
                                                 tag == 0x0240 || tag == 0x0241 || tag == 0x2000);
}

const StandInDecoderKind kDecoder = {&CLSID_Ac3Decoder, L"AC3 Decoder", false, &Accepts};

class CAc3Decoder : public CStandInDecoder, public IAc3DecoderControl
{
public:
    explicit CAc3Decoder(IUnknown* outer) : CStandInDecoder(outer, kDecoder) {}

    DSHOW_FORWARD_IUNKNOWN

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_IAc3DecoderControl)
            return GetInterface(static_cast<IAc3DecoderControl*>(this), ppv);
        return CStandInDecoder::NonDelegatingQueryInterface(riid, ppv);
    }

    HRESULT STDMETHODCALLTYPE Unused3() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused4() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused5() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused6() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused7() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused8() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused9() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused10() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused11() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused13() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetLevels(double* first, double* second) override
    {
        if (!first || !second)
            return E_POINTER;
        *first = *second = m_level;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetLevel(double value) override
    {
        m_level = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unused16() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused17() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused18() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused19() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unused20() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetOption21(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Unused22() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetOption23(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Unused24() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetState(int* flag, double* first, double* second) override
    {
        if (!flag || !first || !second)
            return E_POINTER;
        *flag = 1;
        *first = *second = m_level;
        return S_OK;
    }

private:
    double m_level = 0;
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_Ac3Decoder, &CreateModuleObject<CAc3Decoder>},
};
const int g_FilterModuleClassCount = 1;
