// The trace pulls in the framework's headers, which come before the system's.
#include "KorTrace.h"

#include "DSLibHttpRadio2.h"

#include "DSLibGraphHelpers.h"
#include "DShowMediaType.h"
#include "HttpRadioContentInfo.h"

#include <mmreg.h>
#include <uuids.h>

#include <algorithm>
#include <cstring>
#include <iterator>

extern "C" const CLSID CLSID_SampleGrabber;

namespace {

using Queue = CDSLibHttpRadioCommandQueue;

// {38BE3000-DBF4-11D0-860E-00A024CFEF6D}
const CLSID kClsidMp3Decoder = {0x38BE3000, 0xDBF4, 0x11D0, {0x86, 0x0E, 0x00, 0xA0, 0x24, 0xCF, 0xEF, 0x6D}};

// The lowest volume IBasicAudio takes, in hundredths of a decibel; it means silence.
const LONG kSilentVolume = -10000;
// Blocks of audio that the sample buffer keeps.
const size_t kSampleBlocks = 4096;
// How long the running branch's state may take to answer.
const LONG kStateWaitMs = 10;
// How often the ready wait asks the filter whether it still tries.
const DWORD kReadyPollMs = 100;

}  // namespace

// Each step runs only while the ones before it succeeded, and the first failure is what the caller
// gets in *result. The object exists even then, possibly without a control interface, which is why
// the public methods test m_control before they use it.
CDSLibHttpRadio2::CDSLibHttpRadio2(HRESULT* result)
{
    HRESULT hr = S_OK;
    try {
        m_graph = std::make_unique<CDSLibGraph>();
    } catch (const bad_hresult& failure) {
        hr = failure.hr;
    }
    // Both events reset themselves when a wait takes them and start unsignalled. They must exist
    // before SetEvents hands them to the filter.
    m_stopEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_readyEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (SUCCEEDED(hr) && (!m_stopEvent || !m_readyEvent))
        hr = HRESULT_FROM_WIN32(GetLastError());
    if (SUCCEEDED(hr))
        hr = DSLibAddFilter(m_graph->GraphBuilder(), m_source.Put(), CLSID_HttpRadioSource, L"Http Radio");
    if (SUCCEEDED(hr))
        hr = m_source.As(IID_IHttpRadioSourceControl, m_control);
    if (SUCCEEDED(hr))
        hr = m_control->SetEvents(m_readyEvent, m_stopEvent);
    if (SUCCEEDED(hr)) {
        SetComModel(m_graph->GetComModel());
        ResetCommandQueue();
        hr = S_OK;
    }
    if (result)
        *result = hr;
}

// The worker and the stream end first, then the filter is released, and only then are the event
// handles closed, because the filter was given both of them. The graph goes last, since the
// filters live in it.
CDSLibHttpRadio2::~CDSLibHttpRadio2()
{
    if (m_control)
        Stop();
    // Covers the object whose constructor failed before it had a control interface, for which Stop
    // is not called. After a Stop it merely sets the flag again and finds no worker to wait for.
    StopWorker();
    m_control.Reset();
    if (m_graph && m_source)
        m_graph->GraphBuilder()->RemoveFilter(m_source.Get());
    m_source.Reset();
    FreeMediaType(m_grabType);
    m_grabber.Reset();
    // Freed only after the grabber is released; the grabber was handed this object as a raw
    // pointer.
    m_grabberCallback.reset();
    m_decoder.Reset();
    m_renderer.Reset();
    if (m_stopEvent)
        CloseHandle(m_stopEvent);
    if (m_readyEvent)
        CloseHandle(m_readyEvent);
    m_graph.reset();
}

// --- Forwarded settings ---

HRESULT CDSLibHttpRadio2::SetCallback(HttpRadioEventCallback callback, void* user)
{
    CAutoLock lock(m_apiLock);
    if (!m_control)
        return E_POINTER;
    const HRESULT hr = m_control->SetCallback(0, 0, callback, user);
    if (SUCCEEDED(hr)) {
        // The copy is kept only if the filter accepted the callback. ReportReadyTimeout reads it
        // on the worker thread, which does not hold m_apiLock, hence the separate lock.
        CAutoLock callbackLock(m_callbackLock);
        m_callback = callback;
        m_callbackUser = user;
    }
    return hr;
}

