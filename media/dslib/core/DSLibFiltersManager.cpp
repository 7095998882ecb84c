// The framework's header first: it brings winsock2.h before windows.h.
#include "KorAppHelpers.h"

#include "DSLibFiltersManager.h"
#include "DSLibKnownFilter.h"
#include "DShowComPtr.h"
#include "DShowCritSec.h"

#include <vector>

namespace {

// The lock covers all the other fields. A row index or row reference holds only while the lock is
// held, since adding and unloading rows moves them.
struct KnownFiltersTable
{
    CCritSec lock;
    std::vector<DSLibKnownFilter> rows;
    // Module names are appended to it directly, hence the closing backslash.
    std::string programFolder;  // ends in a backslash; empty when unknown
    LONGLONG users = 0;
};

// Never destroyed: graph owners may outlive the static objects at exit.
KnownFiltersTable& Table()
{
    static KnownFiltersTable* table = new KnownFiltersTable;
    return *table;
}

// The largest size_t, which no real row index can reach.
constexpr size_t kNotListed = static_cast<size_t>(-1);

size_t FindRow(const KnownFiltersTable& table, REFCLSID clsid)
{
    for (size_t i = 0; i < table.rows.size(); ++i)
        if (table.rows[i].clsid == clsid)
            return i;
    return kNotListed;
}

// Under the table lock.
HRESULT AddRow(KnownFiltersTable& table, REFCLSID clsid, LPCSTR moduleName, LPCWSTR friendlyName)
{
    // The row is built before the search for a duplicate, so bad arguments fail even for a class
    // id that is already listed.
    DSLibKnownFilter row;
    const HRESULT hr = row.Set(clsid, moduleName, friendlyName);
    if (FAILED(hr))
        return hr;
    // Keeping the first row also keeps its module handle; a second row for the same class id would
    // never be found by FindRow.
    if (FindRow(table, clsid) != kNotListed)
        return S_FALSE;
    table.rows.push_back(std::move(row));
    return S_OK;
}

HMODULE LoadByFullPath(const std::string& path)
{
    // With this flag Windows looks for the module's own dependencies in the module's folder
    // instead of the program's. The flag needs an absolute path.
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// From the program's folder, else from the system folder; never through the
// search path, where the current folder could supply a module.
HMODULE LoadFilterModule(const std::string& programFolder, const std::string& moduleName)
{
    if (!programFolder.empty())
        if (HMODULE module = LoadByFullPath(programFolder + moduleName))
            return module;
    char systemFolder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(systemFolder, MAX_PATH);
    // GetSystemDirectoryA returns 0 on failure and the needed size when the buffer is too small;
    // in both cases the buffer holds no usable path.
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    return LoadByFullPath(std::string(systemFolder) + "\\" + moduleName);
}

HRESULT CreateRegisteredFilter(REFCLSID clsid, IBaseFilter** filter)
{
    const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                        reinterpret_cast<void**>(filter));
    // Turns other success codes into S_OK.
    return SUCCEEDED(hr) ? S_OK : hr;
}

void RegisterKnownFilters(DSLibFiltersManagerUser&)
{
    KnownFiltersTable& table = Table();
    // The test for the first user, the filling and the count happen under one lock, so a second
    // thread cannot attach to a half-filled table.
    CAutoLock lock(table.lock);
    // The first user fills the table; rows kept from an earlier last user
    // (modules still in use) stay, and the rows that went come back.
    if (table.users == 0)
        for (size_t i = 0; i < g_DSLibKnownFilterRowCount; ++i) {
            const DSLibKnownFilterRow& row = g_DSLibKnownFilterRows[i];
            AddRow(table, row.clsid, row.moduleName, row.friendlyName);
        }
    // Kept once known; while it is empty, each new user tries again.
    if (table.programFolder.empty())
        table.programFolder = static_cast<LPCSTR>(GetExeFolder());
    ++table.users;
}

// Under the table lock, when the last user goes: frees the modules that say
// they can unload and drops every row without a loaded module.
HRESULT UnloadIdleModules(KnownFiltersTable& table)
{
    using CanUnloadNow = HRESULT(STDAPICALLTYPE*)();
    // S_OK from DllCanUnloadNow means that the module has no live objects. Freeing it earlier
    // would leave filters still in use with unmapped code.
    for (DSLibKnownFilter& row : table.rows) {
        if (!row.moduleHandle)
            continue;
        auto canUnloadNow = reinterpret_cast<CanUnloadNow>(GetProcAddress(row.moduleHandle, "DllCanUnloadNow"));
        if (canUnloadNow && canUnloadNow() == S_OK) {
            FreeLibrary(row.moduleHandle);
            row.moduleHandle = nullptr;
        }
    }
    // Runs backwards so that an erase moves only rows already checked. Rows that were never loaded
    // go as well, including those from AddFilterEntry; the next first user restores only the
    // built-in rows.
    for (size_t i = table.rows.size(); i-- > 0;)
        if (!table.rows[i].moduleHandle)
            table.rows.erase(table.rows.begin() + static_cast<std::ptrdiff_t>(i));
    return table.rows.empty() ? S_OK : S_FALSE;
}

void UnregisterKnownFilters(DSLibFiltersManagerUser&)
{
    KnownFiltersTable& table = Table();
    CAutoLock lock(table.lock);
    if (--table.users == 0)
        UnloadIdleModules(table);
}

}  // namespace

