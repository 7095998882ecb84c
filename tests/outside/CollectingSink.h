// A renderer for the demultiplexer tests: it takes any type of one major type
// (audio unless told otherwise) and keeps
// what it receives (the bytes, each sample's size, time and sync flag). With
// its gate shut it holds the first sample until the gate opens or it stops.
#pragma once

#include "DShowRenderer.h"

#include <mutex>
#include <string>
#include <vector>

struct CollectedSample
{
    size_t size = 0;
    bool timed = false;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool sync = false;
};

class CCollectingSink : public CBaseRenderer
{
public:
    explicit CCollectingSink(bool gateOpen = true, const GUID& majorType = MEDIATYPE_Audio);
    ~CCollectingSink() override;

    // Waits until a sample has arrived; false when none came within the limit.
    bool WaitForSample(DWORD limitMs);
    // Waits until the stream has ended; false when it did not within the limit.
    bool WaitForEndOfStream(DWORD limitMs);
    // Forgets what arrived so far.
    void Clear();
    std::string Bytes();
    std::vector<CollectedSample> Samples();

    HRESULT STDMETHODCALLTYPE Stop() override;

protected:
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT RenderSample(IMediaSample* sample) override;

private:
    GUID m_majorType;
    HANDLE m_gate;
    HANDLE m_arrived;
    std::mutex m_mutex;
    std::string m_bytes;
    std::vector<CollectedSample> m_samples;
};

// A new sink with one reference.
ComPtr<IBaseFilter> MakeCollectingSink(CCollectingSink** sink, bool gateOpen = true,
                                       const GUID& majorType = MEDIATYPE_Audio);
