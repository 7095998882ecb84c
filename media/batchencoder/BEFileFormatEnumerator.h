// The destination formats of the batch encoder and their built-in profiles.
// The IUnknown part is the batch encoder's.
#pragma once

#include "BEEnumeratorInterfaces.h"
#include "BEProfilesManager.h"

#include <memory>
#include <mutex>
#include <vector>

// The table of destination formats, in table order.
extern const BEFileFormatInfo kBEFileFormats[16];

// An available format with its profiles manager, made on request.
class BEFileFormatEntry
{
public:
    explicit BEFileFormatEntry(const BEFileFormatInfo& info) : m_info(info) {}
    // A copy of the record and of the manager held.
    BEFileFormatEntry(BEFileFormatEntry& other);
    BEFileFormatEntry& operator=(const BEFileFormatEntry&) = delete;

    const BEFileFormatInfo& GetInfo() const { return m_info; }
    // Replaces the held manager by a new one filled by the format's flag and
    // kind: E_OUTOFMEMORY when none can be made, the fill's failure (the entry
    // then holds no manager), else S_OK.
    HRESULT BuildProfiles();
    // The held manager; null before a build and after a failed one.
    CDSLibBEProfilesManager* GetProfiles();

private:
    const BEFileFormatInfo m_info;
    std::recursive_mutex m_lock;
    std::unique_ptr<CDSLibBEProfilesManager> m_profiles;
};

class CDSLibBEFileFormatEnumerator : public IBEDestFormatsEnumerator
{
public:
    CDSLibBEFileFormatEnumerator();
    CDSLibBEFileFormatEnumerator(const CDSLibBEFileFormatEnumerator&) = delete;
    CDSLibBEFileFormatEnumerator& operator=(const CDSLibBEFileFormatEnumerator&) = delete;

    HRESULT STDMETHODCALLTYPE Init(long reserved) override;
    HRESULT STDMETHODCALLTYPE ClearFormats() override;
    // The number of available formats of that kind.
    HRESULT STDMETHODCALLTYPE GetFormatCount(long* count, long kind) override;
    // The index-th available format of that kind: E_INVALIDARG when there is none.
    HRESULT STDMETHODCALLTYPE GetFormat(long index, long kind, BEFileFormatInfo* info) override;
    // The format's profiles, made anew, as property-set XML text.
    HRESULT STDMETHODCALLTYPE GetProfilesXml(long index, long kind, std::string* text) override;
    // The format's profiles, made anew, copied into profiles.
    HRESULT STDMETHODCALLTYPE GetProfiles(long index, long kind, CDSLibBEProfilesManager* profiles) override;
    HRESULT STDMETHODCALLTYPE Reserved1(long, long) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved2(long, long) override { return E_NOTIMPL; }

    virtual ~CDSLibBEFileFormatEnumerator() = default;
    // Makes AVI, 3gpp, Mpeg4, Sony PSP, Windows Media Video and the second
    // Windows Media Video ASF available.
    virtual HRESULT BuildFormats();
    virtual HRESULT OnFormatsBuilt() { return S_OK; }
    // S_OK when an available format has the GUID, else S_FALSE.
    virtual HRESULT IsFormatAvailable(const GUID& format);

private:
    // The index-th available entry of that kind, or null; under the lock.
    BEFileFormatEntry* FindEntry(long index, long kind);
    // The entry's profiles made anew; under the lock.
    HRESULT BuildProfiles(long index, long kind, CDSLibBEProfilesManager** profiles);

    std::recursive_mutex m_lock;
    std::vector<std::unique_ptr<BEFileFormatEntry>> m_available;
};