// Makes up the whole body of a forwarding method: the lock it declares stays held until the
// filter's call has returned.
#define FORWARD_TO_FILTER(call)                                                                                        \
    CAutoLock lock(m_apiLock);                                                                                         \
    if (!m_control)                                                                                                    \
        return E_POINTER;                                                                                              \
    return m_control->call

HRESULT CDSLibHttpRadio2::SetUrl(LPCSTR url)
{
    FORWARD_TO_FILTER(SetUrl(url));
}
HRESULT CDSLibHttpRadio2::SetPreceedingSucceedingTime(LONG preceding, LONG succeeding)
{
    FORWARD_TO_FILTER(SetPreceedingSucceedingTime(preceding, succeeding));
}
HRESULT CDSLibHttpRadio2::SetPathForSaving(LPCSTR folder, LPCSTR pattern)
{
    FORWARD_TO_FILTER(SetPathForSaving(folder, pattern));
}
HRESULT CDSLibHttpRadio2::SetStreamTitlePattern(LPCSTR pattern)
{
    FORWARD_TO_FILTER(SetStreamTitlePattern(pattern));
}
HRESULT CDSLibHttpRadio2::SetDefFileName(LPCSTR name)
{
    FORWARD_TO_FILTER(SetDefFileName(name));
}
HRESULT CDSLibHttpRadio2::SetClientName(LPCSTR name)
{
    FORWARD_TO_FILTER(SetClientName(name));
}
HRESULT CDSLibHttpRadio2::SetSaveTempCopies(LONG keep)
{
    FORWARD_TO_FILTER(SetSaveTempCopies(keep));
}
HRESULT CDSLibHttpRadio2::SetTrackSplitting(LONG mode, LONG value)
{
    FORWARD_TO_FILTER(SetTrackSplitting(mode, value));
}
HRESULT CDSLibHttpRadio2::AddIgnoreListEntry(LPCSTR texts)
{
    FORWARD_TO_FILTER(AddIgnoreListEntry(texts, -1));
}
HRESULT CDSLibHttpRadio2::SetStreamFilterRule(char field, LPCSTR text, LONG negate)
{
    FORWARD_TO_FILTER(SetStreamFilterRule(field, text, negate));
}
HRESULT CDSLibHttpRadio2::CheckFilterVersion()
{
    FORWARD_TO_FILTER(CheckVersion(HTTPRADIO_INTERFACE_VERSION));
}

#undef FORWARD_TO_FILTER

HRESULT CDSLibHttpRadio2::GetStatus(DSLibHttpRadioStatus* status)
{
    CAutoLock lock(m_apiLock);
    if (!m_control || !status)
        return E_POINTER;
    const HRESULT hr = m_control->GetStatus(status);
    // Muting is done on this object's graph, so its own flag replaces whatever the filter put
    // there, even when the call failed.
    status->Muted = static_cast<BYTE>(m_mute);
    return hr;
}

// --- Command queue ---

void CDSLibHttpRadio2::ResetCommandQueue()
{
    CAutoLock lock(m_queueLock);
    m_queue.Reset();
}

void CDSLibHttpRadio2::DropCommand(Command command)
{
    CAutoLock lock(m_queueLock);
    m_queue.Drop(command);
}

CDSLibHttpRadio2::Command CDSLibHttpRadio2::TakeCommand()
{
    CAutoLock lock(m_queueLock);
    // A stop makes the queue look empty, so the worker ends after the command it is working on.
    const Command command = m_stop ? Queue::kNoCommand : m_queue.Take();
    // Done while the queue lock is still held (the same thread may enter it again). Were it
    // released in between, QueueForWorker could add a command and leave it to a worker that has
    // already decided to end.
    if (command == Queue::kNoCommand)
        EndCommands();
    return command;
}

