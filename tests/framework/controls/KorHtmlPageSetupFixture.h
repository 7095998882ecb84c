// The three page set-up keys of the web browser view under a test key of
// HKEY_CURRENT_USER, removed when the object goes.
#pragma once

#include <afx.h>

#include <map>
#include <string>

class PageSetupKeys
{
public:
    using Values = std::map<std::string, std::string>;

    PageSetupKeys();
    ~PageSetupKeys();
    PageSetupKeys(const PageSetupKeys&) = delete;
    PageSetupKeys& operator=(const PageSetupKeys&) = delete;

    // Stand-ins of the browser's key and the program's own key.
    CString BrowserKey() const { return m_base + "\\Browser"; }
    CString OwnKey() const { return m_base + "\\Own"; }
    CString BrowserSetup() const { return BrowserKey() + "\\PageSetup"; }
    CString OwnSetup() const { return OwnKey() + "\\PageSetup"; }
    CString BackupSetup() const { return OwnKey() + "\\IE\\PageSetup"; }

    // Strings into the key, which is created when missing.
    void Write(LPCSTR key, const Values& values) const;
    void WriteDword(LPCSTR key, LPCSTR name, DWORD value) const;
    // Every string value of the key.
    Values Read(LPCSTR key) const;
    // The program's marker; 0 when it is missing.
    DWORD InEditMode() const;

private:
    CString m_base;
};
