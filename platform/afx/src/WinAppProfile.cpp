/*
 * Reads and writes application settings, in an INI file until SetRegistryKey has been called and
 * in the registry under HKEY_CURRENT_USER afterwards. A null m_pszRegistryKey is the switch
 * between the two, and m_pszProfileName serves both: as the INI file's name, then as a part of the
 * key path. Registry access runs through GetSectionKey and QueryValue, with UniqueKey closing the
 * handle on early returns too. A missing value, or a registry value of the wrong type, gives the
 * caller's default or FALSE.
 */
#include "afxwinapp.h"

#include <initializer_list>
#include <memory>
#include <stdlib.h>
#include <type_traits>
#include <vector>

namespace {

struct KeyCloser
{
    void operator()(HKEY h) const { RegCloseKey(h); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

HKEY CreateSubKey(HKEY parent, LPCSTR name)
{
    HKEY h = nullptr;
    DWORD disposition = 0;
    if (parent == nullptr || name == nullptr ||
        RegCreateKeyExA(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &h,
                        &disposition) != ERROR_SUCCESS)
        return nullptr;
    return h;
}

// The type and bytes of a value; false when it is missing. Most values fit
// the first buffer and take one call.
bool QueryValue(HKEY key, LPCSTR entry, DWORD& type, std::vector<BYTE>& data)
{
    data.resize(256);
    DWORD size = static_cast<DWORD>(data.size());
    LONG rc = RegQueryValueExA(key, entry, nullptr, &type, data.data(), &size);
    if (rc == ERROR_SUCCESS) {
        data.resize(size);
        return true;
    }
    // The failing call stores the needed size: a value of 300 bytes gives ERROR_MORE_DATA and 300,
    // and the second call reads it. This is a loop because the value may grow between calls.
    while (rc == ERROR_MORE_DATA) {
        data.resize(size);
        rc = RegQueryValueExA(key, entry, nullptr, &type, data.empty() ? nullptr : data.data(), &size);
        if (rc == ERROR_SUCCESS) {
            data.resize(size);
            return true;
        }
    }
    return false;
}

CString PrivateProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue, LPCSTR file)
{
    std::vector<char> buf(4096);
    for (;;) {
        DWORD n = GetPrivateProfileStringA(section, entry, defaultValue, buf.data(), static_cast<DWORD>(buf.size()),
                                           file);
        // A cut text returns the buffer size less 1, or less 2 when section or entry is null and a
        // list of names comes back. With 4096 bytes, both 4095 and 4094 therefore lead to a retry,
        // and 4093 is the longest result accepted.
        if (n + 2 < buf.size())
            return CString(buf.data(), static_cast<int>(n));
        buf.resize(buf.size() * 2);
    }
}

// INI files hold binary values as two letters a byte: 'A' + low nibble, 'A' + high nibble.
CString BytesToLetters(const BYTE* data, UINT count)
{
    CString text;
    text.Preallocate(static_cast<int>(count) * 2);
    for (UINT i = 0; i < count; ++i) {
        // 0x3A becomes "KD": K is 10 letters after A, and D is 3 after A.
        text += static_cast<char>('A' + (data[i] & 0x0F));
        text += static_cast<char>('A' + ((data[i] >> 4) & 0x0F));
    }
    return text;
}

}  // namespace

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    if (lpszRegistryKey == nullptr)
        AfxThrowInvalidArgException();
    free(const_cast<char*>(m_pszRegistryKey));
    m_pszRegistryKey = _strdup(lpszRegistryKey);
    // From here on the profile name is part of a registry path, so the INI name gives way to the
    // application name.
    free(const_cast<char*>(m_pszProfileName));
    m_pszProfileName = _strdup(m_pszAppName != nullptr ? m_pszAppName : "");
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key);
}

HKEY CWinApp::GetAppRegistryKey()
{
    // The empty section ends the path at the profile key. The caller owns the handle and must
    // close it with RegCloseKey.
    return GetSectionKey("");
}