void CDSLibHttpRadio2::EndCommands()
{
    CAutoLock lock(m_queueLock);
    m_queue.Reset();
    m_workerTakesCommands = false;
}

// Returns S_OK when it started a worker for the command and S_FALSE when a running worker will
// take it. In both cases the command itself has not necessarily been carried out yet.
HRESULT CDSLibHttpRadio2::QueueForWorker(Command command)
{
    {
        CAutoLock lock(m_queueLock);
        if (m_queue.Add(command) == Queue::Queued::kFull)
            return TraceHResult(__FILE__, __LINE__, E_ACCESSDENIED);
        if (m_workerTakesCommands)
            return S_FALSE;
        // Set under the same lock as the Add, so that a command queued from now on does not start
        // a second worker.
        m_workerTakesCommands = true;
    }
    // A worker that has run out of commands is about to end.
    JoinThread();
    // Cleared here, not by the worker, so that a stop that comes before the
    // worker runs is not lost.
    ResetEvent(m_readyEvent);
    // A signal left over from an earlier run would end the new worker's wait at once.
    ResetEvent(m_stopEvent);
    if (StartThread())
        return S_OK;
    // Takes back the flag and the queued command; otherwise later commands would be left to a
    // worker that does not exist.
    EndCommands();
    return E_FAIL;
}

// --- Worker ---

HRESULT CDSLibHttpRadio2::Run()
{
    KorSetThreadName("HRadio");
    // Connecting happens on this thread, so that Play and StartRecording can return without
    // waiting for the station.
    HRESULT hr = m_control->StartStream();
    if (SUCCEEDED(hr))
        hr = WaitUntilReady();
    m_workerResult = hr;
    // Without a stream the queued commands are pointless. Dropping them also clears the flag, so
    // the next Play or StartRecording starts a fresh worker.
    if (FAILED(hr)) {
        EndCommands();
        return hr;
    }
    // Commands queued while an earlier one is carried out are still picked up here. Their results
    // are not kept: m_workerResult only tells how the connection went.
    for (Command command = TakeCommand(); command != Queue::kNoCommand; command = TakeCommand()) {
        if (command == Queue::kPlay)
            BuildPlaybackGraph();
        else if (command == Queue::kRecord)
            SwitchRecording(kRecordingOn);
    }
    return S_OK;
}

HRESULT CDSLibHttpRadio2::WaitUntilReady()
{
    // The order matters: when both events are signalled, the wait reports the lower index, so
    // ready wins over stop.
    const HANDLE events[] = {m_readyEvent, m_stopEvent};
    const DWORD start = GetTickCount();
    for (;;) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it gives 0x20, 32 ms.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= m_readyTimeout)
            break;
        // The last wait is cut to what remains: with a timeout of 250 ms and 200 ms gone, it lasts
        // 50 ms instead of 100.
        const DWORD wait = WaitForMultipleObjects(std::size(events), events, FALSE,
                                                  std::min(kReadyPollMs, m_readyTimeout - elapsed));
        if (wait == WAIT_OBJECT_0)
            return S_OK;
        // Either the stop event or a failed wait.
        if (wait != WAIT_TIMEOUT)
            return E_ABORT;
        // A filter that gave up has reported why through its events.
        DSLibHttpRadioStatus status = {};
        if (FAILED(m_control->GetStatus(&status)) || !status.Started)
            return E_FAIL;
    }
    // Reached only through the break, when the whole timeout has passed without an answer.
    ReportReadyTimeout();
    return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
}

void CDSLibHttpRadio2::ReportReadyTimeout()
{
    auto record = std::make_unique<ContentInfoFields>();
    std::memset(record.get(), 0, sizeof(ContentInfoFields));
    record->CallbackCode = RADIO_ERROR_CONNECTION_TIMEOUT;
    // Held during the callback too, so that SetCallback cannot exchange the function and its user
    // pointer halfway; it waits until the callback has returned.
    CAutoLock lock(m_callbackLock);
    if (m_callback)
        m_callback(reinterpret_cast<const ContentInfo*>(record.get()), m_callbackUser);
}

