/*
 * Takes PCM audio and adds up its bytes. RenderSample blocks its caller until the gate event is
 * set, by OpenGate or by Stop.
 */
#include "GatedSink.h"

// Both events are manual-reset and nothing resets them: once opened, the gate stays open, also
// after Stop.
CGatedSink::CGatedSink(bool open)
    : CBaseRenderer(L"Gated Sink", nullptr, GUID_NULL),
      m_gate(CreateEventW(nullptr, TRUE, open, nullptr)),
      m_arrived(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

CGatedSink::~CGatedSink()
{
    CloseHandle(m_gate);
    CloseHandle(m_arrived);
}

bool CGatedSink::WaitForSample(DWORD limitMs)
{
    return WaitForSingleObject(m_arrived, limitMs) == WAIT_OBJECT_0;
}

HRESULT STDMETHODCALLTYPE CGatedSink::Stop()
{
    // A held sample must not keep the streaming thread from stopping.
    SetEvent(m_gate);
    return CBaseRenderer::Stop();
}

HRESULT CGatedSink::CheckMediaType(const AM_MEDIA_TYPE& type)
{
    return type.majortype == MEDIATYPE_Audio && type.subtype == MEDIASUBTYPE_PCM ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CGatedSink::RenderSample(IMediaSample* sample)
{
    // Signalled before the wait, so WaitForSample returns while the sample is still held and
    // uncounted.
    SetEvent(m_arrived);
    WaitForSingleObject(m_gate, INFINITE);
    m_bytes += sample->GetActualDataLength();
    return S_OK;
}
