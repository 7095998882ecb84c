// Reads the version resource of a module file.
#pragma once

#include <afx.h>
#include <vector>

class CKORVersionResource
{
public:
    CKORVersionResource() = default;
    virtual ~CKORVersionResource() = default;

    BOOL Load(LPCSTR path);
    BOOL LoadOwnModule();
    BOOL LoadCommonControls();

    // "\StringFileInfo\<language><code page>\<name>"; empty when missing.
    CString GetStringValue(LPCSTR name) const;
    CString GetProductID() const { return GetStringValue("ProductID"); }
    CString GetProductVersion() const { return GetStringValue("ProductVersion"); }
    CString GetInternalName() const { return GetStringValue("InternalName"); }
    CString GetCompanyName() const { return GetStringValue("CompanyName"); }

    const VS_FIXEDFILEINFO& GetFixedFileInfo() const { return m_fixed; }
    // HIWORD and LOWORD of the most significant DWORD, then LOWORD and HIWORD of the least.
    const WORD* GetProductVersionParts() const { return m_productVersion; }
    ULONGLONG GetProductVersion64() const { return m_productVersion64; }
    ULONGLONG GetFileVersion64() const { return m_fileVersion64; }
    const CString& GetBuildTime() const { return m_strBuildTime; }
    WORD GetLanguage() const { return m_wLanguage; }
    WORD GetCodePage() const { return m_wCodePage; }

private:
    VS_FIXEDFILEINFO m_fixed = {};
    std::vector<BYTE> m_data;
    WORD m_productVersion[4] = {};
    ULONGLONG m_productVersion64 = 0;
    ULONGLONG m_fileVersion64 = 0;
    CString m_strBuildTime;
    WORD m_wLanguage = 0;
    WORD m_wCodePage = 1252;
};

// The "ProductID" and "ProductVersion" of the program's own version block.
CString KorGetProductID();
CString KorGetProductVersion();
