// The tags (key and value texts such as artist or title) that an encoding
// job writes into its output file. Keys are unique and compared exactly;
// every operation takes the comment's lock.
#pragma once

#include "DShowCritSec.h"

#include <windows.h>

#include <string>
#include <vector>

class CDSLibMediaComment
{
public:
    // The sizes of GetAt's buffers, terminator included.
    enum : size_t { kKeyBufferSize = 20, kValueBufferSize = 160 };

    CDSLibMediaComment() = default;
    // Copies entry by entry.
    CDSLibMediaComment(const CDSLibMediaComment& other);
    CDSLibMediaComment& operator=(const CDSLibMediaComment& other);
    virtual ~CDSLibMediaComment() = default;

    struct Entry
    {
        std::string key;
        std::string value;
    };

    // Replaces the value of an existing key, else appends the entry.
    // E_POINTER for a null key or value.
    HRESULT SetComment(LPCSTR key, LPCSTR value);
    HRESULT GetCount(LONG* count);
    // Copies the entry's key and value cut to their buffers (19 and 159
    // characters). E_FAIL for an index outside the entries.
    HRESULT GetAt(LPSTR key, LONG index, LPSTR value);
    HRESULT Clear();
    // The entries whole, in order: what the writers put into files.
    std::vector<Entry> Entries() const;

private:
    mutable CCritSec m_lock;
    std::vector<Entry> m_entries;
};
