// The NCT audio file and transform objects made through COM by class id,
// as the pages make them, and the sample arrays they pass.
#pragma once

#include "DShowComPtr.h"
#include "NctAudio.h"

#include <cstdint>
#include <vector>

namespace nctfiletest {

// COM for the test's thread, from construction to destruction.
class ComApartment
{
public:
    ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

template <class I>
ComPtr<I> CreateNct(const CLSID& clsid)
{
    ComPtr<I> object;
    CoCreateInstance(clsid, nullptr, CLSCTX_ALL, __uuidof(I), reinterpret_cast<void**>(object.Put()));
    return object;
}

// A VARIANT that frees what it holds.
class Variant
{
public:
    Variant() { VariantInit(&m_value); }
    explicit Variant(const std::vector<int16_t>& samples);
    ~Variant() { VariantClear(&m_value); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    VARIANT* operator&() { return &m_value; }
    const VARIANT& Get() const { return m_value; }
    // The samples of an array VARIANT.
    std::vector<int16_t> Samples() const;

private:
    VARIANT m_value;
};

// A BSTR that frees itself.
class Bstr
{
public:
    explicit Bstr(const wchar_t* text) : m_text(SysAllocString(text)) {}
    Bstr() = default;
    ~Bstr() { SysFreeString(m_text); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    operator BSTR() const { return m_text; }
    BSTR* operator&() { return &m_text; }

private:
    BSTR m_text = nullptr;
};

}  // namespace nctfiletest
