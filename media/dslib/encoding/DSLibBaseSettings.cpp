/*
 * Keeps one configuration as a single memory block of header and data, replaced whole by SetConfig
 * and read through the getters under the same lock. The parameter methods are refusals that the
 * settings of a particular encoder override.
 */
#include "DSLibBaseSettings.h"

#include <cstring>
#include <new>

CDSLibBaseSettings::CDSLibBaseSettings(IUnknown* outer) : CDSLibBaseObject(outer)
{
}

HRESULT STDMETHODCALLTYPE CDSLibBaseSettings::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CAutoLock lock(m_lock);
    if (!ppv)
        return E_POINTER;
    return CDSLibBaseObject::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CDSLibBaseSettings::SetConfig(const void* data, LONG length, const GUID* format)
{
    if (!data)
        return E_POINTER;
    if (length <= 0)
        return E_INVALIDARG;
    CAutoLock lock(m_lock);
    // The old block goes before the new one is allocated, so running out of memory leaves no
    // configuration at all.
    m_block.reset();
    m_dataLength = static_cast<ULONG>(length);
    m_headerSize = kHeaderSize;
    // For 12 bytes of data the total is 32: the size at offset 0, the GUID at 4 and the data from
    // 20.
    m_totalSize = m_dataLength + kHeaderSize;
    m_block.reset(new (std::nothrow) BYTE[m_totalSize]);
    if (!m_block) {
        m_block.reset();
        m_totalSize = m_dataLength = m_headerSize = 0;
        return E_OUTOFMEMORY;
    }
    // Without a GUID the one from the previous call is written into the new block.
    if (format)
        m_format = *format;
    std::memcpy(m_block.get(), &m_totalSize, sizeof(m_totalSize));
    std::memcpy(m_block.get() + 4, &m_format, sizeof(m_format));
    std::memcpy(m_block.get() + kHeaderSize, data, m_dataLength);
    return S_OK;
}

HRESULT CDSLibBaseSettings::GetConfigLength(ULONG* length)
{
    if (!length)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *length = m_dataLength;
    return S_OK;
}

// The pointer leads into the block itself and is valid only until the next SetConfig.
HRESULT CDSLibBaseSettings::GetConfigData(const BYTE** data)
{
    if (!data)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *data = m_block ? m_block.get() + m_headerSize : nullptr;
    return S_OK;
}

HRESULT CDSLibBaseSettings::GetConfigFormat(GUID* format)
{
    if (!format)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *format = m_format;
    return S_OK;
}

HRESULT CDSLibBaseSettings::CheckPointer(const void* value)
{
    return value ? S_OK : E_POINTER;
}

HRESULT CDSLibBaseSettings::GetParams(DSLibAudioParams*)
{
    return E_NOINTERFACE;
}

HRESULT CDSLibBaseSettings::ApplyParams(const DSLibAudioParams&)
{
    return E_NOINTERFACE;
}
