// Settings that a module's private interface takes as property-set XML text,
// read by Read. A text is read whole before it replaces the settings in use,
// so that one that cannot be read changes nothing.
#pragma once

#include "DShowCritSec.h"

#include <new>
#include <string>
#include <utility>

template <class Settings, HRESULT (*Read)(const std::wstring& text, Settings& settings)>
class CXmlSettings
{
public:
    // The first `length` characters of the text.
    HRESULT Set(LPCWSTR xml, size_t length)
    {
        if (!xml)
            return E_POINTER;
        Settings settings;
        HRESULT hr;
        try {
            hr = Read(std::wstring(xml, length), settings);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        if (FAILED(hr))
            return hr;
        CAutoLock lock(m_lock);
        m_settings = std::move(settings);
        return S_OK;
    }

    Settings Get()
    {
        CAutoLock lock(m_lock);
        return m_settings;
    }

private:
    CCritSec m_lock;
    Settings m_settings;
};
