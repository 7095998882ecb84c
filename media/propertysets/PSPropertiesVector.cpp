/*
 * Keeps an ordered list of owned property sets and gives each an entry in this object's own
 * property map, keyed by position and class name. The items, the list of names and the map have to
 * agree, so adding and removing change all three, and UpdateItemProperties closes gaps in the
 * numbering. A save starts at GetWritePropertyMap, which renumbers first, and then writes each
 * item by its key. A load reads the names, lets the placeholder turn them into map entries, and
 * then creates each object from the class name in its key.
 */
#include "PSPropertiesVector.h"

#include "PSClassRegistry.h"
#include "PSPropertyImpl.h"

#include <strsafe.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

// Recursive, because locked methods call others that lock again, as Add does with
// UpdateItemProperties.
typedef std::lock_guard<std::recursive_mutex> Lock;

// The number in a key's four digits ("v0003..." gives 3).
long KeyNumber(const std::string& key)
{
    return key.size() < 5 ? -1 : std::atol(key.substr(1, 4).c_str());
}

// "v", four digits and a class name.
bool HasKeyForm(const std::string& key)
{
    // At least one character must follow the digits, so "v0003" alone is refused. The size test
    // also keeps the digit check within the string.
    if (key.size() <= 5 || key[0] != 'v')
        return false;
    return std::all_of(key.begin() + 1, key.begin() + 5, [](char c) { return c >= '0' && c <= '9'; });
}

// A key that reading accepts from a document: its class can be made.
bool IsReadableKey(const std::string& key)
{
    return HasKeyForm(key) && PSIsRegisteredClass(key.substr(5));
}

}  // namespace

// The accessor of the placeholder and of every item key of one vector.
class CPSPropertyImplVector : public CPSBaseProperty
{
public:
    HRESULT Write(CPSDOM* owner, const std::string& name, CPSDOMWriter* writer) override
    {
        return static_cast<CPSPropertiesVectorImpl*>(owner)->WriteItem(name, writer);
    }

    HRESULT Read(CPSDOM* owner, const std::string& name, CPSDOMReader* reader) override
    {
        return static_cast<CPSPropertiesVectorImpl*>(owner)->ReadEntry(name, reader);
    }
};

CPSPropertiesVectorImpl::CPSPropertiesVectorImpl()
{
    // Registered by every construction (the first one counts), without a
    // one-time guard that a factory running under the registry lock could wait on.
    PSRegisterClass("CPSPropertiesVectorImpl", &PSCreateInstance<CPSPropertiesVectorImpl>);
    // The names must be read before the placeholder, because ReadEntry builds the item entries
    // from them.
    PSMapBuilder<CPSPropertiesVectorImpl>(m_map)
        .Add("m_lChoice", &CPSPropertiesVectorImpl::m_lChoice)
        .Add("m_vsItemsName", &CPSPropertiesVectorImpl::m_vsItemsName);
    m_map.Add(m_sPlaceholderKey, std::make_unique<CPSPropertyImplVector>());
}

CPSPropertiesVectorImpl::~CPSPropertiesVectorImpl() = default;

CPSDOM* CPSPropertiesVectorImpl::GetItem(long index)
{
    Lock lock(m_lock);
    // The vector still owns the returned object; the pointer ends with the item's removal.
    return index >= 0 && index < GetCount() ? ItemAt(index) : nullptr;
}

long CPSPropertiesVectorImpl::GetCount()
{
    Lock lock(m_lock);
    return static_cast<long>(m_items.size());
}

long CPSPropertiesVectorImpl::GetDefaultIndex()
{
    return m_items.empty() ? -1 : 0;
}

long CPSPropertiesVectorImpl::GetChoice()
{
    Lock lock(m_lock);
    if (m_items.empty())
        return -1;
    // A stored choice beyond the end is kept but reported as -1: with 2 items, a stored 3 gives -1
    // until the list grows past it.
    return m_lChoice < GetCount() ? m_lChoice : -1;
}

HRESULT CPSPropertiesVectorImpl::SetChoice(long index)
{
    Lock lock(m_lock);
    // A negative index becomes a very large unsigned number, so this one comparison refuses both
    // ends.
    if (static_cast<unsigned long>(index) >= m_items.size())
        return E_INVALIDARG;
    m_lChoice = index;
    return S_OK;
}

HRESULT CPSPropertiesVectorImpl::SetItemVisible(LPCSTR name, bool flag, long mode)
{
    Lock lock(m_lock);
    return pslist::SetFlag(
        GetCount(), [this](long i) { return ItemAt(i); }, name, flag, mode, pslist::SetVisible);
}

