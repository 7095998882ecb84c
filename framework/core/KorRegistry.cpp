/*
 * Reads and writes registry values, most of them below a product root that is set once at
 * start-up. The product readers fail until KorSetProductRoot has run, then append their subkey to
 * the root and go through CKORRegistry::GetEntry. Both GetEntry forms check their arguments and
 * leave the reading to QueryValue, which returns raw bytes of an accepted type; the writers share
 * SetValue in the same way.
 */
#include "KorRegistry.h"

#include "KorAppContext.h"
#include "KorHandle.h"
#include "KorTrace.h"

namespace {

// Set by the main thread during the start-up, before other threads read them.
CString g_productRoot = "SOFTWARE\\";
bool g_productRootSet = false;

// Gives the trace lines a readable root; a handle other than these three is shown as a pointer.
CString RootKeyName(HKEY root)
{
    if (root == HKEY_LOCAL_MACHINE)
        return "HKEY_LOCAL_MACHINE";
    if (root == HKEY_CURRENT_USER)
        return "HKEY_CURRENT_USER";
    if (root == HKEY_CLASSES_ROOT)
        return "HKEY_CLASSES_ROOT";
    CString name;
    name.Format("HKEY: %p", static_cast<void*>(root));
    return name;
}

// Opens the key and reads the value's type and bytes; traces the failing call.
HRESULT QueryValue(HKEY root, LPCSTR subKey, LPCSTR valueName, DWORD wantedTypes[2], std::string& bytes)
{
    HKEY opened = nullptr;
    LONG rc = RegOpenKeyExA(root, subKey, 0, KEY_READ, &opened);
    const KorRegKey key(opened);
    if (rc != ERROR_SUCCESS) {
        KorTrace(KORTRACE_REGISTRY, "###CKORRegistry::GetEntry(%s, %s, %s) RegOpenKeyEx => %lu\n",
                 static_cast<LPCSTR>(RootKeyName(root)), subKey, valueName, static_cast<unsigned long>(rc));
        return E_FAIL;
    }
    // The first query asks only for type and size, so the buffer can be made to fit before the
    // second one reads the data.
    DWORD type = 0, size = 0;
    rc = RegQueryValueExA(key.Get(), valueName, nullptr, &type, nullptr, &size);
    // A value of another type fails without a trace line, unlike a failing registry call. A caller
    // that accepts one type passes it twice.
    if (rc == ERROR_SUCCESS && type != wantedTypes[0] && type != wantedTypes[1])
        return E_FAIL;
    if (rc == ERROR_SUCCESS) {
        bytes.assign(size, '\0');
        // An empty value has no first byte to point to, so null is passed for size 0.
        rc = RegQueryValueExA(key.Get(), valueName, nullptr, &type, size ? reinterpret_cast<BYTE*>(&bytes[0]) : nullptr,
                              &size);
        // The second call reports the bytes really read, which may be fewer than first announced.
        bytes.resize(size);
    }
    if (rc != ERROR_SUCCESS) {
        KorTrace(KORTRACE_REGISTRY, "###CKORRegistry::GetEntry(%s, %s, %s) RegQueryValueEx => %lu\n",
                 static_cast<LPCSTR>(RootKeyName(root)), subKey, valueName, static_cast<unsigned long>(rc));
        return E_FAIL;
    }
    return S_OK;
}

HRESULT SetValue(HKEY root, LPCSTR subKey, LPCSTR valueName, DWORD type, const void* data, DWORD size)
{
    HKEY created = nullptr;
    // This opens the key when it exists and creates it otherwise, so writers need no separate step
    // for a new key.
    const LONG rc = RegCreateKeyA(root, subKey, &created);
    const KorRegKey key(created);
    if (rc != ERROR_SUCCESS)
        return E_FAIL;
    if (RegSetValueExA(key.Get(), valueName, 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS)
        return E_FAIL;
    return S_OK;
}

}  // namespace

CString KorGetProductRoot()
{
    return g_productRoot;
}

BOOL KorIsProductRootSet()
{
    return g_productRootSet;
}

HRESULT KorSetProductRoot(LPCSTR company, LPCSTR product)
{
    if (!g_productRootSet) {
        // The closing backslash lets callers append a subkey name directly: "A" and "B" give
        // "SOFTWARE\A\B\", and the settings lie in "SOFTWARE\A\B\Settings".
        g_productRoot += CString(company) + "\\" + product + "\\";
        g_productRootSet = true;
    }
    return S_OK;
}

HRESULT KorProbeHklmWrite()
{
    // Without a product root nothing is written and the probe counts as failed. The outcome
    // reaches the caller only through the application context, as the result is S_OK either way.
    bool written = g_productRootSet && SUCCEEDED(KorRegSetDword(HKEY_LOCAL_MACHINE, g_productRoot + "init", "init", 1));
    if (IKorAppContext* app = KorGetAppContext())
        app->OnMachineKeyProbed(written);
    return S_OK;
}

HRESULT KorRegGetUserMode(DWORD* pValue)
{
    if (!g_productRootSet)
        return E_FAIL;
    return CKORRegistry::GetEntry(HKEY_LOCAL_MACHINE, g_productRoot, "UserMode", pValue);
}

HRESULT KorRegGetPlaylistURL(CString& value)
{
    if (!g_productRootSet)
        return E_FAIL;
    return CKORRegistry::GetEntry(HKEY_LOCAL_MACHINE, g_productRoot + "Settings", "PlaylistURL", &value);
}

HRESULT KorTraceReadSetting(LPCSTR valueName, DWORD* pValue)
{
    if (!g_productRootSet)
        return E_FAIL;
    // Trace settings are read per user, while the user mode and the playlist address come from the
    // machine key.
    return CKORRegistry::GetEntry(HKEY_CURRENT_USER, g_productRoot + "Trace", valueName, pValue);
}

HRESULT KorTraceReadFileName(CString& value)
{
    if (!g_productRootSet)
        return E_FAIL;
    return CKORRegistry::GetEntry(HKEY_CURRENT_USER, g_productRoot + "Trace", "TraceFileName", &value);
}

HRESULT KorRegSetString(HKEY root, LPCSTR subKey, LPCSTR valueName, LPCSTR text)
{
    if (subKey == nullptr || text == nullptr)
        return E_INVALIDARG;
    // The size of a REG_SZ value includes the terminator, so "abc" is stored as 4 bytes and an
    // empty text as 1.
    return SetValue(root, subKey, valueName, REG_SZ, text, static_cast<DWORD>(strlen(text) + 1));
}

HRESULT KorRegSetDword(HKEY root, LPCSTR subKey, LPCSTR valueName, DWORD value)
{
    if (subKey == nullptr)
        return E_INVALIDARG;
    return SetValue(root, subKey, valueName, REG_DWORD, &value, sizeof(value));
}

HRESULT CKORRegistry::GetEntry(HKEY root, LPCSTR subKey, LPCSTR valueName, CString* pValue)
{
    // Unlike the writers, the readers refuse a null value name. On every failure *pValue keeps
    // what the caller put there, so a default can be set beforehand.
    if (subKey == nullptr || valueName == nullptr || pValue == nullptr)
        return E_INVALIDARG;
    DWORD types[2] = {REG_SZ, REG_EXPAND_SZ};
    std::string bytes;
    // Stored text may come with or without a terminator. The length is therefore taken up to the
    // first null or the end of the bytes: 4 bytes "abc" plus null give 3 characters.
    HRESULT hr = QueryValue(root, subKey, valueName, types, bytes);
    if (FAILED(hr))
        return hr;
    *pValue = CString(bytes.c_str(), static_cast<int>(strnlen(bytes.c_str(), bytes.size())));
    return S_OK;
}

HRESULT CKORRegistry::GetEntry(HKEY root, LPCSTR subKey, LPCSTR valueName, DWORD* pValue)
{
    if (subKey == nullptr || valueName == nullptr || pValue == nullptr)
        return E_INVALIDARG;
    DWORD types[2] = {REG_DWORD, REG_DWORD};
    std::string bytes;
    HRESULT hr = QueryValue(root, subKey, valueName, types, bytes);
    if (FAILED(hr))
        return hr;
    // The registry does not enforce 4 bytes for a REG_DWORD, so a shorter value is refused before
    // the copy.
    if (bytes.size() < sizeof(DWORD))
        return E_FAIL;
    memcpy(pValue, bytes.data(), sizeof(DWORD));
    return S_OK;
}
