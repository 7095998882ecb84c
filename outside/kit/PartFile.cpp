/*
 * Writes to a part file and renames it on Commit. An open handle marks an unfinished file: Commit
 * and Discard both close it first, so the destructor's Discard leaves a committed file alone.
 */
#include "PartFile.h"

namespace {

const wchar_t kPartSuffix[] = L".part";

HRESULT LastError()
{
    const DWORD error = GetLastError();
    // Without a recorded error, E_FAIL keeps a failure from reading as S_OK.
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

}  // namespace

CPartFile::~CPartFile()
{
    Discard();
}

HRESULT CPartFile::Create(const std::wstring& path)
{
    Discard();
    if (path.empty())
        return HRESULT_FROM_WIN32(ERROR_INVALID_NAME);
    const std::wstring partPath = path + kPartSuffix;
    m_file = CreateFileW(partPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return LastError();
    m_path = path;
    m_size = 0;
    return S_OK;
}

HRESULT CPartFile::Write(const void* data, DWORD size)
{
    return WriteFrom(m_size, data, size);
}

HRESULT CPartFile::WriteAt(LONGLONG offset, const void* data, DWORD size)
{
    // With 100 bytes written, 4 bytes at offset 96 fit and 5 are refused.
    if (offset < 0 || offset + size > m_size)
        return E_INVALIDARG;
    return WriteFrom(offset, data, size);
}

HRESULT CPartFile::WriteFrom(LONGLONG offset, const void* data, DWORD size)
{
    if (!IsOpen())
        return E_UNEXPECTED;
    LARGE_INTEGER position;
    position.QuadPart = offset;
    DWORD written = 0;
    if (!SetFilePointerEx(m_file, position, nullptr, FILE_BEGIN) || !WriteFile(m_file, data, size, &written, nullptr))
        return LastError();
    if (written != size)
        return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    // Overwriting earlier bytes leaves the size alone; only appending raises it.
    if (offset + size > m_size)
        m_size = offset + size;
    return S_OK;
}

HRESULT CPartFile::Commit()
{
    if (!IsOpen())
        return E_UNEXPECTED;
    // The handle does not share delete access, so the move would fail while it is open.
    Close();
    const std::wstring partPath = m_path + kPartSuffix;
    if (MoveFileExW(partPath.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return S_OK;
    // Read before DeleteFileW, which can replace the error code.
    const HRESULT hr = LastError();
    DeleteFileW(partPath.c_str());
    m_size = 0;
    return hr;
}

void CPartFile::Discard()
{
    if (!IsOpen())
        return;
    Close();
    DeleteFileW((m_path + kPartSuffix).c_str());
    m_size = 0;
}

void CPartFile::Close()
{
    CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}