HRESULT CPSPropertiesVectorImpl::SetItemChangeable(LPCSTR name, bool flag, long mode)
{
    Lock lock(m_lock);
    return pslist::SetFlag(
        GetCount(), [this](long i) { return ItemAt(i); }, name, flag, mode, pslist::SetChangeable);
}

CPSDOM* CPSPropertiesVectorImpl::FindItem(LPCSTR name, long occurrence, long mode)
{
    Lock lock(m_lock);
    const long index = pslist::FindIndex(
        GetCount(), [this](long i) { return ItemAt(i); }, name, occurrence, mode);
    return index < 0 ? nullptr : ItemAt(index);
}

HRESULT CPSPropertiesVectorImpl::SelectItem(LPCSTR name, long occurrence, long mode)
{
    Lock lock(m_lock);
    // Without a name there is nothing to select: the choice stays and the call succeeds.
    if (!name)
        return S_OK;
    const long index = pslist::FindIndex(
        GetCount(), [this](long i) { return ItemAt(i); }, name, occurrence, mode);
    return index < 0 ? E_FAIL : SetChoice(index);
}

void CPSPropertiesVectorImpl::DropPlaceholder()
{
    // Only the placeholder turns names into entries, so an object has to be loaded before Add,
    // RemoveAt or RemoveAll is called on it.
    if (m_bPlaceholder) {
        m_map.Remove(m_sPlaceholderKey);
        m_bPlaceholder = false;
    }
}

HRESULT CPSPropertiesVectorImpl::FormatKey(long index, const std::string& className, std::string& key)
{
    // Index 3 and "PROP_BOOL" give "v0003PROP_BOOL". The zero padding makes keys sort by number,
    // "v0002" before "v0010". A name too long for the buffer fails here, so a cut-off class name
    // is not used as a key. The buffer is a member, so callers hold the lock.
    const HRESULT hr = StringCchPrintfA(m_szKey, sizeof(m_szKey), "v%04ld%s", index, className.c_str());
    if (FAILED(hr))
        return hr;
    key = m_szKey;
    return S_OK;
}

std::vector<std::string>::iterator CPSPropertiesVectorImpl::FindName(const std::string& key)
{
    return std::find(m_vsItemsName.m_vStrings.begin(), m_vsItemsName.m_vStrings.end(), key);
}

HRESULT CPSPropertiesVectorImpl::Add(CPSDOM* object)
{
    Lock lock(m_lock);
    DropPlaceholder();
    if (!object)
        return E_POINTER;
    // A second entry for the same object would give it two owners and delete it twice.
    for (const Item& item : m_items) {
        if (item.object.get() == object)
            return E_INVALIDARG;
    }
    // Closes gaps first, so that the item count is the next free number.
    HRESULT hr = UpdateItemProperties();
    if (FAILED(hr))
        return hr;
    const long index = GetCount();
    std::string key;
    hr = FormatKey(index, object->GetClassName(), key);
    if (FAILED(hr))
        return hr;
    if (m_map.Contains(key))
        return E_FAIL;
    std::unique_ptr<CPSBaseProperty> accessor(new (std::nothrow) CPSPropertyImplVector);
    if (!accessor)
        return E_OUTOFMEMORY;
    m_map.Add(key, std::move(accessor));
    m_vsItemsName.m_vStrings.push_back(key);
    // Ownership passes here, on success only; after any failure code the object still belongs to
    // the caller.
    m_items.push_back(Item{std::unique_ptr<CPSDOM>(object), index, key});
    return S_OK;
}

void CPSPropertiesVectorImpl::DropUnheldKeys()
{
    // Every item's key is listed once, so equal counts leave nothing to drop.
    std::vector<std::string>& names = m_vsItemsName.m_vStrings;
    if (names.size() == m_items.size())
        return;
    std::set<std::string> held;
    for (const Item& item : m_items)
        held.insert(item.key);
    for (auto name = names.begin(); name != names.end();) {
        if (held.count(*name)) {
            ++name;
            continue;
        }
        // The list can come from a document. A name such as "m_lChoice" must not remove the
        // vector's own property from the map.
        if (HasKeyForm(*name))
            m_map.Remove(*name);
        name = names.erase(name);
    }
}

HRESULT CPSPropertiesVectorImpl::UpdateItemProperties()
{
    Lock lock(m_lock);
    DropUnheldKeys();
    // Going upwards keeps the target key free. With "v0000A", "v0002A" and "v0003A", the second
    // becomes "v0001A", which frees "v0002A" for the third.
    for (long i = 0; i < GetCount(); ++i) {
        Item& item = m_items[i];
        if (KeyNumber(item.key) == i)
            continue;
        std::string key;
        const HRESULT hr = FormatKey(i, item.object->GetClassName(), key);
        if (FAILED(hr))
            return hr;
        // The name is replaced in place, so the list keeps the order of the items. An unlisted key
        // stops the loop before this item is changed.
        const auto name = FindName(item.key);
        if (name == m_vsItemsName.m_vStrings.end())
            return E_FAIL;
        *name = key;
        m_map.Remove(item.key);
        item.key = key;
        item.index = i;
        m_map.Add(key, std::make_unique<CPSPropertyImplVector>());
    }
    return S_OK;
}

