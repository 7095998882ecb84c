#include "AudioSinkFilter.h"

HRESULT AppendSampleData(CPartFile& file, IMediaSample* sample)
{
    BYTE* data = nullptr;
    const HRESULT hr = sample->GetPointer(&data);
    if (FAILED(hr))
        return hr;
    const long size = sample->GetActualDataLength();
    return size > 0 ? file.Write(data, static_cast<DWORD>(size)) : S_OK;
}

class CAudioSinkFilter::InputPin : public CBaseInputPin
{
public:
    InputPin(CAudioSinkFilter* sink, int index, LPCWSTR name)
        : CBaseInputPin(sink, sink->m_filterLock, name), m_sink(sink), m_index(index)
    {
    }

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override
    {
        for (const auto& other : m_sink->m_pins)
            if (other.get() != this && other->IsConnected())
                return VFW_E_ALREADY_CONNECTED;
        return m_sink->CheckInputType(m_index, type);
    }

    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override
    {
        // The stream lock first, so that Stop, once it holds it, sees no
        // sample taken after the pin went inactive.
        CAutoLock lock(m_sink->m_streamLock);
        const HRESULT hr = CBaseInputPin::Receive(sample);
        if (hr != S_OK)
            return hr;
        return m_sink->Receive(sample);
    }

    HRESULT STDMETHODCALLTYPE EndOfStream() override
    {
        const HRESULT hr = CBaseInputPin::EndOfStream();
        m_sink->m_completion.EndOfStream();
        return hr;
    }

private:
    CAudioSinkFilter* m_sink;
    int m_index;
};

CAudioSinkFilter::CAudioSinkFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid,
                                   std::initializer_list<LPCWSTR> pinNames)
    : CBaseFilter(name, outer, m_filterLock, clsid)
{
    for (LPCWSTR pinName : pinNames)
    {
        m_pins.push_back(std::make_unique<InputPin>(this, static_cast<int>(m_pins.size()), pinName));
        m_seeking.push_back(std::make_unique<CFilterSeekingPassThrough>(*GetOwner(), *m_pins.back()));
    }
}

CAudioSinkFilter::~CAudioSinkFilter()
{
    CAutoLock lock(m_filterLock);
    CAutoLock stream(m_streamLock);
    CloseFileLocked();
}

HRESULT STDMETHODCALLTYPE CAudioSinkFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IFileSinkFilter)
        return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
    // The graph seeks a sink through it: the positions of the connected input's source.
    if (ppv && riid == IID_IMediaSeeking)
    {
        size_t index = 0;
        while (index + 1 < m_pins.size() && !m_pins[index]->IsConnected())
            ++index;
        return GetInterface(static_cast<IMediaSeeking*>(m_seeking[index].get()), ppv);
    }
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

ULONG STDMETHODCALLTYPE CAudioSinkFilter::GetMiscFlags()
{
    return AM_FILTER_MISC_FLAGS_IS_RENDERER;
}

int CAudioSinkFilter::GetPinCount()
{
    return static_cast<int>(m_pins.size());
}

CBasePin* CAudioSinkFilter::GetPin(int index)
{
    return index >= 0 && index < GetPinCount() ? m_pins[index].get() : nullptr;
}

CAudioSinkFilter::InputPin* CAudioSinkFilter::ConnectedInput()
{
    for (const auto& pin : m_pins)
        if (pin->IsConnected())
            return pin.get();
    return nullptr;
}

bool CAudioSinkFilter::AnyInputConnected()
{
    CAutoLock lock(m_filterLock);
    return ConnectedInput() != nullptr;
}

HRESULT STDMETHODCALLTYPE CAudioSinkFilter::Stop()
{
    CAutoLock lock(m_filterLock);
    if (m_state == State_Stopped)
        return S_OK;
    const bool reachedEnd = m_completion.Stopped();
    const HRESULT hr = CBaseFilter::Stop();
    CAutoLock stream(m_streamLock);
    if (!reachedEnd || m_writeFailed)
        AbandonFileLocked();
    return hr;
}

HRESULT STDMETHODCALLTYPE CAudioSinkFilter::Pause()
{
    CAutoLock lock(m_filterLock);
    if (m_state == State_Stopped) {
        if (InputPin* input = ConnectedInput()) {
            CAutoLock stream(m_streamLock);
            const HRESULT hr = BeginOrContinueFile(input->ConnectedType());
            // Failing the pause would leave the graph's other filters paused
            // under a stopped graph: the graph hears of it as an error.
            m_writeFailed = FAILED(hr);
            if (m_writeFailed)
                NotifyEvent(EC_ERRORABORT, hr, 0);
        }
    }
    return CBaseFilter::Pause();
}

