// A fresh folder under the temporary folder, removed with everything in it
// when the object goes.
#pragma once

#include <afx.h>
#include <string>
#include <vector>

namespace testsupport {

class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a trailing backslash.
    const CString& Path() const { return m_path; }
    // The folder + "\" + name.
    CString operator/(LPCSTR name) const;

private:
    CString m_path;
};

// Whole-file helpers for fixtures and checks.
std::string ReadFileBytes(LPCSTR path);
bool WriteFileBytes(LPCSTR path, const std::string& bytes);
bool FileExistsAt(LPCSTR path);
bool FolderExistsAt(LPCSTR path);
void RemoveTree(LPCSTR path);

// The folder of the running test program, with a trailing backslash.
CString ProgramFolder();

}  // namespace testsupport
