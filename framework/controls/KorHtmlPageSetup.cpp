/*
 * Moves page set-up values between three registry keys: the browser's, the program's own and a
 * backup of the user's. Entering backs up the browser's values, sets a marker and copies the
 * program's values in. Leaving saves the browser's values as the program's, restores the backup
 * and clears the marker. The marker is stored in the own set-up key, so an exchange that was cut
 * short is still noticed by a later run. All copies go through CopyValues.
 */
#include "KorHtmlPageSetup.h"

#include "KorHandle.h"
#include "KorTrace.h"

namespace {

const char SOURCE[] = ".\\KORExtendedHtmlView";
const char PAGE_SETUP[] = "\\PageSetup";

// The page set-up values that move between the keys, all strings.
const char* const kValueNames[] = {"footer",     "header",      "margin_bottom", "margin_left",  "margin_right",
                                   "margin_top", "orientation", "paper_size",    "paper_source", "printer"};
const DWORD kMaxValueBytes = 256;

// The line comes from the caller's __LINE__, so the trace points at the failing call and not at
// this helper.
HRESULT Traced(int line, LONG error)
{
    return TraceHResult(SOURCE, line, HRESULT_FROM_WIN32(error));
}

HRESULT OpenKey(HKEY root, LPCSTR path, REGSAM access, KorRegKey& key)
{
    HKEY hKey = nullptr;
    LONG error = ::RegOpenKeyExA(root, path, 0, access, &hKey);
    if (error != ERROR_SUCCESS)
        return Traced(__LINE__, error);
    // Handed over only after a successful open, so on failure key stays as it was.
    key.Reset(hKey);
    return S_OK;
}

HRESULT CreateKey(HKEY root, LPCSTR path, KorRegKey& key)
{
    HKEY hKey = nullptr;
    // Opens the key when it exists, else creates it with any missing parent keys.
    LONG error = ::RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                                   &hKey, nullptr);
    if (error != ERROR_SUCCESS)
        return Traced(__LINE__, error);
    key.Reset(hKey);
    return S_OK;
}

// Copies the string values; a value that the source lacks goes from the
// target too, so the target ends as the source's set-up. Values of other
// types and longer ones are left alone.
HRESULT CopyValues(HKEY from, HKEY to)
{
    // The in-edit-mode marker is not among these names, so no copy carries it to another key or
    // deletes it.
    for (LPCSTR name : kValueNames) {
        BYTE data[kMaxValueBytes];
        DWORD size = sizeof(data);
        DWORD type = REG_NONE;
        LONG error = ::RegQueryValueExA(from, name, nullptr, &type, data, &size);
        if (error == ERROR_FILE_NOT_FOUND) {
            error = ::RegDeleteValueA(to, name);
            // A target that lacks the value as well is already as wanted, so that answer is no
            // failure.
            if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND)
                return Traced(__LINE__, error);
            continue;
        }
        // A value longer than the buffer answers ERROR_MORE_DATA and is skipped here too, with the
        // target's value kept.
        if (error != ERROR_SUCCESS || type != REG_SZ)
            continue;
        // size is now the byte count just read, so the data is written exactly as it was stored.
        error = ::RegSetValueExA(to, name, 0, REG_SZ, data, size);
        if (error != ERROR_SUCCESS)
            return Traced(__LINE__, error);
    }
    return S_OK;
}

}  // namespace

const char* const CKorHtmlPageSetup::kInEditModeValue = "_InParaEditMode";

CKorHtmlPageSetup::CKorHtmlPageSetup(HKEY root, LPCSTR browserKey, LPCSTR ownKey)
    : m_root(root),
      m_ownKey(ownKey),
      m_browserSetup(CString(browserKey) + PAGE_SETUP),
      m_ownSetup(CString(ownKey) + PAGE_SETUP),
      m_backupSetup(CString(ownKey) + "\\IE" + PAGE_SETUP)
{
}

