// The base of the encoder settings objects: one configuration as a block of
// a 20-byte header (total size, format GUID) followed by the data.
#pragma once

#include "DSLibAudioParams.h"
#include "DSLibBaseObject.h"
#include "DShowCritSec.h"

#include <memory>

class CDSLibBaseSettings : public CDSLibBaseObject
{
public:
    enum : ULONG { kHeaderSize = 20 };

    explicit CDSLibBaseSettings(IUnknown* outer);

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Replaces the block with the data; the GUID, when given, replaces the
    // format GUID. E_POINTER for null data, E_INVALIDARG for a length under 1.
    virtual HRESULT SetConfig(const void* data, LONG length, const GUID* format);
    virtual HRESULT GetConfigLength(ULONG* length);
    // The data inside the block (null without a block).
    virtual HRESULT GetConfigData(const BYTE** data);
    virtual HRESULT GetConfigFormat(GUID* format);
    // S_OK for a non-null value, else E_POINTER.
    virtual HRESULT CheckPointer(const void* value);
    // The encoder's audio parameters, read from and applied to its filter by
    // the settings of one encoder; E_NOINTERFACE here.
    virtual HRESULT GetParams(DSLibAudioParams* params);
    virtual HRESULT ApplyParams(const DSLibAudioParams& params);

    // The whole block and its size, for the subclasses and their readers.
    const BYTE* Block() const { return m_block.get(); }
    ULONG BlockSize() const { return m_totalSize; }

protected:
    CCritSec m_lock;

private:
    std::unique_ptr<BYTE[]> m_block;
    ULONG m_totalSize = 0;
    ULONG m_dataLength = 0;
    GUID m_format = GUID_NULL;
    ULONG m_headerSize = 0;
};
