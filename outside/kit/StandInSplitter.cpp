#include "StandInSplitter.h"

#include <algorithm>
#include <cstring>

// --- CStreamOutputPin ---

CStreamOutputPin::CStreamOutputPin(CBaseFilter* filter, CCritSec& lock, const StandInStream& stream)
    : CBaseOutputPin(filter, lock, stream.name.c_str()), m_type(stream.type), m_duration(stream.duration)
{
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::QueryInterface(REFIID riid, void** ppv)
{
    return CBaseOutputPin::QueryInterface(riid, ppv);
}

ULONG STDMETHODCALLTYPE CStreamOutputPin::AddRef()
{
    return CBaseOutputPin::AddRef();
}

ULONG STDMETHODCALLTYPE CStreamOutputPin::Release()
{
    return CBaseOutputPin::Release();
}

HRESULT CStreamOutputPin::QueryPinInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    return CBaseOutputPin::QueryPinInterface(riid, ppv);
}

HRESULT CStreamOutputPin::CheckMediaType(const AM_MEDIA_TYPE& type)
{
    return type.majortype == m_type.majortype && type.subtype == m_type.subtype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CStreamOutputPin::GetMediaType(int position, CMediaType& type)
{
    if (position != 0)
        return VFW_S_NO_MORE_ITEMS;
    return type.Set(m_type);
}

HRESULT CStreamOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    request->cBuffers = std::max<LONG>(request->cBuffers, 8);
    request->cbBuffer = std::max<LONG>(request->cbBuffer, 65536);
    ALLOCATOR_PROPERTIES actual = {};
    return allocator->SetProperties(request, &actual);
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::GetCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    *capabilities = AM_SEEKING_CanGetDuration | AM_SEEKING_CanGetStopPos;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::CheckCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    const DWORD wanted = *capabilities;
    *capabilities &= AM_SEEKING_CanGetDuration | AM_SEEKING_CanGetStopPos;
    return *capabilities == wanted ? S_OK : (*capabilities ? S_FALSE : E_FAIL);
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::IsFormatSupported(const GUID* format)
{
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::QueryPreferredFormat(GUID* format)
{
    return GetTimeFormat(format);
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::GetTimeFormat(GUID* format)
{
    if (!format)
        return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::IsUsingTimeFormat(const GUID* format)
{
    return IsFormatSupported(format);
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::SetTimeFormat(const GUID* format)
{
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::GetDuration(LONGLONG* duration)
{
    if (!duration)
        return E_POINTER;
    *duration = m_duration;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::GetStopPosition(LONGLONG* stop)
{
    return GetDuration(stop);
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::GetCurrentPosition(LONGLONG* current)
{
    if (!current)
        return E_POINTER;
    *current = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat,
                                                              LONGLONG source, const GUID* sourceFormat)
{
    if (!target)
        return E_POINTER;
    const bool mediaTime = (!targetFormat || *targetFormat == TIME_FORMAT_MEDIA_TIME) &&
                           (!sourceFormat || *sourceFormat == TIME_FORMAT_MEDIA_TIME);
    if (!mediaTime)
        return E_INVALIDARG;
    *target = source;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::SetPositions(LONGLONG*, DWORD, LONGLONG*, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    if (current)
        *current = 0;
    if (stop)
        *stop = m_duration;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    return GetPositions(earliest, latest);
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::SetRate(double rate)
{
    return rate == 1.0 ? S_OK : E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::GetRate(double* rate)
{
    if (!rate)
        return E_POINTER;
    *rate = 1.0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::GetPreroll(LONGLONG* preroll)
{
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}

// --- CStandInSplitter ---

CStandInSplitter::CStandInSplitter(LPCWSTR name, IUnknown* outer, REFCLSID clsid)
    : CBaseFilter(name, outer, m_filterLock, clsid)
{
}

CStandInSplitter::~CStandInSplitter() = default;

int CStandInSplitter::GetPinCount()
{
    CAutoLock lock(m_filterLock);
    return static_cast<int>(m_outputs.size()) + (InputPin() ? 1 : 0);
}

CBasePin* CStandInSplitter::GetPin(int index)
{
    CAutoLock lock(m_filterLock);
    if (CBasePin* input = InputPin()) {
        if (index == 0)
            return input;
        --index;
    }
    if (index < 0 || index >= static_cast<int>(m_outputs.size()))
        return nullptr;
    return m_outputs[index].get();
}

void CStandInSplitter::SetStreams(const std::vector<StandInStream>& streams)
{
    CAutoLock lock(m_filterLock);
    for (auto& pin : m_outputs)
        m_retired.push_back(std::move(pin));
    m_outputs.clear();
    for (const StandInStream& stream : streams)
        m_outputs.push_back(std::make_unique<CStreamOutputPin>(this, m_filterLock, stream));
}

// --- CStandInDemuxer ---

class CStandInDemuxer::ReaderPin : public CPullInputPin
{
public:
    ReaderPin(CStandInDemuxer* demuxer, CCritSec& lock) : CPullInputPin(demuxer, lock, L"Input"), m_demuxer(demuxer)
    {
    }

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override
    {
        return type.majortype == MEDIATYPE_Stream ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

protected:
    HRESULT OnReaderConnected(IAsyncReader* reader) override
    {
        std::vector<StandInStream> streams;
        const HRESULT hr = m_demuxer->ParseStreams(reader, streams);
        if (FAILED(hr))
            return hr;
        if (streams.empty())
            return VFW_E_TYPE_NOT_ACCEPTED;
        m_demuxer->SetStreams(streams);
        return S_OK;
    }

private:
    CStandInDemuxer* m_demuxer;
};

CStandInDemuxer::CStandInDemuxer(LPCWSTR name, IUnknown* outer, REFCLSID clsid)
    : CStandInSplitter(name, outer, clsid), m_input(std::make_unique<ReaderPin>(this, m_filterLock))
{
}

CStandInDemuxer::~CStandInDemuxer() = default;

CBasePin* CStandInDemuxer::InputPin()
{
    return m_input.get();
}

// --- CStandInFileSource ---

CStandInFileSource::CStandInFileSource(LPCWSTR name, IUnknown* outer, REFCLSID clsid)
    : CStandInSplitter(name, outer, clsid)
{
}

HRESULT STDMETHODCALLTYPE CStandInFileSource::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IFileSourceFilter)
        return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    return CStandInSplitter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CStandInFileSource::Load(LPCOLESTR path, const AM_MEDIA_TYPE*)
{
    if (!path)
        return E_POINTER;
    std::vector<StandInStream> streams;
    const HRESULT hr = LoadStreams(path, streams);
    if (FAILED(hr))
        return hr;
    CAutoLock lock(m_filterLock);
    m_path = path;
    SetStreams(streams);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStandInFileSource::GetCurFile(LPOLESTR* path, AM_MEDIA_TYPE* type)
{
    if (!path)
        return E_POINTER;
    CAutoLock lock(m_filterLock);
    const size_t bytes = (m_path.size() + 1) * sizeof(WCHAR);
    *path = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!*path)
        return E_OUTOFMEMORY;
    std::memcpy(*path, m_path.c_str(), bytes);
    if (type)
        std::memset(type, 0, sizeof(*type));
    return S_OK;
}
