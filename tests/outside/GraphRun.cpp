/*
 * Drives a DirectShow graph from samples held in memory until an event or a failure ends it, and
 * reads back the media type a filter's output was connected with.
 */
#include "GraphRun.h"

#include "DShowComPtr.h"

long WaitForGraphEnd(IMediaEvent* events)
{
    long code = 0;
    LONG_PTR first = 0, second = 0;
    // Unsigned subtraction keeps the 30 s limit right even when the tick count wraps to zero.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 30000;) {
        if (FAILED(events->GetEvent(&code, &first, &second, 100)))
            continue;
        events->FreeEventParams(code, first, second);
        if (code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT)
            return code;
    }
    return E_ABORT;
}

CMediaType ConnectionTypeOf(IBaseFilter* filter)
{
    CMediaType type;
    AM_MEDIA_TYPE connected = {};
    if (SUCCEEDED(testsupport::PinOf(filter, PINDIR_OUTPUT)->ConnectionMediaType(&connected))) {
        // Set takes its own copy, so the format block that came with the connected type is freed
        // here.
        type.Set(connected);
        FreeMediaType(connected);
    }
    return type;
}

long RunPushedSamples(CDSLibGraph& graph, CTestPushSource& source, const std::vector<std::string>& samples,
                      const std::vector<REFERENCE_TIME>& starts)
{
    ComPtr<IMediaFilter> filter;
    HRESULT hr = graph.GraphBuilder()->QueryInterface(IID_IMediaFilter, filter.PutVoid());
    if (SUCCEEDED(hr))
        hr = filter->SetSyncSource(nullptr);
    if (SUCCEEDED(hr))
        hr = graph.MediaControl()->Run();
    // The first failed delivery ends the loop and skips the end of stream, but Stop below still
    // runs.
    for (size_t i = 0; SUCCEEDED(hr) && i < samples.size(); ++i)
        hr = source.Deliver(samples[i], -1, i < starts.size() ? starts[i] : -1);
    if (SUCCEEDED(hr))
        hr = source.DeliverEndOfStream();
    const long code = FAILED(hr) ? hr : WaitForGraphEnd(graph.MediaEvent());
    graph.MediaControl()->Stop();
    return code;
}
