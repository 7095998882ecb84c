/*
 * Records from a wave-in device with a ring of buffers that a worker thread empties and hands back
 * to the driver. The driver signals an event, Run copies finished buffers into m_pending, and Take
 * moves them on to the caller under the mutex. Stop ends the worker first and then gathers the
 * remaining buffers itself, so Take still finds them afterwards.
 */
#include "WaveInSource.h"

namespace {
// Eight buffers of a twentieth of a second give the worker about 400 ms before the driver runs out
// of room.
constexpr size_t kBufferCount = 8;
constexpr long kBuffersPerSecond = 20;
}  // namespace

std::unique_ptr<WaveInSource> WaveInSource::Start(UINT device, const CaptureFormat& format, MMRESULT& error)
{
    std::unique_ptr<WaveInSource> source(new WaveInSource);
    error = source->Open(device, format);
    if (error != MMSYSERR_NOERROR)
        return nullptr;
    // The worker waits before the device starts, so it can serve the first buffer. On a failure
    // here or in Open, the destructor runs Stop, which ends the thread and frees what was opened.
    source->m_worker = std::thread(&WaveInSource::Run, source.get());
    error = waveInStart(source->m_handle);
    if (error != MMSYSERR_NOERROR)
        return nullptr;
    return source;
}

MMRESULT WaveInSource::Open(UINT device, const CaptureFormat& format)
{
    // An auto-reset event: one wait consumes the signal.
    m_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!m_event)
        return MMSYSERR_NOMEM;
    WAVEFORMATEX wave = {};
    wave.wFormatTag = WAVE_FORMAT_PCM;
    wave.nChannels = static_cast<WORD>(format.channels);
    wave.nSamplesPerSec = static_cast<DWORD>(format.frequency);
    wave.wBitsPerSample = 16;
    wave.nBlockAlign = static_cast<WORD>(2 * format.channels);
    wave.nAvgBytesPerSec = wave.nSamplesPerSec * wave.nBlockAlign;
    MMRESULT result = waveInOpen(&m_handle, device, &wave, reinterpret_cast<DWORD_PTR>(m_event), 0, CALLBACK_EVENT);
    if (result != MMSYSERR_NOERROR) {
        m_handle = nullptr;
        return result;
    }
    // At 44100 Hz in stereo this is 2205 frames, or 4410 samples. The headers point into these
    // vectors, which must not be resized while the device is open.
    const auto samples = static_cast<size_t>(format.frequency / kBuffersPerSecond * format.channels);
    m_buffers.assign(kBufferCount, std::vector<int16_t>(samples));
    m_headers.assign(kBufferCount, WAVEHDR{});
    for (size_t at = 0; at < kBufferCount && result == MMSYSERR_NOERROR; ++at) {
        m_headers[at].lpData = reinterpret_cast<LPSTR>(m_buffers[at].data());
        m_headers[at].dwBufferLength = static_cast<DWORD>(samples * sizeof(int16_t));
        result = waveInPrepareHeader(m_handle, &m_headers[at], sizeof(WAVEHDR));
        if (result == MMSYSERR_NOERROR)
            result = waveInAddBuffer(m_handle, &m_headers[at], sizeof(WAVEHDR));
    }
    return result;
}

WaveInSource::~WaveInSource()
{
    Stop();
}

void WaveInSource::Stop()
{
    // Set before the wake-up below, so that the worker leaves its loops instead of waiting again.
    m_stopping = true;
    if (m_handle)
        waveInReset(m_handle);
    if (m_worker.joinable()) {
        SetEvent(m_event);
        m_worker.join();
    }
    if (m_handle) {
        // A buffer that the worker added back while the reset ran.
        waveInReset(m_handle);
        // The buffers that the reset returned hold the last samples, in order.
        for (size_t count = 0; count < m_headers.size(); ++count)
            TakeDoneBuffer();
        // A header must be unprepared before the device closes, and only once the driver has
        // returned it, which the reset ensures. After a failed Open some were not prepared.
        for (auto& header : m_headers) {
            if (header.dwFlags & WHDR_PREPARED)
                waveInUnprepareHeader(m_handle, &header, sizeof(WAVEHDR));
        }
        waveInClose(m_handle);
        m_handle = nullptr;
    }
    if (m_event) {
        CloseHandle(m_event);
        m_event = nullptr;
    }
}

void WaveInSource::Run()
{
    while (!m_stopping) {
        WaitForSingleObject(m_event, INFINITE);
        // Several buffers may finish on one signal, so the worker takes them until the next in
        // turn is not done.
        while (!m_stopping) {
            WAVEHDR* header = TakeDoneBuffer();
            if (!header)
                break;
            waveInAddBuffer(m_handle, header, sizeof(WAVEHDR));
        }
    }
}

// Follows the ring strictly by m_next, which keeps the samples in recording order. Run and Stop
// both use it, but Stop does so after the worker has ended, so m_next needs no lock.
WAVEHDR* WaveInSource::TakeDoneBuffer()
{
    WAVEHDR& header = m_headers[m_next];
    if (!(header.dwFlags & WHDR_DONE))
        return nullptr;
    const auto begin = m_buffers[m_next].begin();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.insert(m_pending.end(), begin,
                         begin + static_cast<std::ptrdiff_t>(header.dwBytesRecorded / sizeof(int16_t)));
    }
    // Taken once, also when it is not added again.
    header.dwBytesRecorded = 0;
    m_next = (m_next + 1) % m_headers.size();
    return &header;
}

// Appends to what the caller holds; the lock keeps the worker from adding samples between the copy
// and the clear.
void WaveInSource::Take(std::vector<int16_t>& samples)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    samples.insert(samples.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}
