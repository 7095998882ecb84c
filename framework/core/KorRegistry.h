// The product's registry root and the small registry readers and writers on it.
#pragma once

#include <afx.h>

// "SOFTWARE\" until set, then "SOFTWARE\<company>\<product>\".
CString KorGetProductRoot();
BOOL KorIsProductRootSet();
// The first call appends company and product; later calls change nothing.
HRESULT KorSetProductRoot(LPCSTR company, LPCSTR product);

// Writes HKLM root + "init" "init" = 1; the application's flags record whether
// the machine key is writable (a failure marks the user as restricted).
HRESULT KorProbeHklmWrite();

HRESULT KorRegGetUserMode(DWORD* pValue);
HRESULT KorRegGetPlaylistURL(CString& value);
HRESULT KorTraceReadSetting(LPCSTR valueName, DWORD* pValue);
HRESULT KorTraceReadFileName(CString& value);

// Value name null for the key's default value.
HRESULT KorRegSetString(HKEY root, LPCSTR subKey, LPCSTR valueName, LPCSTR text);
HRESULT KorRegSetDword(HKEY root, LPCSTR subKey, LPCSTR valueName, DWORD value);

class CKORRegistry
{
public:
    // REG_SZ or REG_EXPAND_SZ (not expanded).
    static HRESULT GetEntry(HKEY root, LPCSTR subKey, LPCSTR valueName, CString* pValue);
    static HRESULT GetEntry(HKEY root, LPCSTR subKey, LPCSTR valueName, DWORD* pValue);
};