// --- Play and record ---

HRESULT CDSLibHttpRadio2::Play()
{
    CAutoLock lock(m_apiLock);
    if (!m_control)
        return E_POINTER;
    DSLibHttpRadioStatus status = {};
    const HRESULT hr = m_control->GetStatus(&status);
    if (FAILED(hr))
        return hr;
    // With a connection the branch is built right here and the caller learns the result. Without
    // one the worker connects first, and the return value only tells that the command was queued.
    if (status.Connected)
        return BuildPlaybackGraph();
    return QueueForWorker(Queue::kPlay);
}

HRESULT CDSLibHttpRadio2::StartRecording(BYTE titleOnly)
{
    CAutoLock lock(m_apiLock);
    if (!m_control)
        return E_POINTER;
    {
        // A worker may be switching recording on right now.
        CAutoLock recordingLock(m_recordingLock);
        m_titleFlag = titleOnly;
    }
    DSLibHttpRadioStatus status = {};
    const HRESULT hr = m_control->GetStatus(&status);
    if (FAILED(hr))
        return hr;
    // The same choice as in Play. The worker reads m_titleFlag only when it switches recording on,
    // so the value of the latest call counts.
    if (status.Connected)
        return SwitchRecording(kRecordingOn);
    return QueueForWorker(Queue::kRecord);
}

HRESULT CDSLibHttpRadio2::StopRecording()
{
    CAutoLock lock(m_apiLock);
    // Dropped before the switch, so that a command still waiting in the queue cannot turn
    // recording on again afterwards.
    DropCommand(Queue::kRecord);
    return SwitchRecording(kRecordingOff);
}

HRESULT CDSLibHttpRadio2::SwitchRecording(RecordingSwitch on)
{
    // Callers and the worker meet here. The worker must not take m_apiLock instead, because Stop
    // holds that lock while it waits for the worker to end.
    CAutoLock lock(m_recordingLock);
    if (!m_control)
        return E_POINTER;
    return m_control->SwitchRecording(on, m_titleFlag);
}

// --- Playback branch ---

HRESULT CDSLibHttpRadio2::BuildPlaybackGraph()
{
    // Held for the whole build, which may run on the caller's thread or on the worker. The calls
    // to Stopping between the steps let a build give up early, so that a teardown does not wait on
    // this lock for long.
    CAutoLock lock(m_graphLock);
    if (!m_control || !m_graph)
        return E_POINTER;
    IMediaControl* control = m_graph->MediaControl();
    if (!control)
        return E_POINTER;
    // A branch that is still running is kept, so a repeated Play does not interrupt the sound. One
    // in another state, or one that does not answer in time, is removed and built anew.
    if (m_playbackBuilt) {
        OAFilterState state = State_Stopped;
        if (SUCCEEDED(control->GetState(kStateWaitMs, &state)) && state == State_Running)
            return S_OK;
        RemovePlaybackFilters();
    }
    m_playbackBuilt = false;
    if (Stopping())
        return E_FAIL;
    ComPtr<IPin> sourcePin;
    HRESULT hr = DSLibGetOutputPin(m_source.Get(), 0, sourcePin.Put());
    if (FAILED(hr))
        return hr;
    WAVEFORMATEX format = {};
    hr = DSLibGetPinWaveFormat(sourcePin.Get(), &format);
    // Only S_OK means that a format was read; other success codes are turned into a failure.
    if (hr != S_OK)
        return FAILED(hr) ? hr : E_FAIL;
    hr = BuildBranch(sourcePin.Get(), format);
    if (SUCCEEDED(hr) && Stopping())
        hr = E_FAIL;
    // The grabber goes in last, because it is placed into the finished connection in front of the
    // renderer.
    if (SUCCEEDED(hr))
        hr = InsertSampleGrabber(m_renderer.Get());
    if (SUCCEEDED(hr) && !Stopping()) {
        hr = control->Run();
        if (SUCCEEDED(hr))
            m_playbackBuilt = true;
        return hr;
    }
    RemovePlaybackFilters();
    return FAILED(hr) ? hr : E_FAIL;
}

