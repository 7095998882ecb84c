/*
 * Writes the packets of several input pins to a file, or to numbered parts, through an FFmpeg
 * muxer whose bytes reach m_file by the write and seek callbacks. ReceiveSample turns a sample
 * into packets and queues them on their stream, WriteQueued releases them in decoding order, and
 * WritePacket hands them to the muxer, starting a new part where one is due. An output can span
 * several runs: BeginOrContinueOutput opens it or places the next run behind the last, until
 * CompleteOutputLocked or AbandonOutputLocked ends it.
 */
#include "FfmpegFileMuxer.h"

#include "AvioSeek.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <deque>
#include <cstring>

namespace {

constexpr int kIoBufferBytes = 64 << 10;
// The 100-nanosecond units of REFERENCE_TIME, in which the streams' different time bases are
// compared.
constexpr AVRational kUnits = {1, 10000000};
// A stream that runs this far ahead of another no longer waits for it.
constexpr size_t kMaxQueuedPackets = 2000;

}  // namespace

std::wstring SplitPartName(const std::wstring& path, int part)
{
    const size_t slash = path.find_last_of(L"\\/:");
    const size_t dot = path.find_last_of(L'.');
    // A dot counts as the start of the extension only behind the last separator: part 2 of
    // "movie.mkv" is "movie(2).mkv", while "a.b\clip" becomes "a.b\clip(2)".
    const size_t at = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash) ? dot : path.size();
    return path.substr(0, at) + L"(" + std::to_wstring(part) + L")" + path.substr(at);
}

// What one connected pin contributes to the output. It lives across runs and parts: ended is reset
// for each run, wroteAny and timeBase are set anew for each part.
struct CFfmpegFileMuxer::Stream
{
    int pin = 0;
    std::unique_ptr<CMuxInputStream> input;
    AVRational timeBase{1, 1};  // of the input's packets
    int64_t lastDts = 0;        // in the file stream's time base
    bool wroteAny = false;
    // Packets waiting until every stream has one, so that they reach the file
    // (and its parts) in time order.
    std::deque<PacketPtr> queue;
    bool ended = false;  // in this run

    // The queue must not be empty. A decoding time of 50 in a time base of 1/25 gives 20,000,000,
    // or 2 seconds.
    REFERENCE_TIME HeadTime() const { return av_rescale_q(queue.front()->dts, timeBase, kUnits); }
};

CFfmpegFileMuxer::CFfmpegFileMuxer(LPCWSTR name, IUnknown* outer, REFCLSID clsid,
                                   std::initializer_list<LPCWSTR> pinNames)
    : CFileSinkFilter(name, outer, clsid, pinNames), m_pinRuns(pinNames.size())
{
    m_outputTypes.resize(pinNames.size());
    // The source's positions, asked through the first connected input: the
    // video's, else the first sound's.
    std::vector<CBasePin*> inputs;
    for (size_t pin = 0; pin < pinNames.size(); ++pin)
        inputs.push_back(&Input(static_cast<int>(pin)));
    m_seeking = std::make_unique<CFilterSeekingPassThrough>(*GetOwner(), std::move(inputs));
}

CFfmpegFileMuxer::~CFfmpegFileMuxer()
{
    CloseOutput();
}

HRESULT STDMETHODCALLTYPE CFfmpegFileMuxer::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IFileSinkFilter)
        return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
    if (ppv && riid == IID_IFileSinkFilter2)
        return GetInterface(static_cast<IFileSinkFilter2*>(this), ppv);
    if (ppv && riid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(m_seeking.get()), ppv);
    return CFileSinkFilter::NonDelegatingQueryInterface(riid, ppv);
}

// Unconnected pins are passed over, so they cannot hold back the completion.
bool CFfmpegFileMuxer::AllEndedLocked()
{
    for (int pin = 0; pin < GetPinCount(); ++pin)
        if (Input(pin).IsConnected() && !m_pinRuns[pin].ended)
            return false;
    return true;
}

void CFfmpegFileMuxer::NotifyCompleteIfEnded()
{
    {
        CAutoLock lock(m_filterLock);
        if (m_state != State_Running || m_completeSent || !AllEndedLocked())
            return;
        // Set under the same lock as the test, so two inputs that end at once report a single
        // completion for the run.
        m_completeSent = true;
    }
    // Sent after the scope above has released the lock.
    NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
}

bool CFfmpegFileMuxer::RunEnded()
{
    // Must be read before the loop below clears the flags that it depends on.
    const bool reachedEnd = AllEndedLocked();
    for (PinRun& run : m_pinRuns)
        run.ended = false;
    m_completeSent = false;
    return reachedEnd;
}

