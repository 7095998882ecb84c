// A filter with one input and one output pin that turns each input sample
// into one output sample. A derived filter says which types it takes and
// offers and fills the output sample.
#pragma once

#include "DShowFilter.h"
#include "DShowPins.h"

#include <memory>

class CTransformFilter : public CBaseFilter
{
public:
    CTransformFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid);
    ~CTransformFilter() override;

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int index) override;

    // Whether the input takes the type.
    virtual HRESULT CheckInputType(const AM_MEDIA_TYPE& type) = 0;
    // The output type at a position for the connected input type:
    // S_OK, or VFW_S_NO_MORE_ITEMS past the end.
    virtual HRESULT GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output) = 0;
    // The buffers of the output allocator for the connected types.
    virtual HRESULT DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                                     ALLOCATOR_PROPERTIES* request) = 0;
    // Fills the output sample from the input sample, on the streaming thread;
    // S_FALSE drops the sample.
    virtual HRESULT Transform(IMediaSample* input, IMediaSample* output) = 0;

    // The connected input type (empty when not connected).
    const CMediaType& InputType() const;

private:
    class InputPin;
    class OutputPin;

    CCritSec m_filterLock;
    std::unique_ptr<InputPin> m_input;
    std::unique_ptr<OutputPin> m_output;
};
