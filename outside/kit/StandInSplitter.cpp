/*
 * Delivers the streams of a file or of a connected reader through one output pin each, fed by a
 * single delivery thread. A derived class finds the streams and hands them to SetStreams with an
 * FFmpegDemux; Pause from the stopped state, or a seek during delivery, starts the thread, which
 * sorts the packets into one CPacketQueue for each connected pin. The filter lock guards pins,
 * demux and the starting and stopping of the thread. The thread itself must not take that lock,
 * because it is joined under it.
 */
#include "StandInSplitter.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

constexpr LONG kSampleBytes = 65536;
constexpr DWORD kSeekingCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards |
                                       AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanGetCurrentPos;

// A position after a change with these IMediaSeeking flags.
LONGLONG NewPosition(LONGLONG old, const LONGLONG* value, DWORD flags)
{
    // value is read only for an absolute or a relative move, so it may be null otherwise; other
    // modes keep the old position.
    switch (flags & AM_SEEKING_PositioningBitsMask) {
    case AM_SEEKING_AbsolutePositioning:
        return *value;
    case AM_SEEKING_RelativePositioning:
        return old + *value;
    default:
        return old;
    }
}

}  // namespace

// --- CStreamOutputPin ---

CStreamOutputPin::CStreamOutputPin(CStandInSplitter* splitter, CCritSec& lock, const StandInStream& stream)
    : CBaseOutputPin(splitter, lock, stream.name.c_str()),
      m_splitter(splitter),
      m_type(stream.type),
      m_duration(stream.duration),
      m_demuxId(stream.demuxId),
      m_audioInfo(stream.audioInfo),
      m_subpictureInfo(stream.subpictureInfo)
{
}

// Keeps the pin, and so its connection, when new streams match the old ones. The name and m_type
// stay as they are, since SetStreams calls this only after comparing them.
void CStreamOutputPin::Update(const StandInStream& stream)
{
    m_duration = stream.duration;
    m_demuxId = stream.demuxId;
    m_audioInfo = stream.audioInfo;
    m_subpictureInfo = stream.subpictureInfo;
}

