/*
 * Makes a uniquely named folder and deletes its whole tree when the object goes, next to small
 * helpers for reading, writing and testing files. The helpers report failure through their result:
 * a file that cannot be opened reads as an empty string, the same as an empty file.
 */
#include "support/TempFolder.h"

#include <atomic>

namespace testsupport {

TempFolder::TempFolder()
{
    static std::atomic<int> counter{0};
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    for (;;) {
        // The process id keeps test programs running side by side apart, and the counter separates
        // the folders of one program. When a name is already taken, the loop goes on to the next
        // number.
        m_path.Format("%sbravik-test-%lu-%d", temp, GetCurrentProcessId(), ++counter);
        if (CreateDirectoryA(m_path, nullptr))
            break;
    }
}

TempFolder::~TempFolder()
{
    RemoveTree(m_path);
}

CString TempFolder::operator/(LPCSTR name) const
{
    return m_path + "\\" + name;
}

std::string ReadFileBytes(LPCSTR path)
{
    std::string bytes;
    // Full sharing lets the file be read while another handle still has it open for writing.
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    char buf[65536];
    DWORD n = 0;
    // At the end of the file ReadFile succeeds with zero bytes, which ends the loop.
    while (ReadFile(h, buf, sizeof(buf), &n, nullptr) && n > 0)
        bytes.append(buf, n);
    CloseHandle(h);
    return bytes;
}

bool WriteFileBytes(LPCSTR path, const std::string& bytes)
{
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) && n == bytes.size();
    CloseHandle(h);
    return ok;
}

bool FileExistsAt(LPCSTR path)
{
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FolderExistsAt(LPCSTR path)
{
    DWORD a = GetFileAttributesA(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it has to be ruled
    // out for a missing path.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void RemoveTree(LPCSTR path)
{
    CString pattern = CString(path) + "\\*";
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern, &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            // Without this skip the recursion would enter the folder itself again, or its parent.
            if (strcmp(fd.cFileName, ".") == 0 || strcmp(fd.cFileName, "..") == 0)
                continue;
            CString child = CString(path) + "\\" + fd.cFileName;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                // DeleteFile refuses a read-only file, so the attributes are reset first.
                SetFileAttributesA(child, FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(child);
            }
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    // RemoveDirectory takes only an empty folder, so it comes after the children are deleted.
    RemoveDirectoryA(path);
}

CString ProgramFolder()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString folder(path, static_cast<int>(n));
    return folder.Left(folder.ReverseFind('\\') + 1);
}

}  // namespace testsupport
