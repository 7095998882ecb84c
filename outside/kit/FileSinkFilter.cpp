/*
 * Drives a file output through the filter's state changes while the derived class does the
 * writing. Pausing from stopped begins or continues the output, each input pin passes its samples
 * on under the stream lock, and stopping keeps the output only if the run reached its end without
 * a write failure. The filter lock is taken before the stream lock wherever both are needed here.
 * Samples take just the stream lock in this code, so a state change can wait for a write in
 * progress.
 */
#include "FileSinkFilter.h"

#include <cstring>

bool SameMediaType(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b)
{
    // The pointers are compared by content, and not touched for empty blocks, where they may be
    // null.
    return a.majortype == b.majortype && a.subtype == b.subtype && a.formattype == b.formattype &&
           a.cbFormat == b.cbFormat && (a.cbFormat == 0 || std::memcmp(a.pbFormat, b.pbFormat, a.cbFormat) == 0);
}

class CFileSinkFilter::InputPin : public CBaseInputPin
{
public:
    InputPin(CFileSinkFilter* sink, int index, LPCWSTR name)
        : CBaseInputPin(sink, sink->m_filterLock, name), m_sink(sink), m_index(index)
    {
    }

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override { return m_sink->AcceptInput(m_index, type); }

    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override
    {
        // The stream lock first, so that Stop, once it holds it, sees no
        // sample taken after the pin went inactive.
        CAutoLock lock(m_sink->m_streamLock);
        const HRESULT hr = CBaseInputPin::Receive(sample);
        // S_FALSE is passed back as well, so a sample that the base pin declines is not written.
        if (hr != S_OK)
            return hr;
        return m_sink->ReceiveSample(m_index, sample);
    }

    HRESULT STDMETHODCALLTYPE EndOfStream() override
    {
        const HRESULT hr = CBaseInputPin::EndOfStream();
        // Called whatever the base pin returned, and without taking the stream lock here.
        m_sink->InputEnded(m_index);
        return hr;
    }

private:
    CFileSinkFilter* m_sink;
    int m_index;
};

CFileSinkFilter::CFileSinkFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid, std::initializer_list<LPCWSTR> pinNames)
    : CBaseFilter(name, outer, m_filterLock, clsid)
{
    for (LPCWSTR pinName : pinNames)
        m_pins.push_back(std::make_unique<InputPin>(this, static_cast<int>(m_pins.size()), pinName));
}

CFileSinkFilter::~CFileSinkFilter() = default;

ULONG STDMETHODCALLTYPE CFileSinkFilter::GetMiscFlags()
{
    return AM_FILTER_MISC_FLAGS_IS_RENDERER;
}

int CFileSinkFilter::GetPinCount()
{
    return static_cast<int>(m_pins.size());
}

CBasePin* CFileSinkFilter::GetPin(int index)
{
    return index >= 0 && index < GetPinCount() ? m_pins[index].get() : nullptr;
}

CBaseInputPin& CFileSinkFilter::Input(int pin)
{
    return *m_pins[pin];
}

CBaseInputPin* CFileSinkFilter::ConnectedInput()
{
    for (const auto& pin : m_pins)
        if (pin->IsConnected())
            return pin.get();
    return nullptr;
}

bool CFileSinkFilter::AnyInputConnected()
{
    CAutoLock lock(m_filterLock);
    return ConnectedInput() != nullptr;
}

bool CFileSinkFilter::IsStopped()
{
    CAutoLock lock(m_filterLock);
    return m_state == State_Stopped;
}

HRESULT STDMETHODCALLTYPE CFileSinkFilter::Stop()
{
    CAutoLock lock(m_filterLock);
    if (m_state == State_Stopped)
        return S_OK;
    // Asked before the base class changes the state, while the run is still current.
    const bool reachedEnd = RunEnded();
    const HRESULT hr = CBaseFilter::Stop();
    // Taken only after the pins went inactive: a sample being written finishes first, and later
    // ones are turned away, so nothing writes to the output while it is abandoned.
    CAutoLock stream(m_streamLock);
    if (!reachedEnd || m_writeFailed)
        AbandonOutputLocked();
    return hr;
}