// IUnknown is reached through the base pin and through the further interfaces; these three methods
// send each path to the base's one identity and reference count.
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
    if (riid == IID_IDvdSourceControl && (m_audioInfo || m_subpictureInfo))
        return GetInterface(static_cast<IDvdSourceControl*>(this), ppv);
    return CBaseOutputPin::QueryPinInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::Unused3()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::GetAudioStreamInfo(DvdSourceAudioStreamInfo* info)
{
    if (!info)
        return E_POINTER;
    // A pin with subpicture information alone offers this interface too, so the audio information
    // can be absent.
    if (!m_audioInfo)
        return E_FAIL;
    *info = *m_audioInfo;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::GetSubpictureStreamInfo(DvdSourceSubpictureInfo* info)
{
    if (!info)
        return E_POINTER;
    if (!m_subpictureInfo)
        return E_FAIL;
    *info = *m_subpictureInfo;
    return S_OK;
}

HRESULT CStreamOutputPin::CheckMediaType(const AM_MEDIA_TYPE& type)
{
    // Format blocks are not compared, so a type that differs only there is accepted. SetStreams
    // uses the same test to match streams to pins.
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
    request->cbBuffer = std::max<LONG>(request->cbBuffer, kSampleBytes);
    ALLOCATOR_PROPERTIES actual = {};
    return allocator->SetProperties(request, &actual);
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::GetCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    *capabilities = AM_SEEKING_CanGetDuration | AM_SEEKING_CanGetStopPos |
                    (m_splitter->CanSeek() ? kSeekingCapabilities : 0);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::CheckCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    const DWORD wanted = *capabilities;
    DWORD offered = 0;
    GetCapabilities(&offered);
    *capabilities &= offered;
    // All that was wanted gives S_OK, a part of it S_FALSE, none E_FAIL. Without a demux, asking
    // for duration and absolute seeking leaves only duration, hence S_FALSE.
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
    if (!stop)
        return E_POINTER;
    return GetPositions(nullptr, stop);
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::GetCurrentPosition(LONGLONG* current)
{
    if (!current)
        return E_POINTER;
    return GetPositions(current, nullptr);
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat,
                                                              LONGLONG source, const GUID* sourceFormat)
{
    if (!target)
        return E_POINTER;
    // A null format means the one in use, which can only be media time, so the value is passed on
    // unchanged.
    const bool mediaTime = (!targetFormat || *targetFormat == TIME_FORMAT_MEDIA_TIME) &&
                           (!sourceFormat || *sourceFormat == TIME_FORMAT_MEDIA_TIME);
    if (!mediaTime)
        return E_INVALIDARG;
    *target = source;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                                         DWORD stopFlags)
{
    // A seek on one pin moves the whole splitter, as the pins share one thread and one demux.
    return m_splitter->SetPositions(current, currentFlags, stop, stopFlags);
}

HRESULT STDMETHODCALLTYPE CStreamOutputPin::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    LONGLONG splitterStop = -1;
    m_splitter->GetPositions(current, &splitterStop);
    // The splitter's -1 stands for no stop position; the pin then reports its own duration, so two
    // pins may answer differently.
    if (stop)
        *stop = splitterStop >= 0 ? splitterStop : m_duration;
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

CStandInSplitter::~CStandInSplitter()
{
    // Destroying a std::thread that is still joinable ends the process.
    StopDelivery();
}

int CStandInSplitter::GetPinCount()
{
    CAutoLock lock(m_filterLock);
    return static_cast<int>(m_outputs.size()) + (InputPin() ? 1 : 0);
}

CBasePin* CStandInSplitter::GetPin(int index)
{
    CAutoLock lock(m_filterLock);
    // The input pin, if there is one, takes index 0 and shifts the outputs: index 1 is then
    // m_outputs[0].
    if (CBasePin* input = InputPin()) {
        if (index == 0)
            return input;
        --index;
    }
    if (index < 0 || index >= static_cast<int>(m_outputs.size()))
        return nullptr;
    return m_outputs[index].get();
}

void CStandInSplitter::SetStreams(const std::vector<StandInStream>& streams, std::unique_ptr<FFmpegDemux> demux)
{
    CAutoLock lock(m_filterLock);
    // The thread reads through m_demux without a lock and must be gone before the demux is
    // replaced.
    StopDelivery();
    m_demux = std::move(demux);
    {
        CAutoLock positions(m_positionLock);
        m_start = 0;
        m_stop = -1;
        m_current = 0;
    }
    // std::equal with both ends given also fails when the counts differ. A match in name, type and
    // order keeps the pins and their connections.
    const bool sameTypes = std::equal(streams.begin(), streams.end(), m_outputs.begin(), m_outputs.end(),
                                      [](const StandInStream& stream, const std::unique_ptr<CStreamOutputPin>& pin) {
                                          return pin->Name() == stream.name && pin->CheckMediaType(stream.type) == S_OK;
                                      });
    if (sameTypes) {
        for (size_t index = 0; index < streams.size(); ++index)
            m_outputs[index]->Update(streams[index]);
        return;
    }
    // Old pins are kept in m_retired rather than destroyed, since a peer or a caller may still
    // hold a pointer to one.
    for (auto& pin : m_outputs)
        m_retired.push_back(std::move(pin));
    m_outputs.clear();
    for (const StandInStream& stream : streams)
        m_outputs.push_back(std::make_unique<CStreamOutputPin>(this, m_filterLock, stream));
}

HRESULT CStandInSplitter::CheckDemux(const std::vector<StandInStream>& streams, const FFmpegDemux* demux)
{
    // A stream with a negative demuxId has a pin but no data. Only one that does deliver needs a
    // demux, so without a demux a list of negative ids still passes.
    const bool delivers = std::any_of(streams.begin(), streams.end(),
                                      [](const StandInStream& stream) { return stream.demuxId >= 0; });
    return delivers && !demux ? VFW_E_INVALID_FILE_FORMAT : S_OK;
}

HRESULT STDMETHODCALLTYPE CStandInSplitter::Stop()
{
    CAutoLock lock(m_filterLock);
    // Raised before the allocators are decommitted, so that the thread, once woken, ends its loop
    // instead of reading on.
    m_stopDelivery = true;
    // Decommitting the allocators wakes a thread that waits for a free sample.
    const HRESULT hr = CBaseFilter::Stop();
    StopDelivery();
    return hr;
}

HRESULT STDMETHODCALLTYPE CStandInSplitter::Pause()
{
    CAutoLock lock(m_filterLock);
    // Read before the base class changes the state: a pause while running must leave the thread as
    // it is.
    const bool starting = m_state == State_Stopped;
    const HRESULT hr = CBaseFilter::Pause();
    if (SUCCEEDED(hr) && starting)
        StartDelivery();
    return hr;
}

bool CStandInSplitter::CanSeek()
{
    CAutoLock lock(m_filterLock);
    return m_demux != nullptr;
}

void CStandInSplitter::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    // Not the filter lock: a renderer asks from the delivery thread, which a
    // state change holding that lock may be joining.
    CAutoLock lock(m_positionLock);
    if (current)
        *current = m_current;
    if (stop)
        *stop = m_stop;
}

HRESULT CStandInSplitter::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags)
{
    if ((!current && (currentFlags & AM_SEEKING_PositioningBitsMask)) ||
        (!stop && (stopFlags & AM_SEEKING_PositioningBitsMask)))
        return E_POINTER;
    CAutoLock lock(m_filterLock);
    if (!m_demux)
        return E_NOTIMPL;
    // A move may not go below 0: 3 seconds back from 2 seconds gives 0.
    const LONGLONG start = std::max<LONGLONG>(0, NewPosition(m_start, current, currentFlags));
    const LONGLONG end = NewPosition(m_stop, stop, stopFlags);
    // joinable stays true after the thread has run out of packets until it is joined, so a seek at
    // the end of the streams starts delivery again. With no thread, the positions wait for the
    // next StartDelivery.
    const bool restart = m_delivery.joinable() && (currentFlags & AM_SEEKING_PositioningBitsMask);
    if (restart) {
        std::vector<IPin*> peers;
        for (const auto& pin : m_outputs)
            if (IPin* peer = pin->IsConnected() ? pin->Peer() : nullptr)
                peers.push_back(peer);
        // The order matters. The flag keeps the thread from reading on, BeginFlush makes the peers
        // refuse data and let go of a blocked delivery, and only after the join, when no old
        // packet can follow, does EndFlush let data in again.
        m_stopDelivery = true;
        for (IPin* peer : peers)
            peer->BeginFlush();
        StopDelivery();
        for (IPin* peer : peers)
            peer->EndFlush();
    }
    {
        CAutoLock positions(m_positionLock);
        m_start = start;
        m_current = start;
        m_stop = end;
    }
    if (currentFlags & AM_SEEKING_ReturnTime)
        *current = start;
    if (stop && (stopFlags & AM_SEEKING_ReturnTime))
        *stop = end;
    if (restart)
        StartDelivery();
    return S_OK;
}

