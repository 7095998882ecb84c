// The stand-in demultiplexers and sources: a filter whose output pins offer
// the typed streams that it found in a file, each pin telling the stream's
// duration through IMediaSeeking. The streams are described, not delivered:
// a running graph receives no samples from these pins.
#pragma once

#include "DShowFilter.h"
#include "DShowPins.h"
#include "DShowPullPin.h"

#include <memory>
#include <string>
#include <vector>

struct StandInStream
{
    std::wstring name;
    CMediaType type;
    LONGLONG duration = 0;  // 100-ns units, 0 when unknown
};

class CStreamOutputPin : public CBaseOutputPin, public IMediaSeeking
{
public:
    CStreamOutputPin(CBaseFilter* filter, CCritSec& lock, const StandInStream& stream);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT GetMediaType(int position, CMediaType& type) override;

    // IMediaSeeking: the duration in media time; positions stay at 0.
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
    HRESULT QueryPinInterface(REFIID riid, void** ppv) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

private:
    CMediaType m_type;
    LONGLONG m_duration;
};

class CStandInSplitter : public CBaseFilter
{
public:
    CStandInSplitter(LPCWSTR name, IUnknown* outer, REFCLSID clsid);
    ~CStandInSplitter() override;

    int GetPinCount() override;
    CBasePin* GetPin(int index) override;

protected:
    // The input pin of a demultiplexer; null for a source.
    virtual CBasePin* InputPin() { return nullptr; }
    // Replaces the output pins; pins handed out before stay alive with the filter.
    void SetStreams(const std::vector<StandInStream>& streams);

    CCritSec m_filterLock;

private:
    std::vector<std::unique_ptr<CStreamOutputPin>> m_outputs;
    std::vector<std::unique_ptr<CStreamOutputPin>> m_retired;
};

// A demultiplexer behind a file reader: it reads the stream through the
// reader when its input connects and offers the streams found.
class CStandInDemuxer : public CStandInSplitter
{
public:
    CStandInDemuxer(LPCWSTR name, IUnknown* outer, REFCLSID clsid);
    ~CStandInDemuxer() override;

protected:
    // The streams of the bytes the reader gives; a failure refuses the connection.
    virtual HRESULT ParseStreams(IAsyncReader* reader, std::vector<StandInStream>& streams) = 0;
    CBasePin* InputPin() override;

private:
    class ReaderPin;
    std::unique_ptr<ReaderPin> m_input;
};

// A source that loads a file or folder through IFileSourceFilter.
class CStandInFileSource : public CStandInSplitter, public IFileSourceFilter
{
public:
    CStandInFileSource(LPCWSTR name, IUnknown* outer, REFCLSID clsid);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR path, const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* path, AM_MEDIA_TYPE* type) override;

protected:
    // Reads what the path holds; a failure leaves the filter unloaded.
    virtual HRESULT LoadStreams(LPCWSTR path, std::vector<StandInStream>& streams) = 0;

private:
    std::wstring m_path;
};
