// File-system operations that every part of the program needs.
#pragma once

#include <afx.h>

// What a download may take: how long the server may stay silent (connect,
// answer, each block) and how many bytes the body may have.
struct KorDownloadLimits
{
    DWORD timeoutMs = 30000;
    ULONGLONG maxBytes = 4 * 1024 * 1024;
};

class CKORFileTool
{
public:
    // Parts of a path: 1 drive, 2 folder with its trailing backslash, 4 name
    // without extension, 8 extension with its dot. An existing folder is all folder.
    enum { partDrive = 1, partFolder = 2, partName = 4, partExtension = 8 };
    static CString GetFileNamePart(LPCSTR path, int mask);

    static ULONGLONG GetFileSize(LPCSTR path);
    static FILETIME GetFileLastWriteTime(LPCSTR path);
    static ULONGLONG GetFolderSize(LPCSTR folder, BOOL recurse);
    // "0 KB" for 0, else the started kilobytes in the user's number format.
    static CString FormatSizeKB(ULONGLONG size);
    static CString GetFileSizeText(LPCSTR path);

    // Deletes every file that matches; FALSE when one cannot be deleted or none matches.
    static BOOL Remove(LPCSTR pattern);
    // Creates the folder and its missing parents; TRUE when the folder exists afterwards.
    static BOOL CreateFolderPath(CString& path);

    static CString GetShortPath(LPCSTR path);
    // The 8.3 form built component by component, for systems without GetShortPathName.
    static CString BuildShortPath(LPCSTR path);
    static CString GetLongPath(LPCSTR path);

    // The temporary folder, always ending in a backslash.
    static CString GetTempFolder();
    // Reserves "CTT<n>.<extension>" in the temporary folder by creating it, and returns its path.
    static CString GetTempFileName(LPCSTR extension = nullptr);
    // Appends "(n)" to a name that exists or, with remember, was handed out before.
    static HRESULT MakeUniqueFileName(CString& path, BOOL remember);
    static void ReplaceInvalidFileNameChars(CString& text, BOOL includeBackslash, char replacement);

    // SHGetFolderPath, with named sub-folders of the documents folders where it fails.
    static HRESULT GetSpecialFolderPath(int csidl, LPSTR path);
    static BOOL BrowseForFolder(LPCSTR title, LPCSTR startFolder, CString& path, HWND owner, UINT flags);

    // Downloads the URL into the file; FALSE for an error status, a 404 page,
    // a server silent beyond the time limit or a body beyond the size limit
    // (the file is then left as it was).
    static BOOL DownloadUrlToFile(LPCSTR url, LPCSTR filePath, const KorDownloadLimits& limits = {});
};

// The temporary-folder rules with the drive test given, so that they can be checked anywhere.
namespace KorFileToolRules {
CString ChooseTempFolder(LPCSTR tempPath, LPCSTR windowsFolder, LPCSTR currentFolder,
                         UINT(WINAPI* driveType)(LPCSTR root));
}

// CreateDirectory of the folder and its missing parents; TRUE when it exists at the end.
BOOL KorCreateDirectoryChain(LPCSTR path);
// Name and extension of a path.
CString KorGetFileNameWithExt(LPCSTR path);
