// The owning list of property sets of any classes, with one chosen item. Its
// XML element holds "m_lChoice", the item keys "m_vsItemsName" and one child
// element per item tagged with its key ("v0003CDSLibBESourceSegment"), so
// that reading re-creates every item by its class name.
#pragma once

#include "PSStaticList.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CPSPropertiesVector : public CPSStaticListBase
{
public:
    virtual HRESULT RemoveAll() = 0;
    virtual HRESULT RemoveAt(long index) = 0;

protected:
    ~CPSPropertiesVector() = default;
};

class CPSPropertiesVectorImpl : public CPSDOM, public CPSPropertiesVector
{
public:
    CPSPropertiesVectorImpl();
    CPSPropertiesVectorImpl(const CPSPropertiesVectorImpl&) = delete;
    CPSPropertiesVectorImpl& operator=(const CPSPropertiesVectorImpl&) = delete;
    ~CPSPropertiesVectorImpl() override;

    CPSDOM* GetItem(long index) override;
    long GetCount() override;
    // 0 with items, -1 when empty.
    long GetDefaultIndex() override;
    // -1 when empty or when the stored choice lies beyond the items.
    long GetChoice() override;
    HRESULT SetChoice(long index) override;
    HRESULT SetItemVisible(LPCSTR name, bool flag, long mode) override;
    HRESULT SetItemChangeable(LPCSTR name, bool flag, long mode) override;
    CPSDOM* FindItem(LPCSTR name, long occurrence, long mode) override;
    HRESULT SelectItem(LPCSTR name, long occurrence, long mode) override;
    HRESULT RemoveAll() override;
    // Deletes the item; the choice stays on its item when an earlier one goes.
    HRESULT RemoveAt(long index) override;

    // Appends the object; on success the vector owns it.
    HRESULT Add(CPSDOM* object);
    // Appends deep copies of the source's items and takes its choice.
    CPSPropertiesVectorImpl& CopyItemsFrom(CPSPropertiesVectorImpl& source);
    // Drops the listed keys that no item holds, then renames the item keys so
    // that their numbers follow the item order.
    HRESULT UpdateItemProperties();

    std::string GetClassName() const override { return "CPSPropertiesVectorImpl"; }
    CPSPropertyMap& GetReadPropertyMap() override { return m_map; }
    CPSPropertyMap& GetWritePropertyMap() override;
    CPSPropertiesVector* GetPropertiesVector() override { return this; }

private:
    friend class CPSPropertyImplVector;

    struct Item
    {
        std::unique_ptr<CPSDOM> object;
        long index;
        std::string key;
    };

    void DropPlaceholder();
    HRESULT FormatKey(long index, const std::string& className, std::string& key);
    std::vector<std::string>::iterator FindName(const std::string& key);
    // Drops the listed keys, and their entries, that no item holds: those that
    // a document listed without an element to read.
    void DropUnheldKeys();
    CPSDOM* ItemAt(long index) { return m_items[index].object.get(); }
    long StoredChoice();

    HRESULT WriteItem(const std::string& key, CPSDOMWriter* writer);
    HRESULT ReadEntry(const std::string& key, CPSDOMReader* reader);

    std::recursive_mutex m_lock;
    long m_lChoice = -1;
    char m_szKey[80] = {};
    std::vector<Item> m_items;
    CPSVectorOfStrings m_vsItemsName;
    bool m_bPlaceholder = true;
    bool m_bEntriesBuilt = false;
    const std::string m_sPlaceholderKey = "st";
    CPSPropertyMap m_map;
};