// MP3 runs through the decoder, PCM goes straight to the renderer, and other formats are refused.
// The members set here are not cleaned up on failure; the caller does that with
// RemovePlaybackFilters.
HRESULT CDSLibHttpRadio2::BuildBranch(IPin* sourcePin, const WAVEFORMATEX& format)
{
    IGraphBuilder* builder = m_graph->GraphBuilder();
    ComPtr<IPin> upstream(sourcePin);
    HRESULT hr = S_OK;
    if (format.wFormatTag == WAVE_FORMAT_MPEGLAYER3) {
        hr = DSLibAddFilter(builder, m_decoder.Put(), kClsidMp3Decoder, L"Mp3 Decoder");
        ComPtr<IPin> decoderIn;
        if (SUCCEEDED(hr))
            hr = DSLibGetInputPin(m_decoder.Get(), 0, decoderIn.Put());
        if (SUCCEEDED(hr) && Stopping())
            hr = E_FAIL;
        if (SUCCEEDED(hr))
            hr = builder->Connect(sourcePin, decoderIn.Get());
        // From here on upstream is the decoder's output; for PCM it remains the source pin.
        if (SUCCEEDED(hr))
            hr = DSLibGetOutputPin(m_decoder.Get(), 0, upstream.Put());
    } else if (format.wFormatTag != WAVE_FORMAT_PCM) {
        hr = E_FAIL;
    }
    if (FAILED(hr))
        return hr;
    if (Stopping())
        return E_FAIL;
    hr = DSLibAddFilter(builder, m_renderer.Put(), CLSID_DSoundRender, L"DSound Renderer");
    ComPtr<IPin> rendererIn;
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(m_renderer.Get(), 0, rendererIn.Put());
    if (SUCCEEDED(hr) && Stopping())
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = builder->Connect(upstream.Get(), rendererIn.Get());
    return hr;
}

// Opens the connection in front of the renderer and closes it again through the grabber, using the
// media type on which the two sides had already agreed.
HRESULT CDSLibHttpRadio2::InsertSampleGrabber(IBaseFilter* renderer)
{
    if (!renderer)
        return E_POINTER;
    IGraphBuilder* builder = m_graph->GraphBuilder();
    ComPtr<IPin> rendererIn, upstream;
    HRESULT hr = DSLibGetInputPin(renderer, 0, rendererIn.Put());
    if (SUCCEEDED(hr))
        hr = rendererIn->ConnectedTo(upstream.Put());
    // ConnectionMediaType overwrites the structure, so the old format block has to be freed first.
    // The type must also be read before the pins are disconnected, as an unconnected pin has none.
    FreeMediaType(m_grabType);
    if (SUCCEEDED(hr))
        hr = rendererIn->ConnectionMediaType(&m_grabType);
    if (FAILED(hr))
        return hr;
    RemoveFilter(m_grabber);
    // Disconnect acts on one pin only, so both ends need their own call.
    builder->Disconnect(rendererIn.Get());
    builder->Disconnect(upstream.Get());

    hr = DSLibAddFilter(builder, m_grabber.Put(), CLSID_SampleGrabber, L"Sample Grabber");
    ComPtr<ISampleGrabber> grabber;
    if (SUCCEEDED(hr))
        hr = m_grabber.As(IID_ISampleGrabber, grabber);
    // Limits the grabber to the type the renderer had accepted.
    if (SUCCEEDED(hr))
        hr = grabber->SetMediaType(&m_grabType);
    ComPtr<IPin> grabberIn, grabberOut;
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(m_grabber.Get(), 0, grabberIn.Put());
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(m_grabber.Get(), 0, grabberOut.Put());
    if (SUCCEEDED(hr))
        hr = builder->Connect(upstream.Get(), grabberIn.Get());
    if (SUCCEEDED(hr))
        hr = builder->Connect(grabberOut.Get(), rendererIn.Get());
    if (FAILED(hr))
        return hr;
    // Created once and reused when the branch is rebuilt. This object owns it; the grabber only
    // gets the pointer.
    if (!m_grabberCallback) {
        m_grabberCallback.reset(new (std::nothrow) CDSLibHttpRadioGrabberCB(*this));
        if (!m_grabberCallback)
            return E_OUTOFMEMORY;
    }
    // The 0 selects the callback method that receives the media sample itself, not a copy of its
    // buffer.
    hr = grabber->SetCallback(m_grabberCallback.get(), 0);
    if (FAILED(hr))
        return hr;
    // Read again because the new connection settles its own type, and the sample buffer is sized
    // by it.
    FreeMediaType(m_grabType);
    hr = rendererIn->ConnectionMediaType(&m_grabType);
    if (FAILED(hr))
        return hr;
    return AllocateSampleBuffer();
}

