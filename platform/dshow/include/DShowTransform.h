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
    // Whether the output can carry a type that matches an offered one; S_OK
    // unless the filter looks closer.
    virtual HRESULT CheckOutputType(const AM_MEDIA_TYPE& input, const AM_MEDIA_TYPE& output) { return S_OK; }
    // The buffers of the output allocator for the connected types.
    virtual HRESULT DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                                     ALLOCATOR_PROPERTIES* request) = 0;
    // Fills the output sample from the input sample, on the streaming thread;
    // S_FALSE drops the sample.
    virtual HRESULT Transform(IMediaSample* input, IMediaSample* output) = 0;

    // The connected input and output types (empty when not connected).
    const CMediaType& InputType() const;
    const CMediaType& OutputType() const;

protected:
    // One input sample on the streaming thread, after the input pin's checks:
    // by default one output sample filled by Transform.
    virtual HRESULT ReceiveSample(IMediaSample* input);
    // On the streaming thread, before the end of the stream goes downstream.
    virtual HRESULT EndOfStreamReached() { return S_OK; }
    // A flush ended: the stream starts again.
    virtual void FlushEnded() {}
    // The output pin's samples, for filters that deliver on their own.
    HRESULT GetDeliveryBuffer(IMediaSample** sample);
    HRESULT Deliver(IMediaSample* sample);
    bool OutputConnected();

private:
    class InputPin;
    class OutputPin;

    CCritSec m_filterLock;
    std::unique_ptr<InputPin> m_input;
    std::unique_ptr<OutputPin> m_output;
};
