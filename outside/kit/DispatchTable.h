// IDispatch for a dual interface without a type library: a table of the
// interface's members (name, kind and vtable method) gives the names their
// dispatch ids and turns Invoke into calls of the vtable methods, with the
// arguments changed to the methods' parameter types.
#pragma once

#include <oaidl.h>

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace dispatch_detail {

template <class T>
constexpr bool kIsLong = (std::is_integral_v<T> || std::is_enum_v<T>)&&sizeof(T) == 4;

// A parameter passed by value: the VARIANT type it is changed to.
template <class T>
VARTYPE InType()
{
    if constexpr (kIsLong<T>)
        return VT_I4;
    else if constexpr (std::is_same_v<T, VARIANT_BOOL>)
        return VT_BOOL;
    else if constexpr (std::is_same_v<T, double>)
        return VT_R8;
    else {
        static_assert(std::is_same_v<T, BSTR>, "parameter type without a VARIANT type");
        return VT_BSTR;
    }
}

template <class T>
T InValue(VARIANT& v)
{
    if constexpr (kIsLong<T>)
        return static_cast<T>(V_I4(&v));
    else if constexpr (std::is_same_v<T, VARIANT_BOOL>)
        return V_BOOL(&v);
    else if constexpr (std::is_same_v<T, double>)
        return V_R8(&v);
    else
        return V_BSTR(&v);
}

// One argument as the method takes it. A VARIANT* parameter that is not the
// result gets the caller's VARIANT itself, so that the method may change it.
template <class T>
class InArg
{
public:
    InArg() { VariantInit(&m_value); }
    ~InArg() { VariantClear(&m_value); }
    InArg(const InArg&) = delete;
    InArg& operator=(const InArg&) = delete;

    HRESULT Load(VARIANT* source)
    {
        if constexpr (std::is_same_v<T, VARIANT*>) {
            m_source = V_VT(source) == (VT_BYREF | VT_VARIANT) ? V_VARIANTREF(source) : source;
            return S_OK;
        } else {
            return VariantChangeType(&m_value, source, 0, InType<T>());
        }
    }

    T Get()
    {
        if constexpr (std::is_same_v<T, VARIANT*>)
            return m_source;
        else
            return InValue<T>(m_value);
    }

private:
    VARIANT m_value;
    VARIANT* m_source = nullptr;
};

// The result parameter (T is the pointed-to type): filled by the method,
// then moved into Invoke's result, or freed when the caller wants none.
template <class T>
class OutArg
{
public:
    OutArg()
    {
        if constexpr (std::is_same_v<T, VARIANT>)
            VariantInit(&m_value);
    }
    ~OutArg()
    {
        if constexpr (std::is_same_v<T, VARIANT>)
            VariantClear(&m_value);
        else if constexpr (std::is_same_v<T, BSTR>)
            SysFreeString(m_value);
        else if constexpr (std::is_pointer_v<T>)
            if (m_value)
                m_value->Release();
    }
    OutArg(const OutArg&) = delete;
    OutArg& operator=(const OutArg&) = delete;

    T* Get() { return &m_value; }

    void MoveTo(VARIANT* result)
    {
        if (!result)
            return;
        if constexpr (std::is_same_v<T, VARIANT>) {
            *result = m_value;
            VariantInit(&m_value);
        } else if constexpr (std::is_same_v<T, BSTR>) {
            V_VT(result) = VT_BSTR;
            V_BSTR(result) = m_value;
            m_value = nullptr;
        } else if constexpr (std::is_pointer_v<T>) {
            static_assert(std::is_base_of_v<IDispatch, std::remove_pointer_t<T>>,
                          "objects are handed out as IDispatch");
            V_VT(result) = VT_DISPATCH;
            V_DISPATCH(result) = m_value;
            m_value = nullptr;
        } else if constexpr (kIsLong<T>) {
            V_VT(result) = VT_I4;
            V_I4(result) = static_cast<LONG>(m_value);
        } else if constexpr (std::is_same_v<T, VARIANT_BOOL>) {
            V_VT(result) = VT_BOOL;
            V_BOOL(result) = m_value;
        } else {
            static_assert(std::is_same_v<T, double>, "result type without a VARIANT type");
            V_VT(result) = VT_R8;
            V_R8(result) = m_value;
        }
    }

private:
    T m_value{};
};

template <class T>
struct Pointee;
template <class T>
struct Pointee<T*>
{
    using type = T;
};

// Calls the method with the DISPPARAMS arguments (last first) as its in
// parameters, and with a result when WithResult.
template <bool WithResult, class C, class... A, size_t... N>
HRESULT Call(C* self, HRESULT (STDMETHODCALLTYPE C::*method)(A...), DISPPARAMS* params, VARIANT* result, UINT* argErr,
             std::index_sequence<N...>)
{
    constexpr size_t inCount = sizeof...(A) - (WithResult ? 1 : 0);
    if (params->cArgs != inCount)
        return DISP_E_BADPARAMCOUNT;
    std::tuple<InArg<std::tuple_element_t<N, std::tuple<A...>>>...> in;
    HRESULT hr = S_OK;
    [[maybe_unused]] auto load = [&](auto& arg, size_t index) {
        if (FAILED(hr))
            return;
        hr = arg.Load(&params->rgvarg[inCount - 1 - index]);
        if (FAILED(hr) && argErr)
            *argErr = static_cast<UINT>(inCount - 1 - index);
    };
    (load(std::get<N>(in), N), ...);
    if (FAILED(hr))
        return hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
    if constexpr (WithResult) {
        using Last = std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>;
        OutArg<typename Pointee<Last>::type> out;
        hr = (self->*method)(std::get<N>(in).Get()..., out.Get());
        if (SUCCEEDED(hr))
            out.MoveTo(result);
        return hr;
    } else {
        return (self->*method)(std::get<N>(in).Get()...);
    }
}

}  // namespace dispatch_detail

