// Pins of our filters: the connection protocol, the input pin's memory
// transport and the output pin's allocator choice and delivery.
#pragma once

#include "DShowComPtr.h"
#include "DShowCritSec.h"
#include "DShowMediaType.h"

#include <dshow.h>

#include <atomic>
#include <string>

class CBaseFilter;

// A pin belongs to its filter: its references are the filter's references.
class CBasePin : public IPin
{
public:
    CBasePin(CBaseFilter* filter, CCritSec& lock, LPCWSTR name, PIN_DIRECTION direction);
    virtual ~CBasePin();
    CBasePin(const CBasePin&) = delete;
    CBasePin& operator=(const CBasePin&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IPin
    HRESULT STDMETHODCALLTYPE Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    HRESULT STDMETHODCALLTYPE ConnectedTo(IPin** pin) override;
    HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO* info) override;
    HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* direction) override;
    HRESULT STDMETHODCALLTYPE QueryId(LPWSTR* id) override;
    HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** types) override;
    HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin** pins, ULONG* count) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // Whether the pin takes this type: S_OK, else a failure.
    virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) = 0;
    // The type the pin offers at a position: S_OK, or VFW_S_NO_MORE_ITEMS past the end.
    virtual HRESULT GetMediaType(int position, CMediaType& type);

    // State changes of the filter, for a connected pin.
    virtual HRESULT Active() { return S_OK; }
    virtual HRESULT Inactive() { return S_OK; }
    virtual HRESULT Run(REFERENCE_TIME start) { return S_OK; }

    bool IsConnected();
    // The connected pin, without a reference; null when not connected.
    IPin* Peer() { return m_peer.Get(); }
    const CMediaType& ConnectedType() const { return m_connectedType; }
    const std::wstring& Name() const { return m_name; }

protected:
    // Interfaces beyond IPin and IUnknown.
    virtual HRESULT QueryPinInterface(REFIID riid, void** ppv);
    // After both sides agreed on the type.
    virtual HRESULT CompleteConnect(IPin* receivePin) { return S_OK; }
    // When the connection goes.
    virtual void BreakConnect() {}

    CBaseFilter* m_filter;
    CCritSec& m_lock;

private:
    // Under the lock: whether a connection to the other pin may begin.
    HRESULT CheckConnectable(IPin* other);
    HRESULT TryConnect(IPin* receivePin, const AM_MEDIA_TYPE& type);
    bool FilterStopped();

    std::wstring m_name;
    PIN_DIRECTION m_direction;
    ComPtr<IPin> m_peer;
    CMediaType m_connectedType;
};

// An input pin that takes samples through IMemInputPin.
class CBaseInputPin : public CBasePin, public IMemInputPin
{
public:
    CBaseInputPin(CBaseFilter* filter, CCritSec& lock, LPCWSTR name);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IMemInputPin
    HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** allocator) override;
    HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    HRESULT STDMETHODCALLTYPE GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) override;
    // Checks the streaming state; derived pins call it first and then take the sample.
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE ReceiveMultiple(IMediaSample** samples, long count, long* processed) override;
    HRESULT STDMETHODCALLTYPE ReceiveCanBlock() override;

    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;

    HRESULT Active() override;
    HRESULT Inactive() override;

    bool AtEndOfStream() const { return m_endOfStream; }

protected:
    HRESULT QueryPinInterface(REFIID riid, void** ppv) override;
    void BreakConnect() override;

private:
    ComPtr<IMemAllocator> m_allocator;
    std::atomic<bool> m_flushing{false};
    std::atomic<bool> m_endOfStream{false};
    std::atomic<bool> m_active{false};
};

// An output pin that agrees an allocator with its peer and delivers samples.
class CBaseOutputPin : public CBasePin
{
public:
    CBaseOutputPin(CBaseFilter* filter, CCritSec& lock, LPCWSTR name);

    HRESULT Active() override;
    HRESULT Inactive() override;

    // A free sample of the agreed allocator: it waits while all are in use,
    // unless the flags hold AM_GBF_NOWAIT (then VFW_E_TIMEOUT).
    HRESULT GetDeliveryBuffer(IMediaSample** sample, DWORD flags = 0);
    HRESULT Deliver(IMediaSample* sample);
    HRESULT DeliverEndOfStream();

protected:
    // Sets the buffer count and size on the allocator (SetProperties).
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;

    HRESULT CompleteConnect(IPin* receivePin) override;
    void BreakConnect() override;

private:
    HRESULT TryAllocator(IMemAllocator* allocator, const ALLOCATOR_PROPERTIES& wanted);

    ComPtr<IMemAllocator> m_allocator;
    ComPtr<IMemInputPin> m_input;
};
