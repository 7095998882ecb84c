/*
 * Builds the image and description paths, tests whether the description can be written, and
 * deletes the images recorded through Add when their owner goes.
 */
#include "CopyImageFiles.h"

#include <shlwapi.h>

#include <algorithm>

CString DefaultCopyImagePath(const CString& folder)
{
    CString path;
    path.Format("%s\\temp.xmd", folder.GetString());
    return path;
}

CString CopyImageCompanionPath(const CString& imagePath)
{
    LPCSTR extension = PathFindExtensionA(imagePath);
    // The extension pointer lies inside imagePath's own buffer, so the difference is the length
    // before the dot. "C:\a\temp.XMD" keeps 9 characters and becomes "C:\a\temp.xmf"; "disc.iso"
    // becomes "disc.iso.xmf".
    if (lstrcmpiA(extension, ".xmd") == 0)
        return imagePath.Left(static_cast<int>(extension - imagePath.GetString())) + ".xmf";
    return imagePath + ".xmf";
}

bool CanWriteImageDescription(const CString& imagePath)
{
    const CString companion = CopyImageCompanionPath(imagePath);
    // Only a missing file counts as writable here. A missing folder gives another error code and
    // then fails to open below.
    if (GetFileAttributesA(companion) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND)
        return true;
    // OPEN_EXISTING neither creates nor truncates, so the test leaves an existing description
    // unchanged.
    HANDLE file = CreateFileA(companion, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

CopyMadeImages::~CopyMadeImages()
{
    for (const CString& path : m_paths) {
        DeleteFileA(path);
        DeleteFileA(CopyImageCompanionPath(path));
    }
}

void CopyMadeImages::Add(const CString& imagePath)
{
    // Reading to the same path again adds no second entry.
    if (std::find(m_paths.begin(), m_paths.end(), imagePath) == m_paths.end())
        m_paths.push_back(imagePath);
}
