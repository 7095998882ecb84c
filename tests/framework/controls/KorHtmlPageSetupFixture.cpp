/*
 * Gives each test its own branch of the user's registry, fills it, reads it back and deletes it at
 * the end. The constructor only chooses a name; keys come into being with the first write. The
 * read methods treat a key that is not there as empty, so tests can ask before anything was
 * written.
 */
#include "KorHtmlPageSetupFixture.h"

#include <gtest/gtest.h>

PageSetupKeys::PageSetupKeys()
{
    // The process number keeps parallel test runs apart and the counter the objects of one run:
    // process 4242 gets "PageSetup-4242-1", then "-2".
    static int s_count = 0;
    m_base.Format("Software\\BravikTests\\PageSetup-%lu-%d", GetCurrentProcessId(), ++s_count);
}

PageSetupKeys::~PageSetupKeys()
{
    // Takes the subkeys along, which a plain RegDeleteKey would refuse to do.
    RegDeleteTreeA(HKEY_CURRENT_USER, m_base);
}

void PageSetupKeys::Write(LPCSTR key, const Values& values) const
{
    HKEY hKey = nullptr;
    // Creates the keys on the way as well. Values already in the key and not named here stay.
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr));
    // The size of a registry string includes its terminating nul, hence the one added.
    for (const auto& value : values)
        EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, value.first.c_str(), 0, REG_SZ,
                                                reinterpret_cast<const BYTE*>(value.second.c_str()),
                                                static_cast<DWORD>(value.second.size() + 1)));
    RegCloseKey(hKey);
}

void PageSetupKeys::WriteDword(LPCSTR key, LPCSTR name, DWORD value) const
{
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr));
    EXPECT_EQ(ERROR_SUCCESS,
              RegSetValueExA(hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)));
    RegCloseKey(hKey);
}

PageSetupKeys::Values PageSetupKeys::Read(LPCSTR key) const
{
    Values values;
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return values;
    for (DWORD index = 0;; ++index) {
        char name[256];
        // Both lengths are overwritten by each call and so must be set afresh for every value.
        DWORD nameLength = sizeof(name);
        char data[1024];
        DWORD size = sizeof(data);
        DWORD type = REG_NONE;
        if (RegEnumValueA(hKey, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
            ERROR_SUCCESS)
            break;
        // Skips the DWORD marker, so the program's key compares equal to its strings even while
        // the marker is set. The nul is cut off: "Arial" is stored with size 6 and read as 5
        // characters.
        if (type == REG_SZ)
            values[name] = std::string(data, size > 0 ? size - 1 : 0);
    }
    RegCloseKey(hKey);
    return values;
}

DWORD PageSetupKeys::InEditMode() const
{
    HKEY hKey = nullptr;
    DWORD value = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, OwnSetup(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExA(hKey, "_InParaEditMode", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
        ERROR_SUCCESS)
        value = 0;
    RegCloseKey(hKey);
    return value;
}
