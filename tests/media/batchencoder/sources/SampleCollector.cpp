/*
 * Puts a sample grabber and a null renderer behind a source pin and counts the samples that pass.
 * The constructor adds both filters, hooks the counter into the grabber and only then connects.
 * Samples arrive on a streaming thread while a test reads the count, so the count is atomic. The
 * destructor takes both filters out again.
 */
#include "SampleCollector.h"

#include "DSLibGraphHelpers.h"

#include <string>

HRESULT STDMETHODCALLTYPE SampleCounter::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IUnknown || riid == IID_ISampleGrabberCB) {
        *ppv = static_cast<ISampleGrabberCB*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE SampleCounter::SampleCB(double, IMediaSample*)
{
    ++samples;
    return S_OK;
}

SampleCollector::SampleCollector(IFilterGraph2* graph, IPin* pin, const wchar_t* name) : m_graph(graph)
{
    m_grabber = testsupport::AddSystemFilter(graph, CLSID_SampleGrabber, name);
    m_renderer = testsupport::AddSystemFilter(graph, CLSID_NullRenderer, (std::wstring(name) + L" end").c_str());
    ComPtr<ISampleGrabber> control;
    ComPtr<IPin> input;
    // The chain ends at the first step that fails. Mode 0 makes the grabber call SampleCB, not
    // BufferCB.
    connected = pin && m_grabber && m_renderer && SUCCEEDED(m_grabber.As(IID_ISampleGrabber, control)) &&
                SUCCEEDED(control->SetCallback(&m_counter, 0)) &&
                SUCCEEDED(DSLibGetInputPin(m_grabber.Get(), 0, input.Put())) &&
                SUCCEEDED(graph->Connect(pin, input.Get())) &&
                SUCCEEDED(testsupport::ConnectFirstPins(graph, m_grabber.Get(), m_renderer.Get()));
}

SampleCollector::~SampleCollector()
{
    m_graph->RemoveFilter(m_grabber.Get());
    m_graph->RemoveFilter(m_renderer.Get());
}
