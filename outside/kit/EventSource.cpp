/*
 * Keeps the sinks of one event interface and calls them. A client gets the embedded m_point from
 * FindConnectionPoint and passes its sink to Advise, which stores a counted reference under a
 * cookie in m_sinks. Fire walks that list, and Unadvise or the destructor gives the references
 * back.
 */
#include "EventSource.h"

EventSource::EventSource(const IID& events) : m_events(events), m_point(*this)
{
}

EventSource::~EventSource()
{
    // Sinks that did not unadvise still hold a reference here.
    for (auto& sink : m_sinks)
        sink.second->Release();
}

HRESULT STDMETHODCALLTYPE EventSource::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    if (points)
        *points = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE EventSource::FindConnectionPoint(REFIID riid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (riid != m_events)
        return CONNECT_E_NOCONNECTION;
    *point = &m_point;
    // The point counts on its owner, so a client holding the point keeps the whole object alive.
    m_point.AddRef();
    return S_OK;
}

void EventSource::Fire(DISPID id, std::initializer_list<VARIANT> args)
{
    // DISPPARAMS holds the arguments last first.
    std::vector<VARIANT> reversed(args.begin(), args.end());
    // With three arguments the first and last change places and the middle one stays.
    for (size_t i = 0; i < reversed.size() / 2; ++i)
        std::swap(reversed[i], reversed[reversed.size() - 1 - i]);
    // The arguments are plain copies that are not cleared here, so whatever they own remains the
    // caller's to free.
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // A sink may change m_sinks from within Invoke, so the calls run over a copy with its own
    // references. A sink removed meanwhile still gets this event; one added meanwhile does not.
    std::vector<IDispatch*> sinks;
    for (auto& sink : m_sinks) {
        sink.second->AddRef();
        sinks.push_back(sink.second);
    }
    for (IDispatch* sink : sinks) {
        VARIANT result;
        VariantInit(&result);
        sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
        VariantClear(&result);
        sink->Release();
    }
}

HRESULT STDMETHODCALLTYPE EventSource::Point::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *ppv = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE EventSource::Point::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = m_owner.m_events;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE EventSource::Point::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container)
        return E_POINTER;
    *container = &m_owner;
    m_owner.AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE EventSource::Point::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    // Either query result is used as an IDispatch, so m_events must name an interface derived from
    // it.
    IDispatch* dispatch = nullptr;
    // A sink answers the events interface, or at least IDispatch.
    if (FAILED(sink->QueryInterface(m_owner.m_events, reinterpret_cast<void**>(&dispatch))) &&
        FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return CONNECT_E_CANNOTCONNECT;
    *cookie = m_owner.m_nextCookie++;
    // The reference from QueryInterface passes to the list without another AddRef.
    m_owner.m_sinks.emplace_back(*cookie, dispatch);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE EventSource::Point::Unadvise(DWORD cookie)
{
    auto& sinks = m_owner.m_sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->first == cookie) {
            IDispatch* sink = it->second;
            // The entry goes before the Release, which can run the sink's own code.
            sinks.erase(it);
            sink->Release();
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT STDMETHODCALLTYPE EventSource::Point::EnumConnections(IEnumConnections** connections)
{
    if (connections)
        *connections = nullptr;
    return E_NOTIMPL;
}

VARIANT EventLong(LONG value)
{
    // A VT_I4 value owns nothing, so it needs no VariantClear.
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    return v;
}

VARIANT EventShort(SHORT value)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I2;
    V_I2(&v) = value;
    return v;
}