HRESULT CDSLibHttpRadio2::AllocateSampleBuffer()
{
    CAutoLock lock(m_sampleLock);
    m_grabbedBytes = 0;
    WAVEFORMATEX format = {};
    // Without a wave format the ring gets no room, and OnSample then ignores what arrives.
    if (!CopyFormatPrefix(m_grabType, FORMAT_WaveFormatEx, format)) {
        m_samples.Allocate(0);
        return E_POINTER;
    }
    // If the block size is missing it is worked out: 2 channels of 16 bits give 4 bytes, and 4096
    // such blocks make a ring of 16384 bytes.
    const size_t block = format.nBlockAlign ? format.nBlockAlign : format.nChannels * format.wBitsPerSample / 8;
    return m_samples.Allocate(block * kSampleBlocks) ? S_OK : E_OUTOFMEMORY;
}

HRESULT CDSLibHttpRadio2::OnSample(IMediaSample* sample)
{
    BYTE* data = nullptr;
    const HRESULT hr = sample ? sample->GetPointer(&data) : E_POINTER;
    if (FAILED(hr)) {
        OutputDebugStringA("SampleCB: GetPointer FAILED\n");
        return hr;
    }
    const long length = sample->GetActualDataLength();
    // Only the sample lock is taken here. The streaming thread must not wait for the graph lock,
    // whose holder may be stopping the graph.
    CAutoLock lock(m_sampleLock);
    if (m_samples.Capacity() == 0)
        return S_FALSE;
    if (length <= 0)
        return S_OK;
    // Counts everything since the branch was built, not just what the ring still holds.
    m_grabbedBytes += length;
    m_samples.Add(data, static_cast<size_t>(length));
    return S_OK;
}

std::vector<BYTE> CDSLibHttpRadio2::GetRecentAudio()
{
    CAutoLock lock(m_sampleLock);
    return m_samples.Contents();
}

LONGLONG CDSLibHttpRadio2::GetGrabbedBytes()
{
    CAutoLock lock(m_sampleLock);
    return m_grabbedBytes;
}

std::vector<std::wstring> CDSLibHttpRadio2::GetFilterNames()
{
    std::vector<std::wstring> names;
    CAutoLock lock(m_graphLock);
    ComPtr<IEnumFilters> filters;
    if (!m_graph || FAILED(m_graph->GraphBuilder()->EnumFilters(filters.Put())))
        return names;
    ComPtr<IBaseFilter> filter;
    while (filters->Next(1, filter.Put(), nullptr) == S_OK) {
        FILTER_INFO info = {};
        if (SUCCEEDED(filter->QueryFilterInfo(&info))) {
            names.push_back(info.achName);
            // QueryFilterInfo hands out a reference to the graph; without this release the graph
            // would never be freed.
            if (info.pGraph)
                info.pGraph->Release();
        }
    }
    return names;
}

HRESULT CDSLibHttpRadio2::FindFilter(LPCWSTR name, IBaseFilter** filter)
{
    CAutoLock lock(m_graphLock);
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    if (!m_graph)
        return E_POINTER;
    // A filter that is found comes with a reference, which the caller has to release.
    return m_graph->GraphBuilder()->FindFilterByName(name, filter);
}

