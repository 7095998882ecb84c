// A sink for tests that run real graphs: it counts as a renderer, counts the
// bytes it takes and can hold the stream until the test lets it go.
#pragma once

#include "DShowRenderer.h"

#include <atomic>

// A renderer that counts the bytes it receives and, while its gate is shut,
// holds the first sample until the gate opens or the filter stops.
class CGatedSink : public CBaseRenderer
{
public:
    explicit CGatedSink(bool open);
    ~CGatedSink() override;

    void OpenGate() { SetEvent(m_gate); }
    // Waits until a sample has arrived; false when none came within the limit.
    bool WaitForSample(DWORD limitMs);
    LONGLONG Bytes() const { return m_bytes; }

    HRESULT STDMETHODCALLTYPE Stop() override;

protected:
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT RenderSample(IMediaSample* sample) override;

private:
    HANDLE m_gate;
    HANDLE m_arrived;
    std::atomic<LONGLONG> m_bytes{0};
};
