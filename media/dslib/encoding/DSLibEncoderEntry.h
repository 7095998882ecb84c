// The entries by which encoding jobs offer their source kinds, output kinds
// and encoders.
#pragma once

#include <windows.h>

#include <vector>

struct DSLibEncoderEntry
{
    LONG id = -1;  // -1 when empty
    GUID clsid = GUID_NULL;
    char name[80] = {};
    LONG value = 0;
};

using DSLibEncoderEntryList = std::vector<DSLibEncoderEntry>;

// Appends an entry; the class id stays zero when null, the name is cut to 79 characters.
void DSLibAddEncoderEntry(DSLibEncoderEntryList& list, const GUID* clsid, LONG id, LPCSTR name, LONG value);
// A copy of the entry: E_POINTER for a null out, E_FAIL for an index out of range.
HRESULT DSLibGetEncoderEntry(const DSLibEncoderEntryList& list, int index, DSLibEncoderEntry* entry);
// S_OK when an entry has the id; E_FAIL when none has, and for a negative id.
HRESULT DSLibHasEncoderEntry(const DSLibEncoderEntryList& list, LONG id);