void CFfmpegFileMuxer::Running()
{
    // Inputs that ended before the filter was running were recorded but not reported; this makes
    // up for it.
    NotifyCompleteIfEnded();
}

// The two locks are taken one after the other, not nested. The stream comes first, so the packets
// that waited for this input are written before the completion can be reported.
void CFfmpegFileMuxer::InputEnded(int pin)
{
    {
        CAutoLock lock(m_streamLock);
        StreamEnded(pin);
    }
    {
        CAutoLock lock(m_filterLock);
        if (m_state != State_Stopped)
            m_pinRuns[pin].ended = true;
    }
    NotifyCompleteIfEnded();
}

HRESULT STDMETHODCALLTYPE CFfmpegFileMuxer::SetFileName(LPCOLESTR fileName, const AM_MEDIA_TYPE*)
{
    CAutoLock lock(m_filterLock);
    const HRESULT hr = SetOutputName(fileName);
    // A new name lifts the abort, which otherwise makes BeginOrContinueOutput decline further
    // runs.
    if (SUCCEEDED(hr))
        m_aborted = false;
    return hr;
}

HRESULT STDMETHODCALLTYPE CFfmpegFileMuxer::SetMode(DWORD flags)
{
    CAutoLock lock(m_filterLock);
    m_mode = flags;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CFfmpegFileMuxer::GetMode(DWORD* flags)
{
    if (!flags)
        return E_POINTER;
    CAutoLock lock(m_filterLock);
    *flags = m_mode;
    return S_OK;
}

void CFfmpegFileMuxer::Abort()
{
    // Set before waiting for the lock, so that samples arriving meanwhile are already turned away.
    m_aborted = true;
    {
        CAutoLock stream(m_streamLock);
        AbandonOutputLocked();
    }
    NotifyEvent(EC_ERRORABORT, E_ABORT, 0);
}

LONGLONG CFfmpegFileMuxer::BytesWritten() const
{
    // The finished parts and the file now being written.
    return m_committedBytes + m_file.Size();
}

LONGLONG CFfmpegFileMuxer::SamplesWritten(int pin) const
{
    return pin >= 0 && pin < static_cast<int>(m_pinRuns.size()) ? m_pinRuns[pin].samples.load() : 0;
}

HRESULT CFfmpegFileMuxer::BeginOrContinueOutput()
{
    if (m_aborted)
        return S_FALSE;
    // A failure here gives up the whole output, including what earlier runs wrote to it.
    const HRESULT hr = BeginOrContinueStreams();
    if (FAILED(hr))
        AbandonOutputLocked();
    return hr;
}

HRESULT CFfmpegFileMuxer::BeginOrContinueStreams()
{
    // A file still open means that an earlier run left its output unfinished, and this run
    // continues it.
    if (m_file.IsOpen()) {
        // The runs of one output have the same inputs with the same types.
        for (int i = 0; i < GetPinCount(); ++i) {
            const bool connected = Input(i).IsConnected();
            // An unconnected pin has an empty type stored for it, so GUID_NULL marks a pin that is
            // not in the output.
            const bool inOutput = m_outputTypes[i].majortype != GUID_NULL;
            if (connected != inOutput || (connected && !SameMediaType(Input(i).ConnectedType(), m_outputTypes[i])))
                return VFW_E_TYPE_NOT_ACCEPTED;
        }
        // Sample times restart with each run. If the output ends at 50,000,000 (5 seconds), a
        // sample at 0 of the new run is placed at 5 seconds.
        m_runOffset = m_outputEnd;
        for (auto& stream : m_streams)
            stream->ended = false;
        return S_OK;
    }
    if (OutputName().empty())
        return E_FAIL;
    m_streams.clear();
    for (int i = 0; i < GetPinCount(); ++i) {
        m_outputTypes[i] = CMediaType();
        // Counted for the output, not for the run: a continued output returns above without this
        // reset.
        m_pinRuns[i].samples = 0;
        if (!Input(i).IsConnected())
            continue;
        auto stream = std::make_unique<Stream>();
        stream->pin = i;
        HRESULT hr = CreateStream(stream->pin, Input(i).ConnectedType(), stream->input);
        if (SUCCEEDED(hr))
            hr = m_outputTypes[i].Set(Input(i).ConnectedType());
        if (FAILED(hr))
            return hr;
        m_streams.push_back(std::move(stream));
    }
    m_committedParts.clear();
    m_committedBytes = 0;
    m_partCount = 0;
    m_runOffset = m_partOffset = m_outputEnd = 0;
    return OpenPart();
}

// Creates the next file, describes the streams to a new muxer and writes the header. On a failure
// it leaves the pieces made so far, which the callers' paths to AbandonOutputLocked free.
HRESULT CFfmpegFileMuxer::OpenPart()
{
    const int part = m_partCount + 1;
    HRESULT hr = m_file.Create(part == 1 ? OutputName() : SplitPartName(OutputName(), part));
    if (FAILED(hr))
        return hr;
    // Advanced only once the file exists, since ClosePart derives the part's name from it.
    m_partCount = part;
    m_position = 0;
    m_partPayload = 0;
    // This setting of FFmpeg's is global and silences its log for the whole process.
    av_log_set_level(AV_LOG_QUIET);
    if (avformat_alloc_output_context2(&m_format, nullptr, MuxerName(), nullptr) < 0)
        return E_FAIL;
    // Keep the FOURCCs that the inputs deliver even where the muxer knows another.
    m_format->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
    for (auto& stream : m_streams) {
        AVStream* fileStream = avformat_new_stream(m_format, nullptr);
        if (!fileStream)
            return E_OUTOFMEMORY;
        hr = stream->input->Describe(*fileStream->codecpar, stream->timeBase);
        if (FAILED(hr))
            return hr;
        // Only a wish: writing the header may choose another time base, so WritePacket converts to
        // the one that the file stream ends up with.
        fileStream->time_base = stream->timeBase;
        // A video time base is taken as the length of one frame, so 1/25 becomes 25 frames a
        // second.
        if (stream->input->IsVideo() && stream->timeBase.num > 0)
            fileStream->avg_frame_rate = av_inv_q(stream->timeBase);
        stream->wroteAny = false;
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    // The 1 makes the context writable; no read callback is given, and this object comes back to
    // the callbacks as their opaque pointer.
    m_io = buffer ? avio_alloc_context(buffer, kIoBufferBytes, 1, this, nullptr, &WriteCallback, &SeekCallback)
                  : nullptr;
    if (!m_io) {
        // Without an I/O context nobody else owns the buffer; av_free accepts null if that
        // allocation was what failed.
        av_free(buffer);
        return E_OUTOFMEMORY;
    }
    m_format->pb = m_io;
    // Tells FFmpeg that the I/O context belongs to the caller, which is why FreeFormat frees it
    // separately.
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    hr = PrepareFile(*m_format, &options);
    if (SUCCEEDED(hr) && avformat_write_header(m_format, &options) < 0)
        hr = E_FAIL;
    // Writing the header leaves the options that it did not recognise in the dictionary, so it is
    // freed on success too.
    av_dict_free(&options);
    return hr;
}

// Finishes the file in a fixed order: the trailer lets out the packets that the muxer still holds,
// the flush pushes the buffered bytes through WriteCallback, and only then is the file committed.
HRESULT CFfmpegFileMuxer::ClosePart()
{
    FinishPart(*m_format, m_outputEnd - m_partOffset);
    HRESULT hr = av_write_trailer(m_format) < 0 ? E_FAIL : S_OK;
    avio_flush(m_io);
    // Failed writes stick in the I/O context, so this catches errors that the trailer call did not
    // return.
    if (m_io->error < 0)
        hr = E_FAIL;
    FreeFormat();
    if (FAILED(hr)) {
        m_file.Discard();
        return hr;
    }
    hr = m_file.Commit();
    if (FAILED(hr))
        return hr;
    // Remembered so that giving up the output later can delete this part as well.
    m_committedParts.push_back(m_partCount == 1 ? OutputName() : SplitPartName(OutputName(), m_partCount));
    return S_OK;
}

void CFfmpegFileMuxer::FreeFormat()
{
    // Accepts null, so this method may be called when no part is open.
    avformat_free_context(m_format);
    m_format = nullptr;
    if (m_io) {
        // FFmpeg may have replaced the buffer since it was allocated, so the context's current one
        // is freed; avio_context_free does not do that.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

// Ends the output for good: takes what the inputs hold back, writes the queues to the end and
// closes the last part.
HRESULT CFfmpegFileMuxer::CompleteOutputLocked()
{
    HRESULT hr = S_OK;
    for (auto& stream : m_streams) {
        std::vector<PacketPtr> packets;
        // All streams are drained before anything is written, so that their last packets still
        // merge in time order.
        hr = stream->input->Drain(packets);
        if (FAILED(hr))
            break;
        for (PacketPtr& packet : packets)
            stream->queue.push_back(std::move(packet));
    }
    if (SUCCEEDED(hr))
        hr = WriteQueued(true);
    if (SUCCEEDED(hr))
        hr = ClosePart();
    if (FAILED(hr)) {
        AbandonOutputLocked();
        return hr;
    }
    m_streams.clear();
    // Forgotten once complete; a later AbandonOutputLocked would otherwise delete the finished
    // parts.
    m_committedParts.clear();
    return S_OK;
}

void CFfmpegFileMuxer::AbandonOutputLocked()
{
    // Frees the muxer without a trailer, since the file is thrown away next.
    FreeFormat();
    m_file.Discard();
    for (const std::wstring& part : m_committedParts)
        DeleteFileW(part.c_str());
    m_committedParts.clear();
    m_committedBytes = 0;
    m_streams.clear();
}

void CFfmpegFileMuxer::Fail(HRESULT hr)
{
    // From here on ReceiveSample and StreamEnded do nothing, so one failure is not followed by
    // more writes.
    m_writeFailed = true;
    NotifyEvent(EC_ERRORABORT, hr, 0);
}

HRESULT CFfmpegFileMuxer::ReceiveSample(int pin, IMediaSample* sample)
{
    if (m_aborted || m_writeFailed || !m_format)
        return S_FALSE;
    auto found = std::find_if(m_streams.begin(), m_streams.end(), [pin](const auto& s) { return s->pin == pin; });
    if (found == m_streams.end())
        return S_FALSE;
    Stream& stream = **found;
    // Relative to the run, because the offset is added again below; an untimed sample thus lands
    // at the end of the output so far.
    REFERENCE_TIME start = m_outputEnd - m_runOffset;
    REFERENCE_TIME stop = start;
    // A missing stop, or one before the start, gives a length of zero. The result is tested for
    // the untimed case because GetTime may have changed the variables.
    const HRESULT timed = sample->GetTime(&start, &stop);
    if (timed == VFW_E_SAMPLE_TIME_NOT_SET)
        start = stop = m_outputEnd - m_runOffset;
    else if (timed == VFW_S_NO_STOP_TIME || stop < start)
        stop = start;
    std::vector<PacketPtr> packets;
    HRESULT hr = stream.input->Packets(sample, start + m_runOffset, stop + m_runOffset, packets);
    if (SUCCEEDED(hr)) {
        for (PacketPtr& packet : packets)
            stream.queue.push_back(std::move(packet));
        hr = WriteQueued(false);
    }
    if (FAILED(hr)) {
        Fail(hr);
        return hr;
    }
    // Counts samples accepted, even if their packets still wait in a queue.
    ++m_pinRuns[pin].samples;
    return S_OK;
}

void CFfmpegFileMuxer::StreamEnded(int pin)
{
    if (m_aborted || m_writeFailed || !m_format)
        return;
    for (auto& stream : m_streams)
        if (stream->pin == pin)
            stream->ended = true;
    // An empty queue that has ended no longer makes the others wait, so their packets may now go
    // out.
    const HRESULT hr = WriteQueued(false);
    if (FAILED(hr))
        Fail(hr);
}

// Merges the queues by taking the earliest head each time. With video at 0 and 40 ms and sound at
// 20 ms, it writes video 0 and sound 20, then stops with video 40 queued, because the next sound
// might come before it. With `all` set nothing is waited for.
HRESULT CFfmpegFileMuxer::WriteQueued(bool all)
{
    for (;;) {
        Stream* earliest = nullptr;
        bool waiting = false;
        bool overfull = false;
        for (auto& stream : m_streams) {
            if (stream->queue.empty()) {
                // An empty queue blocks the others only while its stream may still deliver in this
                // run.
                waiting = waiting || !stream->ended;
                continue;
            }
            overfull = overfull || stream->queue.size() > kMaxQueuedPackets;
            if (!earliest || stream->HeadTime() < earliest->HeadTime())
                earliest = stream.get();
        }
        // Past 2000 queued packets on one stream the waiting is given up: the order may suffer,
        // but the queue stays bounded when another input is silent.
        if (!earliest || (waiting && !all && !overfull))
            return S_OK;
        PacketPtr packet = std::move(earliest->queue.front());
        earliest->queue.pop_front();
        const HRESULT hr = WritePacket(*earliest, std::move(packet));
        if (FAILED(hr))
            return hr;
    }
}

// Takes a packet with times on the output's scale, starts a new part before it if one is due, and
// moves it to the part's own scale, which begins at 0.
HRESULT CFfmpegFileMuxer::WritePacket(Stream& stream, PacketPtr packet)
{
    const REFERENCE_TIME time = av_rescale_q(packet->pts, stream.timeBase, kUnits);
    const REFERENCE_TIME end = time + av_rescale_q(packet->duration, stream.timeBase, kUnits);
    // The maximum, as packets of different streams, or of video with reordered frames, do not end
    // in rising order.
    m_outputEnd = std::max(m_outputEnd, end);
    // The split stream: the first video stream, else the first stream.
    const auto video = std::find_if(m_streams.begin(), m_streams.end(),
                                    [](const auto& s) { return s->input->IsVideo(); });
    const Stream* splitStream = video != m_streams.end() ? video->get() : m_streams.front().get();
    // Zero means no splitting. A cut falls only before a key packet of the split stream, so that
    // the new part can be decoded from its start, and only after that stream has written
    // something, so that parts are not cut without it. A part may therefore grow past the size
    // until the next key packet.
    const LONGLONG split = m_splitSize;
    // The part's size counts the packets handed to the muxer, which may hold
    // them back for a while to interleave the streams.
    if (&stream == splitStream && split > 0 && (packet->flags & AV_PKT_FLAG_KEY) && stream.wroteAny &&
        m_partPayload >= split) {
        HRESULT hr = ClosePart();
        if (SUCCEEDED(hr)) {
            // Added before OpenPart, which creates the next file in m_file.
            m_committedBytes += m_file.Size();
            hr = OpenPart();
        }
        if (FAILED(hr))
            return hr;
        // The packet in hand is the first of the new part, and its presentation time becomes that
        // part's zero.
        m_partOffset = time;
    }
    // OpenPart creates the file streams in the order of m_streams, so the position there is also
    // FFmpeg's stream index.
    const int index = static_cast<int>(
        std::find_if(m_streams.begin(), m_streams.end(), [&stream](const auto& s) { return s.get() == &stream; }) -
        m_streams.begin());
    AVStream* fileStream = m_format->streams[index];
    // With a part starting at 20,000,000 and a time base of 1/25 the offset is 50, so a packet at
    // 60 is written at 10.
    const int64_t offset = av_rescale_q(m_partOffset, kUnits, stream.timeBase);
    packet->pts -= offset;
    packet->dts -= offset;
    // Samples from before the part's start belong to the part before.
    if (packet->dts < 0)
        return S_OK;
    av_packet_rescale_ts(packet.get(), stream.timeBase, fileStream->time_base);
    // The muxers need rising decoding times.
    if (stream.wroteAny && packet->dts <= stream.lastDts)
        packet->dts = stream.lastDts + 1;
    // Raising the decoding time can push it past the presentation time, which muxers refuse. After
    // a last time of 7, a packet with both at 7 gets 8 for both.
    packet->pts = std::max(packet->pts, packet->dts);
    stream.lastDts = packet->dts;
    stream.wroteAny = true;
    packet->stream_index = index;
    // Added before the call below, which takes over the packet's contents and leaves it blank.
    m_partPayload += packet->size;
    return av_interleaved_write_frame(m_format, packet.get()) < 0 ? E_FAIL : S_OK;
}

int CFfmpegFileMuxer::WriteCallback(void* opaque, uint8_t* buffer, int size)
{
    auto* self = static_cast<CFfmpegFileMuxer*>(opaque);
    const DWORD bytes = static_cast<DWORD>(size);
    // At the end of the file the bytes are appended; anywhere else the muxer has gone back to fill
    // in something written earlier, and they go to that position.
    const HRESULT hr = self->m_position == self->m_file.Size() ? self->m_file.Write(buffer, bytes)
                                                               : self->m_file.WriteAt(self->m_position, buffer, bytes);
    if (FAILED(hr))
        return AVERROR(EIO);
    // Moved only after a successful write, so the position keeps matching the file.
    self->m_position += size;
    return size;
}

int64_t CFfmpegFileMuxer::SeekCallback(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<CFfmpegFileMuxer*>(opaque);
    const LONGLONG size = self->m_file.Size();
    // A question for the size, which must not move the position; AVSEEK_FORCE may be added to it
    // and is masked out.
    if ((whence & ~AVSEEK_FORCE) == AVSEEK_SIZE)
        return size;
    offset = AvioSeekTarget(offset, whence, self->m_position, size);
    // The part file grows only at its end.
    if (offset > size)
        return AVERROR(EINVAL);
    // A negative target is passed back as the error, with the position unchanged.
    if (offset < 0)
        return offset;
    self->m_position = offset;
    return offset;
}
