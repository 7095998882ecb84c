// A tee for tests of encoder-mode previews: one input that takes any type
// and two outputs that offer the input's type, with the tee's configuration
// interface, which notes every call it gets. It passes no samples.
#pragma once

#include "DShowFilter.h"
#include "DShowPins.h"
#include "IInfTeeConfig.h"

#include <memory>
#include <string>
#include <vector>

class CTestTee : public CBaseFilter, public IInfTeeConfig
{
public:
    explicit CTestTee(REFCLSID clsid);
    ~CTestTee() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    int GetPinCount() override;
    CBasePin* GetPin(int index) override;

    HRESULT STDMETHODCALLTYPE SetLosslessOutputs(LONG count) override;
    HRESULT STDMETHODCALLTYPE GetLosslessOutputs(LONG* count) override;
    HRESULT STDMETHODCALLTYPE SetDropWhenBusy(LONG drop) override;
    HRESULT STDMETHODCALLTYPE GetDropWhenBusy(LONG* drop) override;
    HRESULT STDMETHODCALLTYPE SetSampleCallback(ISampleGrabberCB* callback) override;
    HRESULT STDMETHODCALLTYPE GetDroppedSamples(LONG output, LONGLONG* count) override;
    HRESULT STDMETHODCALLTYPE SetMaxFrameRate(LONG framesPerSecond) override;
    HRESULT STDMETHODCALLTYPE GetMaxFrameRate(LONG* framesPerSecond) override;

    // The setters called, in turn, as "name(value)".
    std::vector<std::string> calls;

private:
    CCritSec m_filterLock;
    std::vector<std::unique_ptr<CBasePin>> m_pins;
};
