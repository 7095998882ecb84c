/*
 * Offers a fixed subset of the format table to clients and builds each format's profiles on
 * request. BuildFormats turns the chosen rows into entries, and clients then address an entry by
 * its position among the entries of one kind, not by its table row. A profile request goes through
 * FindEntry to the entry, which makes a new manager and keeps it; the caller gets XML text or a
 * copy. The enumerator's lock guards the list and stays held while a borrowed manager is in use.
 */
#include "BEFileFormatEnumerator.h"

#include "PSXml.h"

#include <iterator>
#include <new>

const IID IID_IBEDestFormatsEnumerator = {0x7C252991, 0xC8AD, 0x4770, {0xB7, 0xDC, 0xFA, 0xA6, 0xE4, 0x22, 0x40, 0xD4}};

// kAvailableFormats refers to these rows by number, so inserting or moving a row changes which
// formats are offered unless that list is adapted as well.
const BEFileFormatInfo kBEFileFormats[16] = {
    {{0x0901F898, 0x40C1, 0x4E60, {0xB2, 0xEB, 0xA4, 0xBA, 0x05, 0x5F, 0xF3, 0x5A}}, 0x1, 2, "AVI", false},
    {{0x3BBA659D, 0x13CE, 0x44F5, {0x8D, 0x42, 0x10, 0x2E, 0xD6, 0x7A, 0xB0, 0xF6}}, 0x2, 1, "3gpp", false},
    {{0xC8965492, 0xC0EE, 0x4C92, {0xB6, 0x9E, 0x8B, 0x80, 0x4B, 0x4F, 0xFF, 0x2C}}, 0x4, 2, "Mpeg4", false},
    {{0xDEE2DEEF, 0x5009, 0x449E, {0x86, 0x4E, 0x1D, 0xD4, 0x42, 0xBD, 0x13, 0x8A}}, 0x40, 0, "Sony PSP", false},
    {{0xB101BBA4, 0x6578, 0x4C02, {0xAC, 0x14, 0x84, 0x58, 0x2A, 0xDC, 0xA2, 0xB5}}, 0x10, 0, "MPEG1", false},
    {{0x5994B427, 0xD5F1, 0x46D0, {0xA0, 0x77, 0x29, 0xC4, 0x35, 0x6F, 0xC7, 0xB2}}, 0x20, 0, "MPEG2", false},
    {{0x000565B7, 0xAAD6, 0x49FF, {0xBB, 0xC5, 0x67, 0xC9, 0x65, 0x24, 0xB0, 0x81}},
     0x8,
     0,
     "Windows Media Video",
     false},
    {{0x5FAEA0B1, 0x27B8, 0x4001, {0x88, 0x4A, 0x98, 0x2F, 0x56, 0xE7, 0xCD, 0x1B}},
     0x80,
     0,
     "Windows Media Video ASF",
     false},
    {{0x95B11F74, 0x2BD2, 0x4855, {0xA4, 0x87, 0x48, 0x42, 0xCC, 0xB1, 0xB9, 0xB9}},
     0x100,
     0,
     "Windows Media Video ASF",
     false},
    {GUID(), 0x100000, 0, "Wave audio", true},
    {GUID(), 0x80000, 0, "Ogg Vorbis", true},
    {GUID(), 0x200000, 0, "Windows Media Audio format", true},
    {GUID(), 0x20000, 0, "MP3 (Mpeg1 Layer III)", true},
    {GUID(), 0x40000, 0, "Mpeg1 Layer I/II", true},
    {GUID(), 0x400000, 0, "AC3", true},
    {GUID(), 0, 0, "Neutral", true},
};

namespace {

typedef std::lock_guard<std::recursive_mutex> Lock;

// The table entries that BuildFormats makes available.
constexpr size_t kAvailableFormats[] = {0, 1, 2, 3, 6, 8};

template <size_t N>
constexpr bool AllBelow(const size_t (&indexes)[N], size_t count)
{
    for (size_t index : indexes) {
        if (index >= count)
            return false;
    }
    return true;
}
// A row number of 16 or more stops compilation here; BuildFormats indexes the table without a
// check of its own.
static_assert(AllBelow(kAvailableFormats, std::size(kBEFileFormats)), "available formats are rows of the table");

}  // namespace

// The copy gets its own manager, so a rebuild in one entry leaves the other's profiles alone. The
// record is const and can be read before the lock is taken.
BEFileFormatEntry::BEFileFormatEntry(BEFileFormatEntry& other) : m_info(other.m_info)
{
    Lock lock(other.m_lock);
    if (other.m_profiles)
        m_profiles = std::make_unique<CDSLibBEProfilesManager>(*other.m_profiles);
}

