// Helpers of the job model's owning vectors.
#pragma once

#include "PSPropertiesVector.h"

#include <strmif.h>

#include <memory>
#include <new>

// Appends a copy of item (made by Item's copy constructor): E_OUTOFMEMORY
// when it cannot be made, else the vector's answer.
template <class Item>
HRESULT BEAppendCopy(CPSPropertiesVectorImpl& items, Item& item)
{
    try {
        auto copy = std::make_unique<Item>(item);
        const HRESULT hr = items.Add(copy.get());
        if (SUCCEEDED(hr))
            copy.release();
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// The item at index as Item; null beyond the items.
template <class Item>
Item* BEItemAt(CPSPropertiesVectorImpl& items, long index)
{
    return dynamic_cast<Item*>(items.GetItem(index));
}

// The sum of the lengths that length (item) gives for the vector's items: -1
// for an empty vector or when an item's length is -1.
template <class Item, class Length>
REFERENCE_TIME BESumLengths(CPSPropertiesVectorImpl& items, Length length)
{
    const long count = items.GetCount();
    if (count == 0)
        return -1;
    REFERENCE_TIME sum = 0;
    for (long i = 0; i < count; ++i) {
        Item* item = BEItemAt<Item>(items, i);
        const REFERENCE_TIME part = item ? length(*item) : -1;
        if (part < 0)
            return -1;
        sum += part;
    }
    return sum;
}
