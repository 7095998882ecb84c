/*
 * Builds a tee filter whose connections can be tested without any streaming. The input accepts
 * whatever type it is offered, and both outputs then offer and accept only what the input is
 * connected with, so the input has to be connected first. The pins and the filter share one lock.
 * The configuration setters add a line to a public list and succeed without changing the filter,
 * while the getters answer E_NOTIMPL.
 */
#include "TestTee.h"

namespace {

class CTeeInput : public CBaseInputPin
{
public:
    using CBaseInputPin::CBaseInputPin;
    HRESULT CheckMediaType(const AM_MEDIA_TYPE&) override { return S_OK; }
};

class CTeeOutput : public CBaseOutputPin
{
public:
    CTeeOutput(CBaseFilter* filter, CCritSec& lock, LPCWSTR name, CBasePin& input)
        : CBaseOutputPin(filter, lock, name), m_input(input)
    {
    }

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override
    {
        const CMediaType& input = m_input.ConnectedType();
        // Only the major type and subtype are compared, so a type with another format block still
        // passes.
        return m_input.IsConnected() && type.majortype == input.majortype && type.subtype == input.subtype
                   ? S_OK
                   : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT GetMediaType(int position, CMediaType& type) override
    {
        // VFW_S_NO_MORE_ITEMS is a success code: a caller has to compare with S_OK before it uses
        // the type.
        if (position != 0 || !m_input.IsConnected())
            return VFW_S_NO_MORE_ITEMS;
        type = m_input.ConnectedType();
        return S_OK;
    }

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        // One buffer of 65536 bytes, whatever the type.
        request->cBuffers = 1;
        request->cbBuffer = 1 << 16;
        ALLOCATOR_PROPERTIES actual = {};
        return allocator->SetProperties(request, &actual);
    }

private:
    CBasePin& m_input;
};

}  // namespace

CTestTee::CTestTee(REFCLSID clsid) : CBaseFilter(L"Test tee", nullptr, m_filterLock, clsid)
{
    // The input goes in first because the outputs are given a reference to the front pin. It
    // refers to the pin and not to the vector's slot, so later growth does not disturb it.
    m_pins.push_back(std::make_unique<CTeeInput>(this, m_filterLock, L"Input"));
    for (LPCWSTR name : {L"Output 1", L"Output 2"})
        m_pins.push_back(std::make_unique<CTeeOutput>(this, m_filterLock, name, *m_pins.front()));
}

CTestTee::~CTestTee() = default;

HRESULT STDMETHODCALLTYPE CTestTee::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // A null ppv falls through to the base class.
    if (ppv != nullptr && riid == IID_IInfTeeConfig)
        return GetInterface(static_cast<IInfTeeConfig*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

int CTestTee::GetPinCount()
{
    return static_cast<int>(m_pins.size());
}

CBasePin* CTestTee::GetPin(int index)
{
    // Index 0 is the input, 1 and 2 are the outputs.
    return index >= 0 && index < GetPinCount() ? m_pins[static_cast<size_t>(index)].get() : nullptr;
}

HRESULT STDMETHODCALLTYPE CTestTee::SetLosslessOutputs(LONG count)
{
    calls.push_back("lossless(" + std::to_string(count) + ")");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestTee::GetLosslessOutputs(LONG*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CTestTee::SetDropWhenBusy(LONG drop)
{
    calls.push_back("drop(" + std::to_string(drop) + ")");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestTee::GetDropWhenBusy(LONG*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CTestTee::SetSampleCallback(ISampleGrabberCB* callback)
{
    // Notes only whether a callback came; the pointer is not kept.
    calls.push_back(callback == nullptr ? "callback(none)" : "callback(some)");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestTee::GetDroppedSamples(LONG, LONGLONG*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CTestTee::SetMaxFrameRate(LONG framesPerSecond)
{
    calls.push_back("rate(" + std::to_string(framesPerSecond) + ")");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestTee::GetMaxFrameRate(LONG*)
{
    return E_NOTIMPL;
}
