// IMediaSeeking of an output pin that passes every call to the pin upstream
// of its filter's input: positions, rate and duration are the source's. A
// pin derives from it and answers its IUnknown.
#pragma once

#include "DShowComPtr.h"
#include "DShowPins.h"

#include <vector>

class CSeekingPassThrough : public IMediaSeeking
{
public:
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE CheckCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE IsFormatSupported(const GUID* format) override;
    HRESULT STDMETHODCALLTYPE QueryPreferredFormat(GUID* format) override;
    HRESULT STDMETHODCALLTYPE GetTimeFormat(GUID* format) override;
    HRESULT STDMETHODCALLTYPE IsUsingTimeFormat(const GUID* format) override;
    HRESULT STDMETHODCALLTYPE SetTimeFormat(const GUID* format) override;
    HRESULT STDMETHODCALLTYPE GetDuration(LONGLONG* duration) override;
    HRESULT STDMETHODCALLTYPE GetStopPosition(LONGLONG* stop) override;
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(LONGLONG* current) override;
    HRESULT STDMETHODCALLTYPE ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                                const GUID* sourceFormat) override;
    HRESULT STDMETHODCALLTYPE SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                           DWORD stopFlags) override;
    HRESULT STDMETHODCALLTYPE GetPositions(LONGLONG* current, LONGLONG* stop) override;
    HRESULT STDMETHODCALLTYPE GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    HRESULT STDMETHODCALLTYPE SetRate(double rate) override;
    HRESULT STDMETHODCALLTYPE GetRate(double* rate) override;
    HRESULT STDMETHODCALLTYPE GetPreroll(LONGLONG* preroll) override;

protected:
    // The filter's input pin, whose peer is asked.
    explicit CSeekingPassThrough(CBasePin& input) : m_inputs{&input} {}
    // The filter's input pins, of which the first connected one's peer is asked.
    explicit CSeekingPassThrough(std::vector<CBasePin*> inputs) : m_inputs(std::move(inputs)) {}

private:
    // Calls the upstream pin's IMediaSeeking; VFW_E_NOT_CONNECTED without an
    // upstream pin, E_NOTIMPL when it cannot seek.
    template <class Call>
    HRESULT Pass(Call call);

    std::vector<CBasePin*> m_inputs;
};

// A filter's own IMediaSeeking over one of its input pins, for sinks whose
// position is their source's; its IUnknown is the filter's.
class CFilterSeekingPassThrough : public CSeekingPassThrough
{
public:
    CFilterSeekingPassThrough(IUnknown& filter, CBasePin& input) : CSeekingPassThrough(input), m_filter(filter) {}
    CFilterSeekingPassThrough(IUnknown& filter, std::vector<CBasePin*> inputs)
        : CSeekingPassThrough(std::move(inputs)), m_filter(filter)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        return m_filter.QueryInterface(riid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return m_filter.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_filter.Release(); }

private:
    IUnknown& m_filter;
};
