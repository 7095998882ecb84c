// One row of the known-filters table.
#pragma once

#include <windows.h>

#include <string>

struct DSLibKnownFilter
{
    // Clears the row, then stores the three values; E_INVALIDARG (row left
    // clear) for GUID_NULL or a null name.
    HRESULT Set(REFCLSID classId, LPCSTR module, LPCWSTR friendly);

    CLSID clsid = GUID_NULL;
    std::string moduleName;          // a file name without folder
    std::wstring friendlyName;       // the filter's name in graphs
    HMODULE moduleHandle = nullptr;  // set once a creation loaded the module
};

// The rows that the table starts with, in table order.
struct DSLibKnownFilterRow
{
    CLSID clsid;
    LPCSTR moduleName;
    LPCWSTR friendlyName;
};
extern const DSLibKnownFilterRow g_DSLibKnownFilterRows[];
extern const size_t g_DSLibKnownFilterRowCount;
