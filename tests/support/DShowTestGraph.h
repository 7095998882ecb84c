// Helpers for tests that build real DirectShow graphs under Wine.
#pragma once

#include <afx.h>

#include "DShowComPtr.h"

#include <dshow.h>
#include <qedit.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

// In libstrmiids but not declared by the headers.
extern "C" const CLSID CLSID_NullRenderer;
extern "C" const CLSID CLSID_SampleGrabber;

namespace testsupport {

// Wine's WAVE parser (declared by no header).
extern const CLSID kClsidWaveParser;

// Counts the bytes that Wine's sample grabber hands over (in buffer mode).
class GrabbedByteCounter : public ISampleGrabberCB
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_ISampleGrabberCB) {
            *ppv = static_cast<ISampleGrabberCB*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SampleCB(double, IMediaSample*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE BufferCB(double, BYTE*, long length) override
    {
        bytes += length;
        return S_OK;
    }

    std::atomic<long> bytes{0};
};

// COM apartment-threaded on the main thread for the whole program.
class ComEnvironment : public testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;
};

ComPtr<IGraphBuilder> MakeFilterGraph();
// Adds a filter created through COM under the name.
ComPtr<IBaseFilter> AddSystemFilter(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR name);
// Wine's file source (AsyncReader) loaded with the file.
ComPtr<IBaseFilter> AddFileSource(IGraphBuilder* graph, LPCSTR path);
// The index-th pin of a direction, or null.
ComPtr<IPin> PinOf(IBaseFilter* filter, PIN_DIRECTION direction, int index = 0);
// Connects the first output pin of one filter to the first input pin of the
// other, letting the graph insert filters.
HRESULT ConnectFirstPins(IGraphBuilder* graph, IBaseFilter* from, IBaseFilter* to);
// Runs the graph without a clock until the event queue brings EC_COMPLETE,
// EC_ERRORABORT or EC_USERABORT, then stops it: that code (its first
// parameter into param1 when given), or E_ABORT when none came in time.
long RunToCompletion(IGraphBuilder* graph, DWORD timeoutMs = 10000, LONG_PTR* param1 = nullptr);
// The names of the filters in the graph, sorted.
std::vector<std::wstring> FilterNames(IFilterGraph* graph);
// A media file made at build time, beside the test programs ("media\<name>").
CString BuildMediaPath(LPCSTR name);
// The same as a wide string.
std::wstring BuildMediaPathWide(LPCSTR name);

// A WAV graph: file source, WAVE parser and the given sink, connected.
struct WaveGraph
{
    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> parser;
    ComPtr<IBaseFilter> sink;
};
// Builds it into the graph (a new one when null); the sink is Wine's null
// renderer unless one is given. Check with gtest's ASSERT in the caller.
WaveGraph BuildWaveGraph(LPCSTR path, IBaseFilter* sink = nullptr, IGraphBuilder* graph = nullptr);

}  // namespace testsupport