void CStandInSplitter::StartDelivery()
{
    // Assigning to a joinable std::thread would end the process, and queues left from an earlier
    // start must go.
    StopDelivery();
    std::vector<CStreamOutputPin*> pins;
    for (const auto& pin : m_outputs)
        if (pin->IsConnected())
            pins.push_back(pin.get());
    if (!m_demux || pins.empty())
        return;
    std::vector<CPacketQueue*> queues;
    for (CStreamOutputPin* pin : pins) {
        m_queues.push_back(std::make_unique<CPacketQueue>(pin, m_start, m_stop));
        queues.push_back(m_queues.back().get());
    }
    // StopDelivery left the flag raised; the thread would leave its loop at once.
    m_stopDelivery = false;
    // The thread gets copies of the positions and plain pointers to pins and queues. m_queues owns
    // the queues and is cleared only after the join.
    m_delivery = std::thread(&CStandInSplitter::DeliveryThread, this, std::move(pins), std::move(queues), m_start,
                             m_stop);
}

void CStandInSplitter::StopDelivery()
{
    // The flag comes first, so that the thread sees it when it wakes. The call may be repeated
    // with no thread running, but must not come from the delivery thread, which cannot join
    // itself.
    m_stopDelivery = true;
    // A cancelled queue wakes the thread that waits for room in it.
    for (const auto& queue : m_queues)
        queue->Cancel();
    if (m_delivery.joinable())
        m_delivery.join();
    m_queues.clear();
}

void CStandInSplitter::CloseDemux()
{
    CAutoLock lock(m_filterLock);
    // Joined before the demux goes, since the thread reads through it.
    StopDelivery();
    m_demux.reset();
}

