/*
 * Bridges the grabber's COM callback to the driver: samples arrive through SampleCB, which returns
 * OnSample's result.
 */
#include "DSLibHttpRadioGrabberCB.h"

#include "DSLibHttpRadio2.h"

HRESULT STDMETHODCALLTYPE CDSLibHttpRadioGrabberCB::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ISampleGrabberCB) {
        *object = static_cast<ISampleGrabberCB*>(this);
        // No AddRef here, as it counts nothing; the pointer lasts only as long as this object.
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CDSLibHttpRadioGrabberCB::SampleCB(double, IMediaSample* sample)
{
    return m_driver.OnSample(sample);
}

HRESULT STDMETHODCALLTYPE CDSLibHttpRadioGrabberCB::BufferCB(double, BYTE*, long)
{
    return E_NOTIMPL;
}
