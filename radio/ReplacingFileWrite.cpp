/*
 * Writes to a temporary file and moves it over the target only after the writing and closing
 * succeeded; each failure path deletes the temporary file.
 */
#include "ReplacingFileWrite.h"

#include <exception>

HRESULT WriteFileReplacing(LPCSTR path, const std::function<void(CFile&)>& write)
{
    // Windows refuses to replace a read-only file; Wine would replace it.
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return E_FAIL;
    const CString temp = CString(path) + ".tmp";
    try {
        CFile file(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone | CFile::typeBinary);
        write(file);
        // Closed before the move, which the open handle would block; an error while closing still
        // reaches the handlers below.
        file.Close();
    } catch (CException* e) {
        e->Delete();
        DeleteFileA(temp);
        return E_FAIL;
    } catch (const std::exception&) {
        DeleteFileA(temp);
        return E_FAIL;
    }
    if (!MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temp);
        return E_FAIL;
    }
    return S_OK;
}