// Runs without the filter lock, which a state change holds while it joins.
void CStandInSplitter::DeliveryThread(std::vector<CStreamOutputPin*> pins, std::vector<CPacketQueue*> queues,
                                      LONGLONG start, LONGLONG stop)
{
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // The demux ids still wanted; once the set is empty the loop ends without reading the rest of
    // the file.
    std::set<int> streams;
    std::vector<bool> open(pins.size(), true);
    for (size_t index = 0; index < pins.size(); ++index) {
        if (pins[index]->DemuxId() >= 0) {
            streams.insert(pins[index]->DemuxId());
            continue;
        }
        // A pin that delivers nothing ends at once, not after the other streams.
        open[index] = false;
        queues[index]->End();
    }
    m_demux->SelectStreams(streams);
    // A failed seek skips the loop, but the open queues are still ended below.
    HRESULT failure = m_demux->Seek(start) ? S_OK : E_FAIL;
    while (SUCCEEDED(failure) && !m_stopDelivery && !streams.empty()) {
        DemuxPacket packet;
        const FFmpegDemux::ReadResult read = m_demux->Next(packet);
        if (read == FFmpegDemux::ReadResult::End)
            break;
        if (read == FFmpegDemux::ReadResult::Failed) {
            failure = VFW_E_INVALID_FILE_FORMAT;
            break;
        }
        for (size_t index = 0; index < pins.size(); ++index) {
            if (!open[index] || pins[index]->DemuxId() != packet.streamId)
                continue;
            // A negative stop means none, and a packet without a time is not held against it. With
            // a stop of 50000000, a packet at 50000000 ends the pin and one at 49999999 is still
            // sent.
            const bool past = stop >= 0 && packet.timed && packet.start >= stop;
            if (past || !queues[index]->Push(packet)) {
                open[index] = false;
                streams.erase(packet.streamId);
                queues[index]->End();
            }
        }
        // A seek may land before the start asked for: with a start of 100000000, a packet at
        // 80000000 still reports 100000000.
        if (packet.timed)
            m_current = std::max(start, packet.start);
    }
    if (FAILED(failure))
        NotifyEvent(EC_ERRORABORT, failure, 0);
    // After a stop or a seek the open queues are not ended, as the peers would take that for the
    // end of the stream.
    if (!m_stopDelivery)
        for (size_t index = 0; index < queues.size(); ++index)
            if (open[index])
                queues[index]->End();
    // Only a successful CoInitializeEx, S_FALSE included, has to be balanced.
    if (SUCCEEDED(init))
        CoUninitialize();
}

// --- CStandInDemuxer ---

class CStandInDemuxer::ReaderPin : public CPullInputPin
{
public:
    ReaderPin(CStandInDemuxer* demuxer, CCritSec& lock) : CPullInputPin(demuxer, lock, L"Input"), m_demuxer(demuxer) {}

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override
    {
        return type.majortype == MEDIATYPE_Stream ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

protected:
    HRESULT OnReaderConnected(IAsyncReader* reader) override
    {
        // The filter's streams do not change until SetStreams, so a refused reader leaves the pins
        // as they were. A null demux is not an error yet: ParseStreams is given it as it is, and
        // CheckDemux refuses it only when a stream needs one.
        std::unique_ptr<FFmpegDemux> demux = FFmpegDemux::Open(std::make_unique<ReaderByteSource>(reader),
                                                               m_demuxer->FormatOf(reader));
        std::vector<StandInStream> streams;
        HRESULT hr = m_demuxer->ParseStreams(reader, demux.get(), streams);
        if (FAILED(hr))
            return hr;
        if (streams.empty())
            return VFW_E_TYPE_NOT_ACCEPTED;
        hr = CheckDemux(streams, demux.get());
        if (FAILED(hr))
            return hr;
        m_demuxer->SetStreams(streams, std::move(demux));
        return S_OK;
    }

    // The demux reads through the reader, so it goes when the reader does. The output pins stay.
    void OnReaderDisconnected() override { m_demuxer->CloseDemux(); }

private:
    CStandInDemuxer* m_demuxer;
};

// format is kept as a pointer, so the string must outlive the filter.
CStandInDemuxer::CStandInDemuxer(LPCWSTR name, IUnknown* outer, REFCLSID clsid, const char* format)
    : CStandInSplitter(name, outer, clsid), m_format(format), m_input(std::make_unique<ReaderPin>(this, m_filterLock))
{
}

CStandInDemuxer::~CStandInDemuxer() = default;

const char* CStandInDemuxer::FormatOf(IAsyncReader*)
{
    return m_format;
}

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
    std::unique_ptr<FFmpegDemux> demux;
    // Loaded into locals and without taking the filter lock, so a slow load does not hold up other
    // calls and a failed one leaves the path and streams in use.
    HRESULT hr = LoadStreams(path, streams, demux);
    if (SUCCEEDED(hr))
        hr = CheckDemux(streams, demux.get());
    if (FAILED(hr))
        return hr;
    // Held over both changes so that path and pins agree; SetStreams takes the same lock again on
    // this thread.
    CAutoLock lock(m_filterLock);
    m_path = path;
    SetStreams(streams, std::move(demux));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStandInFileSource::GetCurFile(LPOLESTR* path, AM_MEDIA_TYPE* type)
{
    if (!path)
        return E_POINTER;
    CAutoLock lock(m_filterLock);
    // The terminating null is included, so before the first Load the result is an empty string of
    // 2 bytes. The caller frees it with CoTaskMemFree.
    const size_t bytes = (m_path.size() + 1) * sizeof(WCHAR);
    *path = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!*path)
        return E_OUTOFMEMORY;
    std::memcpy(*path, m_path.c_str(), bytes);
    if (type)
        std::memset(type, 0, sizeof(*type));
    return S_OK;
}