HRESULT STDMETHODCALLTYPE CAudioSinkFilter::Run(REFERENCE_TIME start)
{
    {
        CAutoLock lock(m_filterLock);
        const HRESULT hr = CBaseFilter::Run(start);
        if (FAILED(hr))
            return hr;
    }
    m_completion.Running(AnyInputConnected());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioSinkFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
    CAutoLock lock(m_filterLock);
    if (!graph) {
        CAutoLock stream(m_streamLock);
        CloseFileLocked();
    }
    return CBaseFilter::JoinFilterGraph(graph, name);
}

HRESULT STDMETHODCALLTYPE CAudioSinkFilter::SetFileName(LPCOLESTR fileName, const AM_MEDIA_TYPE*)
{
    if (!fileName)
        return E_POINTER;
    CAutoLock lock(m_filterLock);
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    CAutoLock stream(m_streamLock);
    if (m_file.IsOpen()) {
        const HRESULT hr = CompleteFileLocked();
        if (FAILED(hr))
            return hr;
    }
    // A name that cannot be written fails here already.
    CPartFile probe;
    const HRESULT hr = probe.Create(fileName);
    if (FAILED(hr))
        return hr;
    m_fileName = fileName;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioSinkFilter::GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type)
{
    if (!fileName)
        return E_POINTER;
    *fileName = nullptr;
    CAutoLock lock(m_filterLock);
    if (type)
        std::memset(type, 0, sizeof(*type));
    if (m_fileName.empty())
        return E_FAIL;
    const size_t bytes = (m_fileName.size() + 1) * sizeof(wchar_t);
    *fileName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!*fileName)
        return E_OUTOFMEMORY;
    std::memcpy(*fileName, m_fileName.c_str(), bytes);
    if (type)
        type->majortype = MEDIATYPE_Stream;
    return S_OK;
}

HRESULT CAudioSinkFilter::CompleteFile()
{
    CAutoLock lock(m_filterLock);
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    CAutoLock stream(m_streamLock);
    return m_file.IsOpen() ? CompleteFileLocked() : S_FALSE;
}

HRESULT CAudioSinkFilter::AbandonFile()
{
    CAutoLock lock(m_filterLock);
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    CAutoLock stream(m_streamLock);
    if (!m_file.IsOpen())
        return S_FALSE;
    AbandonFileLocked();
    return S_OK;
}

LONGLONG CAudioSinkFilter::FileSize() const
{
    return m_file.Size();
}

HRESULT CAudioSinkFilter::BeginOrContinueFile(const AM_MEDIA_TYPE& type)
{
    if (m_file.IsOpen()) {
        // The runs of one file share one format.
        const bool same = type.majortype == m_fileType.majortype && type.subtype == m_fileType.subtype &&
                          type.formattype == m_fileType.formattype && type.cbFormat == m_fileType.cbFormat &&
                          (type.cbFormat == 0 || std::memcmp(type.pbFormat, m_fileType.pbFormat, type.cbFormat) == 0);
        return same ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    std::unique_ptr<CAudioFileLayout> layout;
    HRESULT hr = CreateLayout(type, layout);
    if (SUCCEEDED(hr))
        hr = m_fileType.Set(type);
    if (SUCCEEDED(hr))
        hr = m_file.Create(m_fileName);
    if (SUCCEEDED(hr))
        hr = layout->Begin(m_file);
    if (FAILED(hr)) {
        m_file.Discard();
        return hr;
    }
    m_layout = std::move(layout);
    return S_OK;
}

HRESULT CAudioSinkFilter::CompleteFileLocked()
{
    HRESULT hr = m_layout->Complete(m_file);
    if (SUCCEEDED(hr))
        hr = m_file.Commit();
    else
        m_file.Discard();
    m_layout.reset();
    return hr;
}

void CAudioSinkFilter::CloseFileLocked()
{
    if (m_state != State_Stopped)
        AbandonFileLocked();
    else if (m_file.IsOpen())
        CompleteFileLocked();
}

void CAudioSinkFilter::AbandonFileLocked()
{
    m_file.Discard();
    m_layout.reset();
}

HRESULT CAudioSinkFilter::Receive(IMediaSample* sample)
{
    if (m_writeFailed || !m_layout)
        return S_FALSE;
    const HRESULT hr = m_layout->Write(m_file, sample);
    if (SUCCEEDED(hr))
        return S_OK;
    m_writeFailed = true;
    NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}