void CKorHtmlPageSetup::InitialiseOnFirstUse()
{
    HKEY hKey = nullptr;
    // Only the key's existence counts. Initialise creates the set-up key below it, which creates
    // this key too, so later calls return here.
    if (::RegOpenKeyExA(m_root, m_ownKey, 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
        ::RegCloseKey(hKey);
        return;
    }
    Initialise();
}

HRESULT CKorHtmlPageSetup::Exchange(int operation)
{
    switch (operation) {
    case enterProgramSetup:
        return EnterProgramSetup();
    case leaveProgramSetup:
        return LeaveProgramSetup();
    case backupUserSetup:
        return BackupUserSetup();
    case restoreUserSetup:
        return RestoreUserSetup();
    case initialise:
        return Initialise();
    default:
        return E_FAIL;
    }
}

HRESULT CKorHtmlPageSetup::Initialise()
{
    return CopyIntoKey(m_browserSetup, m_ownSetup);
}

HRESULT CKorHtmlPageSetup::BackupUserSetup()
{
    DWORD inEditMode = 0;
    // Fails when the own set-up key is missing, so the initialisation must have run before a
    // backup or an enter.
    HRESULT hr = ReadInEditMode(inEditMode);
    if (FAILED(hr))
        return hr;
    // The backup still holds the user's set-up of an unfinished command.
    if (inEditMode != 0)
        return E_FAIL;
    // With the marker at 0 the browser's key holds the user's values, not the program's.
    return CopyIntoKey(m_browserSetup, m_backupSetup);
}

HRESULT CKorHtmlPageSetup::EnterProgramSetup()
{
    // Every backup failure ends here, not only a set marker. S_FALSE passes SUCCEEDED, so a caller
    // must compare with it to learn that nothing was entered.
    if (FAILED(BackupUserSetup()))
        return S_FALSE;
    // Set before the browser's key is touched: if the copy stops halfway, the backup is already
    // protected.
    HRESULT hr = WriteInEditMode(1);
    KorRegKey own;
    KorRegKey browser;
    if (SUCCEEDED(hr))
        hr = OpenKey(m_root, m_ownSetup, KEY_READ, own);
    if (SUCCEEDED(hr))
        hr = OpenKey(m_root, m_browserSetup, KEY_READ | KEY_WRITE, browser);
    return SUCCEEDED(hr) ? CopyValues(own.Get(), browser.Get()) : hr;
}

HRESULT CKorHtmlPageSetup::LeaveProgramSetup()
{
    DWORD inEditMode = 0;
    HRESULT hr = ReadInEditMode(inEditMode);
    if (FAILED(hr))
        return hr;
    // Without the marker the browser's key holds the user's values, which must not be saved as the
    // program's.
    if (inEditMode == 0)
        return E_FAIL;
    {
        KorRegKey browser;
        KorRegKey own;
        hr = OpenKey(m_root, m_browserSetup, KEY_READ, browser);
        if (SUCCEEDED(hr))
            hr = OpenKey(m_root, m_ownSetup, KEY_READ | KEY_WRITE, own);
        if (SUCCEEDED(hr))
            hr = CopyValues(browser.Get(), own.Get());
    }
    // The restore comes after the save because it overwrites the browser's key, where changes made
    // while printing stand.
    if (SUCCEEDED(hr))
        hr = RestoreUserSetup();
    // Until the user's set-up is back the marker keeps the backup from being overwritten.
    return SUCCEEDED(hr) ? WriteInEditMode(0) : hr;
}

HRESULT CKorHtmlPageSetup::RestoreUserSetup()
{
    return CopyIntoKey(m_backupSetup, m_browserSetup);
}

HRESULT CKorHtmlPageSetup::CopyIntoKey(LPCSTR source, LPCSTR target) const
{
    KorRegKey to;
    KorRegKey from;
    // The target is created first, so it exists afterwards even when the source cannot be opened
    // and the call fails.
    HRESULT hr = CreateKey(m_root, target, to);
    if (SUCCEEDED(hr))
        hr = OpenKey(m_root, source, KEY_READ, from);
    return SUCCEEDED(hr) ? CopyValues(from.Get(), to.Get()) : hr;
}

HRESULT CKorHtmlPageSetup::ReadInEditMode(DWORD& value) const
{
    KorRegKey own;
    HRESULT hr = OpenKey(m_root, m_ownSetup, KEY_READ, own);
    if (FAILED(hr))
        return hr;
    DWORD size = sizeof(value);
    DWORD type = REG_NONE;
    value = 0;
    // A missing marker or one of another type reads as 0 with S_OK; value is reset because the
    // query may already have stored bytes in it.
    if (::RegQueryValueExA(own.Get(), kInEditModeValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        value = 0;
    return S_OK;
}

HRESULT CKorHtmlPageSetup::WriteInEditMode(DWORD value) const
{
    KorRegKey own;
    // Opens without creating, so the own set-up key must exist already.
    HRESULT hr = OpenKey(m_root, m_ownSetup, KEY_WRITE, own);
    if (FAILED(hr))
        return hr;
    LONG error = ::RegSetValueExA(own.Get(), kInEditModeValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                  sizeof(value));
    return error == ERROR_SUCCESS ? S_OK : Traced(__LINE__, error);
}
