// A sample grabber and a null renderer behind a source pin, as a writer's
// sink would be: both pass the graph's seeking on, and the samples that
// arrive are counted.
#pragma once

#include "support/DShowTestGraph.h"

#include <atomic>

class SampleCounter : public ISampleGrabberCB
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SampleCB(double, IMediaSample*) override;
    HRESULT STDMETHODCALLTYPE BufferCB(double, BYTE*, long) override { return S_OK; }

    std::atomic<long> samples{0};
};

class SampleCollector
{
public:
    // Connects the pin to the grabber; check connected.
    SampleCollector(IFilterGraph2* graph, IPin* pin, const wchar_t* name);
    // Takes both filters out of the graph.
    ~SampleCollector();
    SampleCollector(const SampleCollector&) = delete;
    SampleCollector& operator=(const SampleCollector&) = delete;

    long Samples() const { return m_counter.samples; }

    bool connected = false;

private:
    IFilterGraph2* m_graph;
    SampleCounter m_counter;
    ComPtr<IBaseFilter> m_grabber, m_renderer;
};
