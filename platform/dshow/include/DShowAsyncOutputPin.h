// An output pin that offers a byte stream through IAsyncReader, as a file
// reader does, so that a parser downstream pulls the bytes it wants. The
// requests are answered in order when the parser waits for them.
#pragma once

#include "DShowPins.h"

#include <deque>
#include <mutex>

class CAsyncOutputPin : public CBasePin, public IAsyncReader
{
public:
    // The pin offers one type: the stream's major type and subtype.
    CAsyncOutputPin(CBaseFilter* filter, CCritSec& lock, LPCWSTR name, const CMediaType& type);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT GetMediaType(int position, CMediaType& type) override;

    // IAsyncReader
    HRESULT STDMETHODCALLTYPE RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* props,
                                               IMemAllocator** actual) override;
    HRESULT STDMETHODCALLTYPE Request(IMediaSample* sample, DWORD_PTR user) override;
    HRESULT STDMETHODCALLTYPE WaitForNext(DWORD timeout, IMediaSample** sample, DWORD_PTR* user) override;
    HRESULT STDMETHODCALLTYPE SyncReadAligned(IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE SyncRead(LONGLONG position, LONG length, BYTE* buffer) override;
    HRESULT STDMETHODCALLTYPE Length(LONGLONG* total, LONGLONG* available) override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;

protected:
    // The stream's bytes: the number read at the position (0 at the end).
    virtual LONG ReadAt(LONGLONG position, LONG length, BYTE* buffer) = 0;
    virtual LONGLONG StreamLength() = 0;

private:
    // Reads the sample's time range (byte positions) into it.
    HRESULT FillSample(IMediaSample* sample);

    CMediaType m_type;
    std::mutex m_requestsLock;
    std::deque<std::pair<IMediaSample*, DWORD_PTR>> m_requests;
    bool m_flushing = false;
};