HRESULT CDSLibHttpRadio2::RemoveFilter(ComPtr<IBaseFilter>& filter)
{
    if (!filter)
        return S_FALSE;
    const HRESULT hr = m_graph->GraphBuilder()->RemoveFilter(filter.Get());
    // Let go even if the graph refused the removal, so the member is null afterwards in any case.
    filter.Reset();
    return hr;
}

// The caller holds m_graphLock. The graph is stopped before its filters are taken out, and the
// callback is detached before the grabber is released.
void CDSLibHttpRadio2::RemovePlaybackFilters()
{
    if (IMediaControl* control = m_graph->MediaControl())
        control->Stop();
    if (m_grabber) {
        ComPtr<ISampleGrabber> grabber;
        if (SUCCEEDED(m_grabber.As(IID_ISampleGrabber, grabber)))
            grabber->SetCallback(nullptr, 0);
    }
    RemoveFilter(m_decoder);
    RemoveFilter(m_renderer);
    RemoveFilter(m_grabber);
    m_playbackBuilt = false;
    // Taken only after the graph has stopped: stopping waits for the streaming thread, which may
    // itself need this lock in OnSample. Only the count is cleared, so GetRecentAudio still
    // returns the last audio.
    CAutoLock lock(m_sampleLock);
    m_grabbedBytes = 0;
}

// --- Stopping ---

void CDSLibHttpRadio2::StopWorker()
{
    // The flag comes before the event, so that a worker woken from its wait already finds it set.
    // It stays set until Stop clears it.
    m_stop = true;
    if (m_stopEvent)
        SetEvent(m_stopEvent);
    // The worker needs the graph lock to end a build, so none is held here.
    if (!IsWorkerThread())
        JoinThread();
}

HRESULT CDSLibHttpRadio2::TearDownPlayback()
{
    if (!m_control || !m_graph)
        return E_POINTER;
    // Waits here for a build in progress; the callers have told it to give up beforehand.
    CAutoLock lock(m_graphLock);
    RemovePlaybackFilters();
    return S_OK;
}

HRESULT CDSLibHttpRadio2::StopPlayback()
{
    CAutoLock lock(m_apiLock);
    if (!m_control)
        return E_POINTER;
    // A worker that builds the branch now gives up at its next step.
    DropCommand(Queue::kPlay);
    // Set before the teardown asks for the graph lock, and cleared only when the teardown is done.
    // Otherwise the call would wait for a complete build, or a build could still finish in
    // between.
    m_cancelBuild = true;
    const HRESULT hr = TearDownPlayback();
    m_cancelBuild = false;
    return hr;
}

HRESULT CDSLibHttpRadio2::Stop()
{
    // Held while the worker is being joined, which works only because the worker's own path does
    // not take this lock.
    CAutoLock lock(m_apiLock);
    if (!m_control)
        return E_POINTER;
    // The worker may start the filter until it has ended.
    StopWorker();
    m_control->StopStream();
    TearDownPlayback();
    ResetCommandQueue();
    // Cleared last, when worker, stream and playback have ended; left set, it would make later
    // commands end without being carried out.
    m_stop = false;
    return S_OK;
}

HRESULT CDSLibHttpRadio2::SetMute(LONG mute)
{
    CAutoLock lock(m_apiLock);
    IBasicAudio* audio = m_graph ? m_graph->GetBasicAudio() : nullptr;
    if (!audio)
        return E_POINTER;
    if (mute) {
        LONG volume = 0;
        // A volume that is already silent is not saved. Muting twice from -600 thus keeps -600,
        // and unmuting brings it back.
        if (SUCCEEDED(audio->get_Volume(&volume)) && volume != kSilentVolume)
            m_savedVolume = volume;
        m_mute = mute;
        return audio->put_Volume(kSilentVolume);
    }
    m_mute = kNotMuted;
    return audio->put_Volume(m_savedVolume);
}
