/*
 * Implements the exports of an in-process COM server on top of the module's own class list. Class
 * requests are matched by CLSID and handed to a new class factory, while registration walks the
 * same list and writes or deletes each class's registry keys. A class added to the list is thus
 * served and registered without changes here.
 */
#include "ComModule.h"

#include <olectl.h>

#include <string>

namespace {

std::wstring ClassKeyName(const CLSID& clsid)
{
    wchar_t text[40] = {};
    // A GUID in braces takes 38 characters and a terminator, so 40 is enough.
    StringFromGUID2(clsid, text, 40);
    return std::wstring(L"CLSID\\") + text;
}

LONG SetKeyValue(HKEY parent, const std::wstring& subKey, const wchar_t* name, const std::wstring& value)
{
    HKEY key = nullptr;
    LONG error = RegCreateKeyExW(parent, subKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (error != ERROR_SUCCESS)
        return error;
    // The size is in bytes and includes the terminator: a text of 10 characters is stored as 22
    // bytes. A null name sets the key's default value.
    error = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return error;
}

LONG RegisterClassKeys(const ComModuleClass& moduleClass, const std::wstring& path)
{
    const std::wstring key = ClassKeyName(*moduleClass.clsid);
    LONG error = SetKeyValue(HKEY_CLASSES_ROOT, key, nullptr, moduleClass.name);
    if (error == ERROR_SUCCESS)
        error = SetKeyValue(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", nullptr, path);
    if (error == ERROR_SUCCESS)
        error = SetKeyValue(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    if (error == ERROR_SUCCESS && moduleClass.control)
        error = SetKeyValue(HKEY_CLASSES_ROOT, key + L"\\Control", nullptr, L"");
    return error;
}

}  // namespace

HMODULE ComModuleHandle()
{
    HMODULE module = nullptr;
    // The address of this function finds the module that contains it, which in a DLL is not the
    // host program. The reference count is left alone, so callers must not free the handle.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ComModuleHandle), &module);
    return module;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    for (int i = 0; i < g_ComModuleClassCount; ++i) {
        if (*g_ComModuleClasses[i].clsid == clsid)
            return GetModuleClassFactory(g_ComModuleClasses[i].create, riid, ppv);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow()
{
    return ModuleCanUnloadNow();
}

STDAPI DllRegisterServer()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(ComModuleHandle(), path, MAX_PATH);
    // A path that does not fit is cut off and reported with the full buffer length, so a length of
    // MAX_PATH means failure; a truncated path must not be registered.
    if (length == 0 || length >= MAX_PATH)
        return SELFREG_E_CLASS;
    for (int i = 0; i < g_ComModuleClassCount; ++i) {
        if (RegisterClassKeys(g_ComModuleClasses[i], path) != ERROR_SUCCESS)
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

STDAPI DllUnregisterServer()
{
    HRESULT result = S_OK;
    for (int i = 0; i < g_ComModuleClassCount; ++i) {
        // The whole tree goes, subkeys included. A key that is already missing counts as removed,
        // and after another failure the loop still goes on with the remaining classes.
        const LONG error = RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKeyName(*g_ComModuleClasses[i].clsid).c_str());
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND)
            result = SELFREG_E_CLASS;
    }
    return result;
}
