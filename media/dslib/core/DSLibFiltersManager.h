// The process-wide table of known DirectShow filters and filter creation
// from it. A listed filter is created from its module file in the program's
// folder through the module's own class factory (no registration needed);
// an unlisted filter, or one whose module cannot be loaded, through COM.
//
// One process-wide lock guards the table, the module handles and the user
// count; every operation copies what it hands out, so no caller keeps a
// pointer into a row.
#pragma once

#include <dshow.h>

#include <string>

// A handle on the table: attaches on construction (the first attach fills
// the table) and detaches on destruction (the last detach unloads the idle
// modules and drops their rows). Graph owners embed one; a function that
// creates a filter on its own holds one on its stack.
class DSLibFiltersManagerUser
{
public:
    DSLibFiltersManagerUser();
    ~DSLibFiltersManagerUser();
    DSLibFiltersManagerUser(const DSLibFiltersManagerUser&) = delete;
    DSLibFiltersManagerUser& operator=(const DSLibFiltersManagerUser&) = delete;
};

class CDSLibFiltersManager
{
public:
    // Creates a filter by class id; the caller owns the reference.
    // E_POINTER for a null out, E_INVALIDARG for GUID_NULL or a module name
    // under 3 characters, else the result of the module's factory or of COM.
    static HRESULT CreateFilter(DSLibFiltersManagerUser& user, REFCLSID clsid, IBaseFilter** filter);
    // The friendly name of a listed class id; false when it is not listed.
    static bool GetFilterName(DSLibFiltersManagerUser& user, REFCLSID clsid, std::wstring& name);
    // Adds a row: S_OK, S_FALSE when the class id is listed already (the
    // first row stays), E_INVALIDARG for GUID_NULL or a null name.
    static HRESULT AddFilterEntry(DSLibFiltersManagerUser& user, REFCLSID clsid, LPCSTR moduleName,
                                  LPCWSTR friendlyName);
    // S_OK with the row's index (optional out); E_FAIL when not listed.
    static HRESULT FindFilterEntry(REFCLSID clsid, size_t* index);
    // Creates through a loaded module's DllGetClassObject; E_INVALIDARG when
    // the module lacks DllGetClassObject or DllCanUnloadNow.
    static HRESULT CreateFilterFromModule(IBaseFilter** filter, HMODULE module, REFCLSID clsid);
};
