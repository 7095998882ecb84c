// The recorder's state without COM: the input devices and the chosen one,
// the format, the running source and what came in from it. Errors are the
// values of LastErrorNum.
#pragma once

#include "CaptureBuffer.h"
#include "InputDevices.h"
#include "SampleSource.h"

#include <functional>
#include <memory>

class Recorder
{
public:
    static constexpr long kNoError = 0;
    static constexpr long kDeviceError = -1;
    static constexpr long kFormatNotSupported = -13;

    // Starts a source on a device; null with an error when it cannot.
    using SourceStarter = std::function<std::unique_ptr<SampleSource>(unsigned device, const CaptureFormat& format)>;

    Recorder(std::vector<InputDevice> devices, SourceStarter starter);

    long HighestDevice() const { return static_cast<long>(m_devices.size()) - 1; }
    long Device() const { return m_device; }
    bool SelectDevice(long device);
    // The chosen device and source; null when the index is out of range.
    const InputDevice* CurrentDevice() const;
    const std::wstring* CurrentSource() const;
    bool SelectSource(long source);

    // Applies at the next start, which fails while the format is not supported.
    bool SetFormat(long frequency, long channels);
    const CaptureFormat& Format() const { return m_format; }

    bool Start();
    void Stop();
    bool Running() const { return m_source != nullptr; }
    // Moves what the source produced into the buffer.
    void Collect();
    CaptureBuffer& Buffer() { return m_buffer; }

    long LastError() const { return m_lastError; }

private:
    std::vector<InputDevice> m_devices;
    SourceStarter m_starter;
    long m_device = 0;
    long m_sourceIndex = 0;
    CaptureFormat m_format;
    std::unique_ptr<SampleSource> m_source;
    CaptureBuffer m_buffer;
    std::vector<int16_t> m_incoming;
    long m_lastError = kNoError;
};
