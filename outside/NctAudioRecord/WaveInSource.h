// A started wave-in device: its buffers come back on a thread of the source
// (the device signals an event), which keeps their samples until Take.
#pragma once

#include "SampleSource.h"

#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class WaveInSource : public SampleSource
{
public:
    // Opens and starts the device; null with the device's error when it cannot.
    static std::unique_ptr<WaveInSource> Start(UINT device, const CaptureFormat& format, MMRESULT& error);
    ~WaveInSource() override;
    WaveInSource(const WaveInSource&) = delete;
    WaveInSource& operator=(const WaveInSource&) = delete;

    void Take(std::vector<int16_t>& samples) override;
    void Stop() override;

private:
    WaveInSource() = default;
    MMRESULT Open(UINT device, const CaptureFormat& format);
    void Run();
    // The samples of the next buffer in order when the device returned it.
    WAVEHDR* TakeDoneBuffer();

    HANDLE m_event = nullptr;
    HWAVEIN m_handle = nullptr;
    std::vector<std::vector<int16_t>> m_buffers;
    std::vector<WAVEHDR> m_headers;
    size_t m_next = 0;
    std::thread m_worker;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    std::vector<int16_t> m_pending;
};
