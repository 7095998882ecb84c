/*
 * Forwards IMediaSeeking calls made on this filter to the filter upstream. Each method wraps its
 * arguments in a lambda, and Pass finds the peer of a connected input, asks it for IMediaSeeking
 * and runs the lambda on that. Results and error codes from upstream return unchanged, and no
 * position, format or rate is stored on the way.
 */
#include "DShowSeekingPassThrough.h"

// Takes the first input that has a peer: with inputs unconnected, A and B, the call goes to A
// alone, and B isn't tried even if A's peer can't seek. No peer gives VFW_E_NOT_CONNECTED, and a
// peer without IMediaSeeking gives E_NOTIMPL. The interface is looked up anew for each call, so a
// changed connection takes effect at once.
template <class Call>
HRESULT CSeekingPassThrough::Pass(Call call)
{
    IPin* peer = nullptr;
    for (CBasePin* input : m_inputs)
        if ((peer = input->Peer()) != nullptr)
            break;
    if (!peer)
        return VFW_E_NOT_CONNECTED;
    ComPtr<IMediaSeeking> seeking;
    if (FAILED(peer->QueryInterface(IID_IMediaSeeking, seeking.PutVoid())))
        return E_NOTIMPL;
    return call(seeking.Get());
}

HRESULT STDMETHODCALLTYPE CSeekingPassThrough::GetCapabilities(DWORD* capabilities)
{
    return Pass([&](IMediaSeeking* up) { return up->GetCapabilities(capabilities); });
}

// The mask is both input and output, so the caller's own variable goes upstream and may come back
// changed.
HRESULT STDMETHODCALLTYPE CSeekingPassThrough::CheckCapabilities(DWORD* capabilities)
{
    return Pass([&](IMediaSeeking* up) { return up->CheckCapabilities(capabilities); });
}

HRESULT STDMETHODCALLTYPE CSeekingPassThrough::IsFormatSupported(const GUID* format)
{
    return Pass([&](IMediaSeeking* up) { return up->IsFormatSupported(format); });
}

HRESULT STDMETHODCALLTYPE CSeekingPassThrough::QueryPreferredFormat(GUID* format)
{
    return Pass([&](IMediaSeeking* up) { return up->QueryPreferredFormat(format); });
}

HRESULT STDMETHODCALLTYPE CSeekingPassThrough::GetTimeFormat(GUID* format)
{
    return Pass([&](IMediaSeeking* up) { return up->GetTimeFormat(format); });
}

HRESULT STDMETHODCALLTYPE CSeekingPassThrough::IsUsingTimeFormat(const GUID* format)
{
    return Pass([&](IMediaSeeking* up) { return up->IsUsingTimeFormat(format); });
}

// The format is set upstream, where it also governs the units of later positions and durations.
HRESULT STDMETHODCALLTYPE CSeekingPassThrough::SetTimeFormat(const GUID* format)
{
    return Pass([&](IMediaSeeking* up) { return up->SetTimeFormat(format); });
}

HRESULT STDMETHODCALLTYPE CSeekingPassThrough::GetDuration(LONGLONG* duration)
{
    return Pass([&](IMediaSeeking* up) { return up->GetDuration(duration); });
}

HRESULT STDMETHODCALLTYPE CSeekingPassThrough::GetStopPosition(LONGLONG* stop)
{
    return Pass([&](IMediaSeeking* up) { return up->GetStopPosition(stop); });
}

HRESULT STDMETHODCALLTYPE CSeekingPassThrough::GetCurrentPosition(LONGLONG* current)
{
    return Pass([&](IMediaSeeking* up) { return up->GetCurrentPosition(current); });
}

HRESULT STDMETHODCALLTYPE CSeekingPassThrough::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat,
                                                                 LONGLONG source, const GUID* sourceFormat)
{
    return Pass([&](IMediaSeeking* up) { return up->ConvertTimeFormat(target, targetFormat, source, sourceFormat); });
}

// Both positions go by pointer, so upstream can write back where it really landed if the flags ask
// for that.
HRESULT STDMETHODCALLTYPE CSeekingPassThrough::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                                            DWORD stopFlags)
{
    return Pass([&](IMediaSeeking* up) { return up->SetPositions(current, currentFlags, stop, stopFlags); });
}

HRESULT STDMETHODCALLTYPE CSeekingPassThrough::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    return Pass([&](IMediaSeeking* up) { return up->GetPositions(current, stop); });
}

HRESULT STDMETHODCALLTYPE CSeekingPassThrough::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    return Pass([&](IMediaSeeking* up) { return up->GetAvailable(earliest, latest); });
}

HRESULT STDMETHODCALLTYPE CSeekingPassThrough::SetRate(double rate)
{
    return Pass([&](IMediaSeeking* up) { return up->SetRate(rate); });
}

HRESULT STDMETHODCALLTYPE CSeekingPassThrough::GetRate(double* rate)
{
    return Pass([&](IMediaSeeking* up) { return up->GetRate(rate); });
}

HRESULT STDMETHODCALLTYPE CSeekingPassThrough::GetPreroll(LONGLONG* preroll)
{
    return Pass([&](IMediaSeeking* up) { return up->GetPreroll(preroll); });
}
