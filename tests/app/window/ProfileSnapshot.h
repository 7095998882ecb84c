// Test helper of the shell's window tests.
#pragma once

#include <afxwin.h>

#include <initializer_list>
#include <utility>
#include <vector>

// Keeps the application's profile values of the entries (section "" is the
// profile key itself) and puts them back when it goes; an entry that was
// missing is removed again.
class ProfileSnapshot
{
public:
    ProfileSnapshot(LPCSTR lpszSection, std::initializer_list<LPCSTR> entries)
    {
        HKEY hKey = OpenKey(lpszSection);
        for (LPCSTR lpszEntry : entries) {
            Kept kept{lpszSection, lpszEntry, false, 0, {}};
            DWORD size = 0;
            if (::RegQueryValueExA(hKey, lpszEntry, nullptr, &kept.type, nullptr, &size) == ERROR_SUCCESS) {
                kept.data.resize(size);
                kept.bPresent = ::RegQueryValueExA(hKey, lpszEntry, nullptr, &kept.type, kept.data.data(), &size) ==
                                ERROR_SUCCESS;
            }
            m_kept.push_back(std::move(kept));
        }
        ::RegCloseKey(hKey);
    }
    ~ProfileSnapshot()
    {
        for (const Kept& kept : m_kept) {
            HKEY hKey = OpenKey(kept.section);
            if (kept.bPresent)
                ::RegSetValueExA(hKey, kept.entry, 0, kept.type, kept.data.data(),
                                 static_cast<DWORD>(kept.data.size()));
            else
                ::RegDeleteValueA(hKey, kept.entry);
            ::RegCloseKey(hKey);
        }
    }
    ProfileSnapshot(const ProfileSnapshot&) = delete;
    ProfileSnapshot& operator=(const ProfileSnapshot&) = delete;

private:
    struct Kept
    {
        CString section;
        CString entry;
        bool bPresent;
        DWORD type;
        std::vector<BYTE> data;
    };

    static HKEY OpenKey(LPCSTR lpszSection)
    {
        CWinApp* pApp = AfxGetApp();
        return *lpszSection == '\0' ? pApp->GetAppRegistryKey() : pApp->GetSectionKey(lpszSection);
    }

    std::vector<Kept> m_kept;
};