struct DispatchMember
{
    std::wstring name;
    DISPID id;
    // DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT.
    WORD kind;
    std::function<HRESULT(IDispatch* self, DISPPARAMS* params, VARIANT* result, UINT* argErr)> call;
};

// The members of one interface. Ids count from 1 in the order in which the
// names first appear; a property's get and put share theirs.
class DispatchTable
{
public:
    // A method whose parameters are all in parameters.
    template <class C, class... A>
    DispatchTable& Method(const wchar_t* name, HRESULT (STDMETHODCALLTYPE C::*method)(A...))
    {
        return Add<false>(name, DISPATCH_METHOD, method);
    }
    // A method whose last parameter is its result.
    template <class C, class... A>
    DispatchTable& MethodWithResult(const wchar_t* name, HRESULT (STDMETHODCALLTYPE C::*method)(A...))
    {
        return Add<true>(name, DISPATCH_METHOD, method);
    }
    template <class C, class T>
    DispatchTable& Get(const wchar_t* name, HRESULT (STDMETHODCALLTYPE C::*method)(T*))
    {
        return Add<true>(name, DISPATCH_PROPERTYGET, method);
    }
    template <class C, class T>
    DispatchTable& Put(const wchar_t* name, HRESULT (STDMETHODCALLTYPE C::*method)(T))
    {
        return Add<false>(name, DISPATCH_PROPERTYPUT, method);
    }

    DISPID IdOf(const wchar_t* name) const;
    // The member with the id that answers the Invoke flags, or null.
    const DispatchMember* Find(DISPID id, WORD flags) const;

private:
    template <bool WithResult, class C, class... A>
    DispatchTable& Add(const wchar_t* name, WORD kind, HRESULT (STDMETHODCALLTYPE C::*method)(A...))
    {
        static_assert(std::is_base_of_v<IDispatch, C>, "a dual interface derives from IDispatch");
        auto call = [method](IDispatch* self, DISPPARAMS* params, VARIANT* result, UINT* argErr) {
            return dispatch_detail::Call<WithResult>(static_cast<C*>(self), method, params, result, argErr,
                                                     std::make_index_sequence<sizeof...(A) - (WithResult ? 1 : 0)>());
        };
        m_members.push_back({name, NextId(name), kind, call});
        return *this;
    }
    DISPID NextId(const wchar_t* name) const;

    std::vector<DispatchMember> m_members;
};

// GetIDsOfNames and Invoke of a dual interface I from its table. The final
// class implements IUnknown and I's own methods.
template <class I>
class DispatchImpl : public I
{
public:
    explicit DispatchImpl(const DispatchTable& table) : m_table(table) {}

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argErr) override;

private:
    const DispatchTable& m_table;
};

HRESULT DispatchGetIDsOfNames(const DispatchTable& table, LPOLESTR* names, UINT count, DISPID* ids);
HRESULT DispatchInvoke(const DispatchTable& table, IDispatch* self, DISPID id, REFIID riid, WORD flags,
                       DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argErr);

template <class I>
HRESULT STDMETHODCALLTYPE DispatchImpl<I>::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    return DispatchGetIDsOfNames(m_table, names, count, ids);
}

template <class I>
HRESULT STDMETHODCALLTYPE DispatchImpl<I>::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                                                  VARIANT* result, EXCEPINFO* exception, UINT* argErr)
{
    return DispatchInvoke(m_table, static_cast<I*>(this), id, riid, flags, params, result, exception, argErr);
}
