// Records 16-bit PCM from a waveIn device: a thread gives the device its
// buffers back as they fill and keeps what they brought.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CWaveRecorder
{
public:
    CWaveRecorder() = default;
    ~CWaveRecorder() { Stop(); }
    CWaveRecorder(const CWaveRecorder&) = delete;
    CWaveRecorder& operator=(const CWaveRecorder&) = delete;

    HRESULT Start(UINT device, DWORD sampleRate, WORD channels);
    // Ends the recording and gives everything that it brought.
    std::vector<int16_t> Stop();
    bool Recording() const { return m_in != nullptr; }

private:
    static constexpr size_t kBuffers = 4;

    void Run();
    // Takes the filled buffers' samples; gives them back to the device when requeue.
    void Collect(bool requeue);
    void Close();

    HWAVEIN m_in = nullptr;
    HANDLE m_event = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::array<WAVEHDR, kBuffers> m_headers{};
    std::array<std::vector<int16_t>, kBuffers> m_buffers;
    std::vector<int16_t> m_recorded;
    // The buffer that the device fills next.
    size_t m_next = 0;
};