// One call opens or creates the whole path "Software\<key>\<profile>\<section>";
// an empty part names the key above it.
HKEY CWinApp::GetSectionKey(LPCSTR lpszSection)
{
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr || lpszSection == nullptr)
        return nullptr;
    CString path = "Software";
    // With key K, profile P and section S the path is Software\K\P\S. Reads pass through here as
    // well, so asking for an unknown section creates its key.
    for (LPCSTR part : {m_pszRegistryKey, m_pszProfileName, lpszSection}) {
        if (*part != 0)
            path += CString("\\") + part;
    }
    return CreateSubKey(HKEY_CURRENT_USER, path);
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    if (m_pszRegistryKey == nullptr)
        return GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);

    UniqueKey section(GetSectionKey(lpszSection));
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    // The size check protects the memcpy below, since the type tag alone does not prove that four
    // bytes were stored.
    if (!section || !QueryValue(section.get(), lpszEntry, type, data) || type != REG_DWORD ||
        data.size() != sizeof(DWORD))
        return static_cast<UINT>(nDefault);
    DWORD value;
    memcpy(&value, data.data(), sizeof(value));
    return value;
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    if (m_pszRegistryKey == nullptr)
        return PrivateProfileString(lpszSection, lpszEntry, lpszDefault != nullptr ? lpszDefault : "",
                                    m_pszProfileName);

    UniqueKey section(GetSectionKey(lpszSection));
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    // REG_EXPAND_SZ text is returned as stored, with its %NAME% parts unexpanded.
    if (!section || !QueryValue(section.get(), lpszEntry, type, data) || (type != REG_SZ && type != REG_EXPAND_SZ))
        return CString(lpszDefault);
    // The stored text may or may not end with its NUL.
    size_t length = 0;
    while (length < data.size() && data[length] != 0)
        ++length;
    return CString(reinterpret_cast<const char*>(data.data()), static_cast<int>(length));
}

BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    std::vector<BYTE> bytes;
    if (m_pszRegistryKey == nullptr) {
        CString letters = GetProfileString(lpszSection, lpszEntry, nullptr);
        if (letters.IsEmpty())
            return FALSE;
        // Undoes BytesToLetters, low nibble first: "KD" gives (3 << 4) + 10 = 0x3A. An odd last
        // letter is ignored.
        for (int i = 0; i + 1 < letters.GetLength(); i += 2)
            bytes.push_back(static_cast<BYTE>(((letters[i + 1] - 'A') << 4) + (letters[i] - 'A')));
    } else {
        UniqueKey section(GetSectionKey(lpszSection));
        DWORD type = REG_NONE;
        if (!section || !QueryValue(section.get(), lpszEntry, type, bytes) || type != REG_BINARY)
            return FALSE;
    }
    *pBytes = static_cast<UINT>(bytes.size());
    *ppData = new BYTE[bytes.size()];
    // The caller gets the array and must free it with delete[]; a registry value of zero bytes
    // still returns TRUE, with a count of 0.
    if (!bytes.empty())
        memcpy(*ppData, bytes.data(), bytes.size());
    return TRUE;
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    if (m_pszRegistryKey == nullptr) {
        char text[16];
        wsprintfA(text, "%d", nValue);
        return WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_pszProfileName);
    }
    UniqueKey section(GetSectionKey(lpszSection));
    DWORD value = static_cast<DWORD>(nValue);
    return section && RegSetValueExA(section.get(), lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                     sizeof(value)) == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    if (m_pszRegistryKey == nullptr)
        return WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);

    // As in an INI file, a null entry deletes the whole section. The key is removed through its
    // parent, and RegDeleteKeyA fails if it has subkeys.
    if (lpszEntry == nullptr) {
        UniqueKey app(GetAppRegistryKey());
        return app && lpszSection != nullptr && RegDeleteKeyA(app.get(), lpszSection) == ERROR_SUCCESS;
    }
    UniqueKey section(GetSectionKey(lpszSection));
    if (!section)
        return FALSE;
    // A null value deletes the entry, which WritePrivateProfileStringA does for INI files too.
    if (lpszValue == nullptr)
        return RegDeleteValueA(section.get(), lpszEntry) == ERROR_SUCCESS;
    // The stored size of a REG_SZ value includes its NUL.
    return RegSetValueExA(section.get(), lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                          static_cast<DWORD>(strlen(lpszValue) + 1)) == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    if (m_pszRegistryKey == nullptr)
        return WriteProfileString(lpszSection, lpszEntry, BytesToLetters(pData, nBytes));

    UniqueKey section(GetSectionKey(lpszSection));
    return section && RegSetValueExA(section.get(), lpszEntry, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
}
