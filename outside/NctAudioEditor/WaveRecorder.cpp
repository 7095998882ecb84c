/*
 * Records through a small ring of buffers that the waveIn device fills in turn. Start queues them
 * all and then launches a thread, which wakes on the device's event, appends the filled buffers'
 * samples and queues them again. The headers, the ring position and the recorded samples have no
 * lock: the thread alone uses them while it runs, and the caller only before its start or after
 * the join in Stop.
 */
#include "WaveRecorder.h"

#include "WavePlayer.h"

HRESULT CWaveRecorder::Start(UINT device, DWORD sampleRate, WORD channels)
{
    // Ends a running recording first; its samples are dropped.
    Stop();
    m_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!m_event)
        return HRESULT_FROM_WIN32(GetLastError());
    WAVEFORMATEX format = Pcm16Format(sampleRate, channels);
    HRESULT hr = WaveResult(
        waveInOpen(&m_in, device, &format, reinterpret_cast<DWORD_PTR>(m_event), 0, CALLBACK_EVENT));
    if (FAILED(hr)) {
        m_in = nullptr;
        Close();
        return hr;
    }
    m_recorded.clear();
    m_next = 0;
    for (size_t i = 0; i < kBuffers && SUCCEEDED(hr); ++i) {
        // At 44100 Hz stereo this is 11025 * 2 = 22050 samples, so the four buffers hold about a
        // second.
        m_buffers[i].assign(sampleRate / 4 * channels, 0);  // a quarter second each
        m_headers[i] = {};
        m_headers[i].lpData = reinterpret_cast<LPSTR>(m_buffers[i].data());
        m_headers[i].dwBufferLength = static_cast<DWORD>(m_buffers[i].size() * sizeof(int16_t));
        hr = WaveResult(waveInPrepareHeader(m_in, &m_headers[i], sizeof(WAVEHDR)));
        if (SUCCEEDED(hr))
            hr = WaveResult(waveInAddBuffer(m_in, &m_headers[i], sizeof(WAVEHDR)));
    }
    if (SUCCEEDED(hr))
        hr = WaveResult(waveInStart(m_in));
    if (FAILED(hr)) {
        Close();
        return hr;
    }
    m_stopping = false;
    m_thread = std::thread([this] { Run(); });
    return S_OK;
}

void CWaveRecorder::Run()
{
    while (!m_stopping) {
        // The timeout lets the loop notice m_stopping even when the device signals nothing.
        WaitForSingleObject(m_event, 50);
        Collect(true);
    }
}

void CWaveRecorder::Collect(bool requeue)
{
    // The device fills the buffers in the order they were given.
    for (size_t checked = 0; checked < kBuffers && (m_headers[m_next].dwFlags & WHDR_DONE); ++checked) {
        WAVEHDR& header = m_headers[m_next];
        const auto* samples = reinterpret_cast<const int16_t*>(header.lpData);
        m_recorded.insert(m_recorded.end(), samples, samples + header.dwBytesRecorded / sizeof(int16_t));
        header.dwBytesRecorded = 0;
        // Cleared before requeuing, so the samples aren't taken a second time when m_next comes
        // round again.
        header.dwFlags &= ~WHDR_DONE;
        if (requeue)
            waveInAddBuffer(m_in, &header, sizeof header);
        m_next = (m_next + 1) % kBuffers;
    }
}

std::vector<int16_t> CWaveRecorder::Stop()
{
    if (!m_in)
        return {};
    m_stopping = true;
    // Joined before the reset, or the thread could queue the returned buffers again.
    if (m_thread.joinable())
        m_thread.join();
    // Reset hands back the partly filled buffer too, so the Collect after it catches the last
    // moments.
    waveInReset(m_in);
    Collect(false);
    Close();
    return std::move(m_recorded);
}

void CWaveRecorder::Close()
{
    if (m_in) {
        // Needed when Start fails with buffers already queued, since these can't be unprepared.
        waveInReset(m_in);
        for (WAVEHDR& header : m_headers)
            if (header.dwFlags & WHDR_PREPARED)
                waveInUnprepareHeader(m_in, &header, sizeof header);
        waveInClose(m_in);
        m_in = nullptr;
    }
    if (m_event) {
        CloseHandle(m_event);
        m_event = nullptr;
    }
}