DSLibFiltersManagerUser::DSLibFiltersManagerUser()
{
    RegisterKnownFilters(*this);
}

DSLibFiltersManagerUser::~DSLibFiltersManagerUser()
{
    UnregisterKnownFilters(*this);
}

// The lock is held through loading and creation, so two threads cannot both load a row's module
// and overwrite each other's handle.
HRESULT CDSLibFiltersManager::CreateFilter(DSLibFiltersManagerUser&, REFCLSID clsid, IBaseFilter** filter)
{
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    if (clsid == GUID_NULL)
        return E_INVALIDARG;

    KnownFiltersTable& table = Table();
    CAutoLock lock(table.lock);
    const size_t index = FindRow(table, clsid);
    if (index == kNotListed)
        return CreateRegisteredFilter(clsid, filter);
    DSLibKnownFilter& row = table.rows[index];
    if (row.moduleName.size() < 3)
        return E_INVALIDARG;
    // The loaded module is reused without another LoadLibrary call, so one FreeLibrary in
    // UnloadIdleModules balances the row's handle.
    if (row.moduleHandle) {
        const HRESULT hr = CreateFilterFromModule(filter, row.moduleHandle, clsid);
        return SUCCEEDED(hr) ? S_OK : hr;
    }
    HMODULE module = LoadFilterModule(table.programFolder, row.moduleName);
    // Only a module that cannot be loaded falls back to COM. One that loads but fails to create
    // the filter returns its own failure.
    if (!module)
        return CreateRegisteredFilter(clsid, filter);
    const HRESULT hr = CreateFilterFromModule(filter, module, clsid);
    // The row does not hold the handle yet, so nothing else would free the module.
    if (FAILED(hr)) {
        FreeLibrary(module);
        return hr;
    }
    row.moduleHandle = module;
    return S_OK;
}

bool CDSLibFiltersManager::GetFilterName(DSLibFiltersManagerUser&, REFCLSID clsid, std::wstring& name)
{
    KnownFiltersTable& table = Table();
    CAutoLock lock(table.lock);
    const size_t index = FindRow(table, clsid);
    if (index == kNotListed)
        return false;
    // Copied under the lock; when the class id is not listed, the caller's string is unchanged.
    name = table.rows[index].friendlyName;
    return true;
}

HRESULT CDSLibFiltersManager::AddFilterEntry(DSLibFiltersManagerUser&, REFCLSID clsid, LPCSTR moduleName,
                                             LPCWSTR friendlyName)
{
    KnownFiltersTable& table = Table();
    CAutoLock lock(table.lock);
    return AddRow(table, clsid, moduleName, friendlyName);
}

// Takes no user, so with no user attached the table may be empty and the answer E_FAIL. The index
// is a snapshot that a later unload can make stale.
HRESULT CDSLibFiltersManager::FindFilterEntry(REFCLSID clsid, size_t* index)
{
    KnownFiltersTable& table = Table();
    CAutoLock lock(table.lock);
    const size_t found = FindRow(table, clsid);
    if (found == kNotListed)
        return E_FAIL;
    if (index)
        *index = found;
    return S_OK;
}

// Takes no lock itself; CreateFilter calls it with the table lock held. The module must stay
// loaded for as long as the created filter lives.
HRESULT CDSLibFiltersManager::CreateFilterFromModule(IBaseFilter** filter, HMODULE module, REFCLSID clsid)
{
    if (!module || !filter)
        return E_POINTER;
    *filter = nullptr;
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto getClassObject = reinterpret_cast<GetClassObject>(GetProcAddress(module, "DllGetClassObject"));
    // A module without DllCanUnloadNow is refused up front, because UnloadIdleModules could never
    // free it.
    if (!getClassObject || !GetProcAddress(module, "DllCanUnloadNow"))
        return E_INVALIDARG;
    ComPtr<IClassFactory> factory;
    HRESULT hr = getClassObject(clsid, IID_IClassFactory, factory.PutVoid());
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(filter));
    if (FAILED(hr))
        return hr;
    // A factory that reports success but gives no object counts as a failure, so success means a
    // usable pointer.
    return *filter ? hr : E_FAIL;
}