HRESULT STDMETHODCALLTYPE CFileSinkFilter::Pause()
{
    CAutoLock lock(m_filterLock);
    if (m_state == State_Stopped && ConnectedInput()) {
        CAutoLock stream(m_streamLock);
        const HRESULT hr = BeginOrContinueOutput();
        // Failing the pause would leave the graph's other filters paused
        // under a stopped graph: the graph hears of it as an error.
        if (hr != S_FALSE)
            m_writeFailed = FAILED(hr);
        if (FAILED(hr))
            NotifyEvent(EC_ERRORABORT, hr, 0);
    }
    return CBaseFilter::Pause();
}

HRESULT STDMETHODCALLTYPE CFileSinkFilter::Run(REFERENCE_TIME start)
{
    {
        // The lock ends with this block, so Running is called without this hold on it.
        CAutoLock lock(m_filterLock);
        const HRESULT hr = CBaseFilter::Run(start);
        if (FAILED(hr))
            return hr;
    }
    Running();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CFileSinkFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
    CAutoLock lock(m_filterLock);
    // A null graph means that the filter is being removed, the last point at which the graph can
    // have the output settled.
    if (!graph) {
        CAutoLock stream(m_streamLock);
        CloseOutputLocked();
    }
    return CBaseFilter::JoinFilterGraph(graph, name);
}

HRESULT CFileSinkFilter::SetOutputName(LPCOLESTR fileName)
{
    if (!fileName)
        return E_POINTER;
    CAutoLock lock(m_filterLock);
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    CAutoLock stream(m_streamLock);
    if (m_file.IsOpen()) {
        // Happens before the new name is tried, so the old output is complete even if that name is
        // then refused.
        const HRESULT hr = CompleteOutputLocked();
        if (FAILED(hr))
            return hr;
    }
    // A name that cannot be written fails here already.
    CPartFile probe;
    const HRESULT hr = probe.Create(fileName);
    if (FAILED(hr))
        return hr;
    // Stored only after the probe succeeded; a refused name leaves the former one in place.
    m_fileName = fileName;
    return S_OK;
}

HRESULT CFileSinkFilter::GetOutputName(LPOLESTR* fileName, AM_MEDIA_TYPE* type)
{
    if (!fileName)
        return E_POINTER;
    *fileName = nullptr;
    CAutoLock lock(m_filterLock);
    // Cleared before the name is checked, so the caller finds no stale format pointer even on
    // failure.
    if (type)
        std::memset(type, 0, sizeof(*type));
    if (m_fileName.empty())
        return E_FAIL;
    // Counts the terminating null. The copy comes from CoTaskMemAlloc, so the caller frees it with
    // CoTaskMemFree.
    const size_t bytes = (m_fileName.size() + 1) * sizeof(wchar_t);
    *fileName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!*fileName)
        return E_OUTOFMEMORY;
    std::memcpy(*fileName, m_fileName.c_str(), bytes);
    if (type)
        type->majortype = MEDIATYPE_Stream;
    return S_OK;
}

HRESULT CFileSinkFilter::CompleteFile()
{
    CAutoLock lock(m_filterLock);
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    CAutoLock stream(m_streamLock);
    return m_file.IsOpen() ? CompleteOutputLocked() : S_FALSE;
}

void CFileSinkFilter::CloseOutput()
{
    CAutoLock lock(m_filterLock);
    CAutoLock stream(m_streamLock);
    CloseOutputLocked();
}

void CFileSinkFilter::CloseOutputLocked()
{
    // Outside the stopped state the run is unfinished, so its output is abandoned just as after a
    // write failure; otherwise an open file holds whole runs and is completed.
    if (m_state != State_Stopped || m_writeFailed)
        AbandonOutputLocked();
    else if (m_file.IsOpen())
        CompleteOutputLocked();
}
