/*
 * Builds the address of a generated first page and saves a BSTR as UTF-8 bytes.
 */
#include "KorHtmlText.h"

#include "KorSafeFile.h"

#include <vector>

CString KorHtmlFirstDocument(LPCSTR html)
{
    return CString("about:<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">") + html;
}

HRESULT KorSaveBstrToFile(LPCSTR path, BSTR text)
{
    // SysStringLen gives 0 for a null BSTR, so null text writes an empty file; zeros inside the
    // text do not cut it short.
    const int length = static_cast<int>(::SysStringLen(text));
    std::vector<char> bytes;
    if (length > 0) {
        bytes.resize(
            static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr)));
        ::WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
    }
    CKORSafeFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite, &error))
        return error.m_lOsError > 0 ? HRESULT_FROM_WIN32(static_cast<DWORD>(error.m_lOsError)) : E_FAIL;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
    // Asked only after Close, as neither Write nor Close is checked on its own.
    return file.GetLastException() != nullptr ? E_FAIL : S_OK;
}
