// The package file setup hands to the engine: written to (or copied into) a
// folder of its own under the temporary folder, held open so that nobody can
// change or remove it until the engine has it, and deleted with its folder
// afterwards.
#pragma once

#include "WorkPieces.h"

#include <windows.h>
#include <string>

// The longest path of a package in the temporary folder, and of the engine's
// log file.
constexpr size_t kMaxPackagePath = 244;
constexpr size_t kMaxLogPath = 248;

// The temporary folder with its closing backslash, whatever its length; empty
// when the system gives none.
std::string TemporaryFolder();

class HeldPackage
{
public:
    HeldPackage() = default;
    ~HeldPackage();
    HeldPackage(const HeldPackage&) = delete;
    HeldPackage& operator=(const HeldPackage&) = delete;

    // Makes a new folder under tempFolder and writes bytes there as name,
    // then holds the file open for reading only and checks what it holds.
    // The write and the check go in pieces, each told to pieceDone. 0 or a
    // system error; ERROR_FILENAME_EXCED_RANGE when the path would be too
    // long, ERROR_PATH_NOT_FOUND without a temporary folder,
    // ERROR_INSTALL_USEREXIT when pieceDone stopped it.
    DWORD Write(const std::string& tempFolder, const std::string& name, const std::string& bytes,
                const PieceDone& pieceDone = nullptr);

    // The same with the bytes of an existing file (a downloaded copy).
    DWORD CopyFrom(const std::string& tempFolder, const std::string& name, const std::string& source);

    // The held file's full path; empty when none is held.
    const std::string& Path() const { return m_path; }
    // The held read-only handle, for checks of the very bytes the engine gets.
    HANDLE Handle() const { return m_file; }

    // Closes the file and removes it with its folder.
    void Remove();

private:
    DWORD MakeFolder(const std::string& tempFolder, const std::string& name);

    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::string m_folder;
    std::string m_path;
};
