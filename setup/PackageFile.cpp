/*
 * Makes a private copy of the package, compares it with the source bytes and keeps it locked until
 * Remove or the destructor. CopyFrom reads a file into memory and passes the bytes to Write, which
 * makes a folder, writes the file, closes it and reopens it for reading. The folder, path and
 * handle members are set one by one as these steps succeed. Remove undoes whatever is set, so it
 * can be called after a failure at any step.
 */
#include "PackageFile.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Reads the whole file through handle from its start.
bool ReadAll(HANDLE file, std::string& bytes)
{
    LARGE_INTEGER size;
    // ReadFile takes a 32-bit length, so files of 4 GB or more are refused.
    if (!GetFileSizeEx(file, &size) || size.HighPart != 0)
        return false;
    // This can throw bad_alloc for a large file; CopyFrom catches it and closes the handle.
    bytes.resize(size.LowPart);
    LARGE_INTEGER start = {};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return false;
    DWORD done = 0;
    return size.LowPart == 0 || (ReadFile(file, &bytes[0], size.LowPart, &done, nullptr) && done == size.LowPart);
}

DWORD WritePieces(HANDLE file, const std::string& bytes, const PieceDone& pieceDone)
{
    for (size_t done = 0; done < bytes.size(); done += kPieceSize) {
        DWORD piece = static_cast<DWORD>(std::min(kPieceSize, bytes.size() - done));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, piece, &written, nullptr) || written != piece) {
            DWORD error = GetLastError();
            // A short write may leave no error code, and returning 0 would pass for success.
            return error ? error : ERROR_WRITE_FAULT;
        }
        // The last piece is reported too, so a stop there still cancels a complete write.
        if (pieceDone && !pieceDone())
            return ERROR_INSTALL_USEREXIT;
    }
    return 0;
}

// 0 when the file holds exactly bytes, else ERROR_FILE_INVALID.
DWORD CheckPieces(HANDLE file, const std::string& bytes, const PieceDone& pieceDone)
{
    LARGE_INTEGER size;
    // The loop reads only as many bytes as expected, so a longer file must be caught by its size.
    if (!GetFileSizeEx(file, &size) || static_cast<unsigned long long>(size.QuadPart) != bytes.size())
        return ERROR_FILE_INVALID;
    std::vector<char> held(std::min(kPieceSize, bytes.size()));
    // The reads continue from the handle's position, which must be at the start of the file, as it
    // is just after opening.
    for (size_t done = 0; done < bytes.size(); done += kPieceSize) {
        DWORD piece = static_cast<DWORD>(std::min(kPieceSize, bytes.size() - done));
        DWORD read = 0;
        if (!ReadFile(file, held.data(), piece, &read, nullptr) || read != piece ||
            bytes.compare(done, piece, held.data(), piece) != 0)
            return ERROR_FILE_INVALID;
        if (pieceDone && !pieceDone())
            return ERROR_INSTALL_USEREXIT;
    }
    return 0;
}

}  // namespace

std::string TemporaryFolder()
{
    // The first call returns the size with the closing null, the second the length without it: 9
    // and 8 for "C:\Temp\".
    DWORD size = GetTempPathA(0, nullptr);
    if (size == 0)
        return {};
    std::string folder(size, '\0');
    DWORD length = GetTempPathA(size, &folder[0]);
    // A length not below the size means the path no longer fits the buffer, so its content cannot
    // be used.
    if (length == 0 || length >= size)
        return {};
    folder.resize(length);
    return folder;
}

HeldPackage::~HeldPackage()
{
    Remove();
}

DWORD HeldPackage::MakeFolder(const std::string& tempFolder, const std::string& name)
{
    // Never a folder relative to whatever the current one is.
    if (tempFolder.empty())
        return ERROR_PATH_NOT_FOUND;
    std::string base = tempFolder;
    if (base.back() != '\\')
        base += '\\';
    static unsigned counter = 0;
    // A name already in use leads to another try with a new number; any other error ends the
    // search at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char unique[32];
        wsprintfA(unique, "setup-%lx-%x", GetCurrentProcessId(), ++counter + GetTickCount());
        std::string folder = base + unique;
        // Tested before the folder is made, so nothing needs undoing. A folder path of 234
        // characters and a name of 9 give 244 and just pass.
        if (folder.size() + 1 + name.size() > kMaxPackagePath)
            return ERROR_FILENAME_EXCED_RANGE;
        if (CreateDirectoryA(folder.c_str(), nullptr)) {
            // Set only for a folder created here, so Remove does not touch one that was there
            // before.
            m_folder = folder;
            return 0;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return GetLastError();
    }
    return ERROR_ALREADY_EXISTS;
}

DWORD HeldPackage::Write(const std::string& tempFolder, const std::string& name, const std::string& bytes,
                         const PieceDone& pieceDone)
{
    // An object holds one package at a time, so the former one goes first.
    Remove();
    // A separator or colon could make the path point outside the new folder or at something other
    // than a plain file.
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos)
        return ERROR_INVALID_NAME;
    if (DWORD error = MakeFolder(tempFolder, name))
        return error;
    std::string path = m_folder + "\\" + name;

    // CREATE_NEW fails if the file already exists, and the share mode 0 shuts others out during
    // the write.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Saved first, because the calls in Remove can change the last error.
        DWORD error = GetLastError();
        Remove();
        return error;
    }
    m_path = path;
    // The writing handle is closed whatever the outcome: while it is open, neither the deletion in
    // Remove nor the reopening without write sharing would succeed.
    DWORD error = WritePieces(file, bytes, pieceDone);
    ::CloseHandle(file);
    if (error != 0) {
        Remove();
        return error;
    }

    // From here on nobody may write, rename or delete the file; what it holds
    // is checked through the very handle that keeps it so.
    m_file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        Remove();
        return error;
    }
    error = CheckPieces(m_file, bytes, pieceDone);
    if (error != 0)
        Remove();
    return error;
}

DWORD HeldPackage::CopyFrom(const std::string& tempFolder, const std::string& name, const std::string& source)
{
    HANDLE file = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    std::string bytes;
    bool read = false;
    try {
        read = ReadAll(file, bytes);
    } catch (const std::bad_alloc&) {
        ::CloseHandle(file);
        return ERROR_OUTOFMEMORY;
    }
    // The error is read before CloseHandle can change it. If none was set, ERROR_READ_FAULT keeps
    // the failure from looking like success.
    DWORD error = read ? 0 : GetLastError();
    ::CloseHandle(file);
    if (!read)
        return error ? error : ERROR_READ_FAULT;
    // No pieceDone is passed, so this copy cannot be stopped halfway.
    return Write(tempFolder, name, bytes);
}

void HeldPackage::Remove()
{
    // The order matters: the handle does not share deletion, so it is closed before the file is
    // deleted, and a folder can be removed only when empty. The members are reset, so a second
    // call does nothing.
    if (m_file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
    if (!m_path.empty())
        DeleteFileA(m_path.c_str());
    if (!m_folder.empty())
        RemoveDirectoryA(m_folder.c_str());
    m_path.clear();
    m_folder.clear();
}
