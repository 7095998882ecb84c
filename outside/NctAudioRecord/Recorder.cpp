/*
 * Holds the choice of device, source and format and carries samples from a running source to the
 * buffer. Start empties the buffer and creates the source, Collect is then called repeatedly, and
 * Stop collects once more before it drops the source. A non-null m_source is what counts as
 * running.
 */
#include "Recorder.h"

namespace {
// Each block that EndArrayRecord announces holds a tenth of a second.
constexpr long kBlocksPerSecond = 10;
}  // namespace

Recorder::Recorder(std::vector<InputDevice> devices, SourceStarter starter)
    : m_devices(std::move(devices)), m_starter(std::move(starter))
{
}

bool Recorder::SelectDevice(long device)
{
    if (device < 0 || device > HighestDevice())
        return false;
    m_device = device;
    m_sourceIndex = 0;
    return true;
}

const InputDevice* Recorder::CurrentDevice() const
{
    // Without devices the highest index is -1, so the initial index 0 is out of range and the
    // result is null.
    return m_device <= HighestDevice() ? &m_devices[static_cast<size_t>(m_device)] : nullptr;
}

const std::wstring* Recorder::CurrentSource() const
{
    const InputDevice* device = CurrentDevice();
    if (!device || m_sourceIndex >= static_cast<long>(device->sources.size()))
        return nullptr;
    return &device->sources[static_cast<size_t>(m_sourceIndex)];
}

bool Recorder::SelectSource(long source)
{
    const InputDevice* device = CurrentDevice();
    if (!device || source < 0 || source >= static_cast<long>(device->sources.size()))
        return false;
    m_sourceIndex = source;
    return true;
}

namespace {
bool Supported(const CaptureFormat& format)
{
    return format.frequency >= 8000 && format.frequency <= 96000 && format.channels >= 1 && format.channels <= 2;
}
}  // namespace

bool Recorder::SetFormat(long frequency, long channels)
{
    m_format = {frequency, channels};
    m_lastError = Supported(m_format) ? kNoError : kFormatNotSupported;
    return m_lastError == kNoError;
}

bool Recorder::Start()
{
    if (Running())
        return true;
    if (!Supported(m_format)) {
        m_lastError = kFormatNotSupported;
        return false;
    }
    if (!CurrentDevice()) {
        m_lastError = kDeviceError;
        return false;
    }
    // Integer division rounds down: 44100 Hz gives blocks of 4410 frames, 11025 Hz gives 1102.
    m_buffer.Reset(static_cast<int>(m_format.channels), static_cast<size_t>(m_format.frequency / kBlocksPerSecond));
    m_source = m_starter(static_cast<unsigned>(m_device), m_format);
    m_lastError = m_source ? kNoError : kDeviceError;
    return Running();
}

void Recorder::Stop()
{
    if (!Running())
        return;
    // The source must end before the last Collect, so that its final samples are included; the
    // buffer keeps them after the source is gone.
    m_source->Stop();
    Collect();
    m_source.reset();
}

void Recorder::Collect()
{
    if (!m_source)
        return;
    // Take appends, so samples from the last round would otherwise be added twice.
    m_incoming.clear();
    m_source->Take(m_incoming);
    m_buffer.Add(m_incoming.data(), m_incoming.size());
}