HRESULT BEFileFormatEntry::BuildProfiles()
{
    Lock lock(m_lock);
    // A failed build leaves no manager behind, so no later request or copy
    // reaches one that is gone.
    m_profiles.reset();
    HRESULT hr = S_OK;
    std::unique_ptr<CDSLibBEProfilesManager> profiles;
    try {
        // A constructor has no return value, so the manager reports the result of its fill through
        // hr. It stays in a local pointer until hr is checked, and a partly filled one is
        // destroyed on return.
        profiles = std::make_unique<CDSLibBEProfilesManager>(&hr, m_info.dwFormatFlag, m_info.lProfileKind);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (FAILED(hr))
        return hr;
    m_profiles = std::move(profiles);
    return S_OK;
}

CDSLibBEProfilesManager* BEFileFormatEntry::GetProfiles()
{
    Lock lock(m_lock);
    return m_profiles.get();
}

CDSLibBEFileFormatEnumerator::CDSLibBEFileFormatEnumerator()
{
    // A virtual call in a constructor runs this class's version: overrides of BuildFormats or
    // OnFormatsBuilt in a derived class are not reached from here.
    BuildFormats();
}

HRESULT CDSLibBEFileFormatEnumerator::Init(long)
{
    return S_OK;
}

HRESULT CDSLibBEFileFormatEnumerator::ClearFormats()
{
    Lock lock(m_lock);
    // Destroys the entries together with their managers. Counts are then 0 and lookups give
    // E_INVALIDARG until BuildFormats runs again; Init does not refill the list.
    m_available.clear();
    return S_OK;
}

HRESULT CDSLibBEFileFormatEnumerator::BuildFormats()
{
    {
        Lock lock(m_lock);
        m_available.clear();
        for (size_t index : kAvailableFormats)
            m_available.push_back(std::make_unique<BEFileFormatEntry>(kBEFileFormats[index]));
    }
    // Called after the inner block has released the lock, so an override does not run with the
    // list locked. Success codes other than S_OK are turned into S_OK.
    const HRESULT hr = OnFormatsBuilt();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CDSLibBEFileFormatEnumerator::GetFormatCount(long* count, long kind)
{
    if (!count)
        return E_POINTER;
    Lock lock(m_lock);
    *count = 0;
    // With the list as BuildFormats leaves it, kind 0 counts 3 entries, kind 1 counts 1 and kind 2
    // counts 2.
    for (const auto& entry : m_available) {
        if (entry->GetInfo().lProfileKind == kind)
            ++*count;
    }
    return S_OK;
}

// Counts index down on entries of the wanted kind only. Index 1 of kind 2 passes AVI (index
// becomes 0), skips 3gpp because its kind is 1, and returns Mpeg4. The first check uses the length
// of the whole list, so an index too high for its kind is caught by the loop running out.
BEFileFormatEntry* CDSLibBEFileFormatEnumerator::FindEntry(long index, long kind)
{
    if (index < 0 || static_cast<size_t>(index) >= m_available.size())
        return nullptr;
    for (const auto& entry : m_available) {
        if (entry->GetInfo().lProfileKind == kind && index-- == 0)
            return entry.get();
    }
    return nullptr;
}

HRESULT CDSLibBEFileFormatEnumerator::GetFormat(long index, long kind, BEFileFormatInfo* info)
{
    if (!info)
        return E_POINTER;
    Lock lock(m_lock);
    BEFileFormatEntry* entry = FindEntry(index, kind);
    if (!entry)
        return E_INVALIDARG;
    *info = entry->GetInfo();
    return S_OK;
}

HRESULT CDSLibBEFileFormatEnumerator::BuildProfiles(long index, long kind, CDSLibBEProfilesManager** profiles)
{
    BEFileFormatEntry* entry = FindEntry(index, kind);
    if (!entry)
        return E_INVALIDARG;
    // Each request destroys the entry's previous manager, so the pointer handed back is good only
    // until the next build or until the list is cleared. Callers keep the lock until they have
    // finished with it.
    const HRESULT hr = entry->BuildProfiles();
    if (FAILED(hr))
        return hr;
    *profiles = entry->GetProfiles();
    return S_OK;
}

HRESULT CDSLibBEFileFormatEnumerator::GetProfilesXml(long index, long kind, std::string* text)
{
    if (!text)
        return E_POINTER;
    Lock lock(m_lock);
    // Cleared before the build, so a failed request leaves an empty text and not an earlier
    // result.
    text->clear();
    CDSLibBEProfilesManager* profiles = nullptr;
    const HRESULT hr = BuildProfiles(index, kind, &profiles);
    if (FAILED(hr))
        return hr;
    *text = PSSaveToXml(profiles);
    return S_OK;
}

HRESULT CDSLibBEFileFormatEnumerator::GetProfiles(long index, long kind, CDSLibBEProfilesManager* target)
{
    if (!target)
        return E_POINTER;
    Lock lock(m_lock);
    CDSLibBEProfilesManager* profiles = nullptr;
    const HRESULT hr = BuildProfiles(index, kind, &profiles);
    if (FAILED(hr))
        return hr;
    // Reached only after a successful build; on failure the caller's manager keeps its contents.
    target->Assign(*profiles);
    return S_OK;
}

HRESULT CDSLibBEFileFormatEnumerator::IsFormatAvailable(const GUID& format)
{
    Lock lock(m_lock);
    for (const auto& entry : m_available) {
        if (IsEqualGUID(entry->GetInfo().guidFormat, format))
            return S_OK;
    }
    return S_FALSE;
}
