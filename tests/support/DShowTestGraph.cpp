/*
 * Builds small DirectShow graphs, runs them and looks into them. BuildWaveGraph chains the other
 * helpers: it creates the filters, adds them to the graph and connects source to parser to sink by
 * their first pins. RunToCompletion then plays such a graph and waits on its event queue. The
 * helpers report failure through empty pointers or codes instead of test assertions, and COM must
 * be initialised on the calling thread first, as ComEnvironment does.
 */
#include "support/TempFolder.h"

#include "support/DShowTestGraph.h"

#include <algorithm>

namespace testsupport {

const CLSID kClsidWaveParser = {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};

void ComEnvironment::SetUp()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void ComEnvironment::TearDown()
{
    CoUninitialize();
}

ComPtr<IGraphBuilder> MakeFilterGraph()
{
    // Stays null when the creation fails; BuildWaveGraph checks for that.
    ComPtr<IGraphBuilder> graph;
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph.PutVoid());
    return graph;
}

ComPtr<IBaseFilter> AddSystemFilter(IGraphBuilder* graph, REFCLSID clsid, LPCWSTR name)
{
    ComPtr<IBaseFilter> filter;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.PutVoid())))
        return {};
    if (FAILED(graph->AddFilter(filter.Get(), name)))
        return {};
    return filter;
}

ComPtr<IBaseFilter> AddFileSource(IGraphBuilder* graph, LPCSTR path)
{
    ComPtr<IBaseFilter> source = AddSystemFilter(graph, CLSID_AsyncReader, L"File Source");
    ComPtr<IFileSourceFilter> file;
    // The file is loaded before any pin is looked up, because the reader's output pin depends on
    // the loaded file.
    if (!source || FAILED(source.As(IID_IFileSourceFilter, file)))
        return {};
    wchar_t widePath[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, MAX_PATH);
    if (FAILED(file->Load(widePath, nullptr)))
        return {};
    return source;
}

ComPtr<IPin> PinOf(IBaseFilter* filter, PIN_DIRECTION direction, int index)
{
    ComPtr<IEnumPins> pins;
    if (!filter || FAILED(filter->EnumPins(pins.Put())))
        return {};
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.Put(), nullptr) == S_OK) {
        PIN_DIRECTION pinDirection;
        // The index counts down on pins of the wanted direction alone, as the earlier tests cut
        // the expression short. With pins in, out, out, output index 1 gives the third pin.
        if (SUCCEEDED(pin->QueryDirection(&pinDirection)) && pinDirection == direction && index-- == 0)
            return pin;
    }
    return {};
}

HRESULT ConnectFirstPins(IGraphBuilder* graph, IBaseFilter* from, IBaseFilter* to)
{
    ComPtr<IPin> output = PinOf(from, PINDIR_OUTPUT);
    ComPtr<IPin> input = PinOf(to, PINDIR_INPUT);
    if (!output || !input)
        return E_FAIL;
    return graph->Connect(output.Get(), input.Get());
}

long RunToCompletion(IGraphBuilder* graph, DWORD timeoutMs, LONG_PTR* param1)
{
    ComPtr<IMediaFilter> mediaFilter;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    if (FAILED(graph->QueryInterface(IID_IMediaFilter, mediaFilter.PutVoid())) ||
        FAILED(graph->QueryInterface(IID_IMediaControl, control.PutVoid())) ||
        FAILED(graph->QueryInterface(IID_IMediaEvent, events.PutVoid())))
        return E_NOINTERFACE;
    // Empties the queue first, so that an EC_COMPLETE left from an earlier run is not taken for
    // this one. With a timeout of 0, GetEvent fails as soon as nothing is waiting.
    long code = 0;
    LONG_PTR first = 0, second = 0;
    while (SUCCEEDED(events->GetEvent(&code, &first, &second, 0)))
        events->FreeEventParams(code, first, second);
    // Without a clock the renderer does not wait for sample times, so a long file passes as fast
    // as it can be processed. This has to be set while the graph is stopped.
    mediaFilter->SetSyncSource(nullptr);
    HRESULT hr = control->Run();
    if (FAILED(hr))
        return hr;
    // E_ABORT doubles as "no final event yet", which keeps the loop going and is also the result
    // on a timeout.
    long result = E_ABORT;
    const DWORD start = GetTickCount();
    // The unsigned subtraction stays right when the tick count wraps. Each wait lasts up to 100
    // ms, so the call can overrun the timeout by about that much.
    while (result == E_ABORT && GetTickCount() - start < timeoutMs) {
        if (FAILED(events->GetEvent(&code, &first, &second, 100)))
            continue;
        if (code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT) {
            result = code;
            // Copied out before the event's parameters are freed below.
            if (param1)
                *param1 = first;
        }
        events->FreeEventParams(code, first, second);
    }
    control->Stop();
    return result;
}

std::vector<std::wstring> FilterNames(IFilterGraph* graph)
{
    std::vector<std::wstring> names;
    ComPtr<IEnumFilters> filters;
    if (FAILED(graph->EnumFilters(filters.Put())))
        return names;
    ComPtr<IBaseFilter> filter;
    while (filters->Next(1, filter.Put(), nullptr) == S_OK) {
        FILTER_INFO info = {};
        if (SUCCEEDED(filter->QueryFilterInfo(&info))) {
            names.push_back(info.achName);
            // QueryFilterInfo adds a reference to the graph it returns; without this release the
            // graph would stay alive.
            if (info.pGraph)
                info.pGraph->Release();
        }
    }
    // Sorting lets a test compare against a fixed list whatever the enumeration order; filters are
    // listed once each.
    std::sort(names.begin(), names.end());
    return names;
}

CString BuildMediaPath(LPCSTR name)
{
    return ProgramFolder() + "media\\" + name;
}

std::wstring BuildMediaPathWide(LPCSTR name)
{
    const CString path = BuildMediaPath(name);
    // No room for a terminator: given an explicit length, the conversion writes none.
    std::wstring wide(static_cast<size_t>(path.GetLength()), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, path.GetLength(), &wide[0], path.GetLength());
    return wide;
}

WaveGraph BuildWaveGraph(LPCSTR path, IBaseFilter* sink, IGraphBuilder* graph)
{
    WaveGraph result;
    // A given graph is shared with the caller, who may have put other filters into it before.
    result.graph = graph ? ComPtr<IGraphBuilder>(graph) : MakeFilterGraph();
    if (!result.graph)
        return {};
    result.source = AddFileSource(result.graph.Get(), path);
    result.parser = AddSystemFilter(result.graph.Get(), kClsidWaveParser, L"Wave Parser");
    if (sink) {
        result.sink = sink;
        if (FAILED(result.graph->AddFilter(sink, L"Sink")))
            return {};
    } else {
        result.sink = AddSystemFilter(result.graph.Get(), CLSID_NullRenderer, L"Null Renderer");
    }
    // The null checks come first because the connections need all three filters. On failure the
    // caller gets four null pointers, so testing any one of them is enough.
    if (!result.source || !result.parser || !result.sink ||
        FAILED(ConnectFirstPins(result.graph.Get(), result.source.Get(), result.parser.Get())) ||
        FAILED(ConnectFirstPins(result.graph.Get(), result.parser.Get(), result.sink.Get())))
        return {};
    return result;
}

}  // namespace testsupport
