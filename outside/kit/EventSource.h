// The connection-point container of an object with one source interface:
// sinks advise through IConnectionPoint, and Fire calls each sink's
// IDispatch::Invoke with an event's dispatch id. The final class forwards
// IUnknown to its owner and answers IConnectionPointContainer.
#pragma once

#include <ocidl.h>
#include <olectl.h>

#include <initializer_list>
#include <utility>
#include <vector>

class EventSource : public IConnectionPointContainer
{
public:
    explicit EventSource(const IID& events);
    virtual ~EventSource();
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;

    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

    // Calls the event on every sink; args in call order. Sinks may unadvise
    // during the call.
    void Fire(DISPID id, std::initializer_list<VARIANT> args = {});
    size_t SinkCount() const { return m_sinks.size(); }

private:
    class Point : public IConnectionPoint
    {
    public:
        explicit Point(EventSource& owner) : m_owner(owner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return m_owner.AddRef(); }
        ULONG STDMETHODCALLTYPE Release() override { return m_owner.Release(); }
        HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
        HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
        HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
        HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
        HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

    private:
        EventSource& m_owner;
    };

    const IID m_events;
    Point m_point;
    DWORD m_nextCookie = 1;
    std::vector<std::pair<DWORD, IDispatch*>> m_sinks;
};

// VARIANT arguments for Fire.
VARIANT EventLong(LONG value);
VARIANT EventShort(SHORT value);
