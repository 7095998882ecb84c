// The sample grabber's callback of the radio stream driver: hands every
// sample to its driver. The driver owns it; reference counting does nothing.
#pragma once

#include <dshow.h>
#include <qedit.h>

class CDSLibHttpRadio2;

class CDSLibHttpRadioGrabberCB : public ISampleGrabberCB
{
public:
    explicit CDSLibHttpRadioGrabberCB(CDSLibHttpRadio2& driver) : m_driver(driver) {}
    virtual ~CDSLibHttpRadioGrabberCB() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 2; }
    HRESULT STDMETHODCALLTYPE SampleCB(double time, IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE BufferCB(double time, BYTE* buffer, long length) override;

private:
    CDSLibHttpRadio2& m_driver;
};
