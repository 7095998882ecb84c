/*
 * Loads a module's version resource into memory and answers queries from that copy. Load takes the
 * fixed block first, then the first language and code page pair, and only then string values,
 * because their query path is built from that pair. The free functions at the end load the
 * program's own file anew on each call.
 */
#include "KORVersionResource.h"

#include "KorProcessPath.h"

BOOL CKORVersionResource::Load(LPCSTR path)
{
    // 1252 stays in force when the resource names no translation.
    m_wCodePage = 1252;
    m_fixed = VS_FIXEDFILEINFO();
    DWORD handle = 0;
    DWORD size = path != nullptr ? GetFileVersionInfoSizeA(path, &handle) : 0;
    if (size == 0)
        return FALSE;
    m_data.assign(size, 0);
    void* fixed = nullptr;
    UINT fixedSize = 0;
    if (!GetFileVersionInfoA(path, 0, size, m_data.data()) ||
        !VerQueryValueA(m_data.data(), "\\", &fixed, &fixedSize) || fixed == nullptr)
        return FALSE;
    // Copies the smaller of the two sizes, so a short block can't be read past its end.
    memcpy(&m_fixed, fixed, fixedSize < sizeof(m_fixed) ? fixedSize : sizeof(m_fixed));

    void* translation = nullptr;
    UINT translationSize = 0;
    // Four bytes make one pair of language and code page; further pairs are not read.
    if (VerQueryValueA(m_data.data(), "\\VarFileInfo\\Translation", &translation, &translationSize) &&
        translationSize >= 4) {
        const WORD* words = static_cast<const WORD*>(translation);
        m_wLanguage = words[0];
        m_wCodePage = words[1];
    }
    if (m_fixed.dwSignature != 0xFEEF04BD)
        return FALSE;

    m_productVersion[0] = HIWORD(m_fixed.dwProductVersionMS);
    m_productVersion[1] = LOWORD(m_fixed.dwProductVersionMS);
    m_productVersion[2] = LOWORD(m_fixed.dwProductVersionLS);
    m_productVersion[3] = HIWORD(m_fixed.dwProductVersionLS);
    m_productVersion64 = (static_cast<ULONGLONG>(m_fixed.dwProductVersionMS) << 32) + m_fixed.dwProductVersionLS;
    m_fileVersion64 = (static_cast<ULONGLONG>(m_fixed.dwFileVersionMS) << 32) + m_fixed.dwFileVersionLS;
    m_strBuildTime = GetStringValue("buildtime");
    return TRUE;
}

BOOL CKORVersionResource::LoadOwnModule()
{
    return Load(KorGetCurrentProcessPath());
}

BOOL CKORVersionResource::LoadCommonControls()
{
    HMODULE comctl = GetModuleHandleA("comctl32.dll");
    if (comctl == nullptr)
        return FALSE;
    return Load(KorGetModulePath(comctl));
}

CString CKORVersionResource::GetStringValue(LPCSTR name) const
{
    if (m_data.empty() || name == nullptr)
        return CString();
    CString query;
    // Language 0x0409 with code page 1252 (0x04E4) gives the block name "040904e4".
    query.Format("\\StringFileInfo\\%04x%04x\\%s", m_wLanguage, m_wCodePage, name);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(const_cast<BYTE*>(m_data.data()), query, &value, &length) || value == nullptr || length == 0)
        return CString();
    // The value points into m_data, so the caller gets a copy that outlives the next Load.
    return CString(static_cast<LPCSTR>(value));
}

CString KorGetProductID()
{
    CKORVersionResource version;
    // The result can be ignored: without a version resource the string query gives an empty text.
    version.LoadOwnModule();
    return version.GetProductID();
}

CString KorGetProductVersion()
{
    CKORVersionResource version;
    version.LoadOwnModule();
    return version.GetProductVersion();
}
