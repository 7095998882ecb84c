/*
 * Provides an encoder filter that can be created through COM without being installed.
 * FakeQvm2EncoderClass registers a static class factory; the factory makes the filter and
 * remembers the newest one, so a test can reach an encoder that other code created and read the
 * options it received. The filter itself takes part in format negotiation and passes on samples
 * without encoding anything.
 */
#include "FakeQvm2Encoder.h"

#include <cstring>

// {5E1F0C2A-7B3D-4C8E-9A61-2D4F8B7C0E13}
const CLSID CFakeQvm2Encoder::kClsid = {0x5E1F0C2A, 0x7B3D, 0x4C8E, {0x9A, 0x61, 0x2D, 0x4F, 0x8B, 0x7C, 0x0E, 0x13}};

namespace {

// Holds no reference: the pointer is good only while someone else keeps the encoder alive.
CFakeQvm2Encoder* g_last = nullptr;

class Factory : public IClassFactory
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is a static object, so its counts are constants and handing out a pointer needs
    // no AddRef.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* encoder = new CFakeQvm2Encoder;
        const HRESULT hr = encoder->NonDelegatingQueryInterface(riid, ppv);
        // The caller got no reference in this case, so the filter is deleted directly, and g_last
        // keeps its earlier value.
        if (FAILED(hr)) {
            delete encoder;
            return hr;
        }
        g_last = encoder;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace

CFakeQvm2Encoder::CFakeQvm2Encoder() : CTransformFilter(L"Fake QVM2 encoder", nullptr, kClsid)
{
}

HRESULT STDMETHODCALLTYPE CFakeQvm2Encoder::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // The options interface is answered here; all other requests, IUnknown included, go to the
    // base class.
    if (ppv && riid == IID_IQvm2CodecConfig)
        return GetInterface(static_cast<IQvm2CodecConfig*>(this), ppv);
    return CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CFakeQvm2Encoder::SetOption(int option, void* data, int reserved)
{
    if (!data || reserved != 0)
        return E_INVALIDARG;
    Qvm2EncoderOptions block;
    // Copies the block, so the caller may reuse its memory; data must point to at least a whole
    // Qvm2EncoderOptions.
    std::memcpy(&block, data, sizeof block);
    options.emplace_back(option, block);
    return S_OK;
}

HRESULT CFakeQvm2Encoder::CheckInputType(const AM_MEDIA_TYPE& type)
{
    const bool uncompressed = type.subtype == MEDIASUBTYPE_RGB24 || type.subtype == MEDIASUBTYPE_RGB32 ||
                              type.subtype == MEDIASUBTYPE_YUY2 || type.subtype == MEDIASUBTYPE_YV12;
    // The format block is checked here because GetOutputType writes through a VIDEOINFOHEADER
    // pointer without a check of its own.
    return type.majortype == MEDIATYPE_Video && uncompressed && FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_VideoInfo)
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CFakeQvm2Encoder::GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output)
{
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    HRESULT hr = output.Set(input);
    if (FAILED(hr))
        return hr;
    // MPEG-4 pictures named by their FOURCC.
    output.subtype = GUID{0x44495658, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    output.bFixedSizeSamples = FALSE;
    output.bTemporalCompression = TRUE;
    // Changes the output's own copy of the block, so that the header names the same format as the
    // subtype.
    reinterpret_cast<VIDEOINFOHEADER*>(output.pbFormat)->bmiHeader.biCompression = 0x44495658;
    return S_OK;
}

HRESULT CFakeQvm2Encoder::DecideBufferSize(const AM_MEDIA_TYPE&, IMemAllocator* allocator,
                                           ALLOCATOR_PROPERTIES* request)
{
    request->cBuffers = 1;
    // Sixteen bytes are plenty, as Transform declares a length of 1.
    request->cbBuffer = 16;
    request->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual;
    return allocator->SetProperties(request, &actual);
}

HRESULT CFakeQvm2Encoder::Transform(IMediaSample*, IMediaSample* output)
{
    return output->SetActualDataLength(1);
}

FakeQvm2EncoderClass::FakeQvm2EncoderClass()
{
    // COM must already be initialized on this thread. If registration fails the cookie stays 0,
    // and the destructor has nothing to revoke.
    CoRegisterClassObject(CFakeQvm2Encoder::kClsid, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie);
}

FakeQvm2EncoderClass::~FakeQvm2EncoderClass()
{
    if (m_cookie)
        CoRevokeClassObject(m_cookie);
    g_last = nullptr;
}

// Null before the first encoder is made and again once a FakeQvm2EncoderClass has been destroyed.
CFakeQvm2Encoder* FakeQvm2EncoderClass::Last()
{
    return g_last;
}
