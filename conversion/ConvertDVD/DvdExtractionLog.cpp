#include "DvdExtractionLog.h"

#include <cstring>

namespace {

const char kLineEnd[] = "\r\n";
// How many names are tried before the run goes without a log.
constexpr int kMaxLogs = 1000;

// Whether the open file begins with the log's first line.
bool BeginsAsOwnLog(HANDLE file)
{
    char head[sizeof(CDvdExtractionLog::kFirstLine) + 1] = {};
    DWORD read = 0;
    const size_t marker = std::strlen(CDvdExtractionLog::kFirstLine);
    return ReadFile(file, head, sizeof(head), &read, nullptr) && read == sizeof(head) &&
           std::memcmp(head, CDvdExtractionLog::kFirstLine, marker) == 0 &&
           std::memcmp(head + marker, kLineEnd, 2) == 0;
}

// Whether the file is a log of this program that may be replaced: not
// read-only, and beginning with the log's first line.
bool IsOwnLog(LPCSTR path)
{
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool own = BeginsAsOwnLog(file);
    CloseHandle(file);
    return own;
}

// A new file, or the own log checked again on the handle that empties it,
// so that no other file is replaced in between.
HANDLE CreateLogFile(LPCSTR path)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS || !IsOwnLog(path))
        return file;
    file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return file;
    if (!BeginsAsOwnLog(file) || SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0 || !SetEndOfFile(file)) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

}  // namespace

CDvdExtractionLog::~CDvdExtractionLog()
{
    Close();
}

CString CDvdExtractionLog::ChooseFile(LPCSTR folder)
{
    CString base = folder;
    base.TrimRight("\\");
    base += "\\log";
    CString path = base + ".txt";
    for (int n = 2; n <= kMaxLogs; ++n) {
        if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES || IsOwnLog(path))
            return path;
        path.Format("%s(%d).txt", base.GetString(), n);
    }
    return CString();
}

bool CDvdExtractionLog::Open(LPCSTR folder)
{
    const CString path = ChooseFile(folder);
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    m_path.Empty();
    if (path.IsEmpty())
        return false;
    m_file = CreateLogFile(path);
    m_path = m_file != INVALID_HANDLE_VALUE ? path : CString();
    if (m_file == INVALID_HANDLE_VALUE)
        return false;
    const CString first = CString(kFirstLine) + kLineEnd;
    DWORD written = 0;
    WriteFile(m_file, first.GetString(), static_cast<DWORD>(first.GetLength()), &written, nullptr);
    return true;
}

void CDvdExtractionLog::WriteLine(LPCSTR text)
{
    const CString line = CString(text) + kLineEnd;
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(m_file, line.GetString(), static_cast<DWORD>(line.GetLength()), &written, nullptr);
}

void CDvdExtractionLog::Close()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}

CString CDvdExtractionLog::GetPath() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_path;
}
