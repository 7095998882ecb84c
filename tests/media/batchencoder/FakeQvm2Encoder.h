// A stand-in for the QVM2 MPEG-4 encoder, created through COM by a class id
// of its own (the codec settings name the encoder by class id): it takes
// uncompressed video, delivers empty samples and records the option blocks
// it is given.
#pragma once

#include "DShowTransform.h"
#include "IQvm2CodecConfig.h"

#include <utility>
#include <vector>

class CFakeQvm2Encoder : public CTransformFilter, public IQvm2CodecConfig
{
public:
    static const CLSID kClsid;

    CFakeQvm2Encoder();

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE SetOption(int option, void* data, int reserved) override;

    HRESULT CheckInputType(const AM_MEDIA_TYPE& type) override;
    HRESULT GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output) override;
    HRESULT DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                             ALLOCATOR_PROPERTIES* request) override;
    HRESULT Transform(IMediaSample* input, IMediaSample* output) override;

    // The options in the order they came, with their blocks.
    std::vector<std::pair<int, Qvm2EncoderOptions>> options;
};

// Registers the stand-in's class object for this process while it lives;
// Last() is the instance made last.
class FakeQvm2EncoderClass
{
public:
    FakeQvm2EncoderClass();
    ~FakeQvm2EncoderClass();
    FakeQvm2EncoderClass(const FakeQvm2EncoderClass&) = delete;
    FakeQvm2EncoderClass& operator=(const FakeQvm2EncoderClass&) = delete;

    static CFakeQvm2Encoder* Last();

private:
    DWORD m_cookie = 0;
};