HRESULT CPSPropertiesVectorImpl::RemoveAt(long index)
{
    Lock lock(m_lock);
    DropPlaceholder();
    if (static_cast<unsigned long>(index) >= m_items.size())
        return E_INVALIDARG;
    // Looked up before anything is erased, so a failure here leaves the items, names and map as
    // they were.
    const auto name = FindName(m_items[index].key);
    if (name == m_vsItemsName.m_vStrings.end())
        return E_FAIL;
    m_vsItemsName.m_vStrings.erase(name);
    // The key lives in the item, so the map entry has to go before the item does.
    m_map.Remove(m_items[index].key);
    m_items.erase(m_items.begin() + index);
    // Keeps the choice on the same item: with choice 3, removing item 1 makes it 2. If the chosen
    // item itself goes, the index stays and means the item that follows, or none at the end.
    if (index < m_lChoice)
        --m_lChoice;
    return UpdateItemProperties();
}

HRESULT CPSPropertiesVectorImpl::RemoveAll()
{
    Lock lock(m_lock);
    DropPlaceholder();
    for (const Item& item : m_items)
        m_map.Remove(item.key);
    // The stored choice is left alone; GetChoice reports -1 while the list is empty.
    m_items.clear();
    m_vsItemsName.m_vStrings.clear();
    return S_OK;
}

long CPSPropertiesVectorImpl::StoredChoice()
{
    Lock lock(m_lock);
    // The raw index, without the range check of GetChoice, so that a copy takes over what is
    // stored.
    return m_lChoice;
}

// Appends to the items already here. An item that is missing or cannot be cloned is skipped, and
// the copying goes on.
CPSPropertiesVectorImpl& CPSPropertiesVectorImpl::CopyItemsFrom(CPSPropertiesVectorImpl& source)
{
    Lock lock(m_lock);
    const long count = source.GetCount();
    for (long i = 0; i < count; ++i) {
        CPSDOM* item = source.GetItem(i);
        CPSDOM* copy = nullptr;
        if (!item || FAILED(PSCloneObject(&copy, item)))
            continue;
        // Add takes the copy only when it succeeds, so a refused one is deleted here.
        if (FAILED(Add(copy)))
            delete copy;
    }
    m_lChoice = source.StoredChoice();
    return *this;
}

CPSPropertyMap& CPSPropertiesVectorImpl::GetWritePropertyMap()
{
    // Brings keys and names in line with the positions before a save walks the map. If "v0001"
    // failed to load between "v0000" and "v0002", its name is dropped and the last item becomes
    // "v0001".
    UpdateItemProperties();
    return m_map;
}

HRESULT CPSPropertiesVectorImpl::WriteItem(const std::string& key, CPSDOMWriter* writer)
{
    if (key == m_sPlaceholderKey)
        return S_OK;
    Lock lock(m_lock);
    for (Item& item : m_items) {
        if (item.key == key)
            return PSWriteObject(item.object.get(), key, writer);
    }
    // The map can still have a key whose object failed to load; nothing is written for it.
    return S_FALSE;
}

HRESULT CPSPropertiesVectorImpl::ReadEntry(const std::string& key, CPSDOMReader* reader)
{
    if (key == m_sPlaceholderKey) {
        // The item keys sort after the placeholder, so this walk reads them next.
        // Keys of another form, of unknown classes or listed twice are dropped.
        if (!m_bEntriesBuilt) {
            std::vector<std::string> keys;
            for (const std::string& name : m_vsItemsName.m_vStrings) {
                if (IsReadableKey(name) && m_map.Add(name, std::make_unique<CPSPropertyImplVector>()))
                    keys.push_back(name);
            }
            // Only accepted names remain, so the list matches the entries just added to the map.
            m_vsItemsName.m_vStrings = std::move(keys);
            m_bEntriesBuilt = true;
        }
        return S_OK;
    }
    std::unique_ptr<CPSDOM> object(PSCreateObject(key.size() > 5 ? key.substr(5) : std::string()));
    // A failed item is left out and its name stays listed until the next UpdateItemProperties
    // drops it.
    if (!object || PSReadObject(object.get(), key, reader) != S_OK)
        return S_FALSE;
    Lock lock(m_lock);
    // Items are appended in the order of the walk, which follows the sorted keys and so their
    // numbers.
    m_items.push_back(Item{std::move(object), KeyNumber(key), key});
    return S_OK;
}
