// The rules of the file and folder pickers that need no window: the name a
// file dialog proposes, folder texts without their trailing backslash and
// what a path must be to pass validation.
#pragma once

#include <afx.h>

// Browse flags of a file edit.
constexpr DWORD KOR_FILE_OVERWRITE_PROMPT = 0x1;
constexpr DWORD KOR_FILE_MUST_EXIST = 0x2;
constexpr DWORD KOR_FILE_OLD_STYLE_DIALOG = 0x4;
// Browse flag of a folder edit (the flags are the folder browser's too).
constexpr DWORD KOR_FOLDER_MUST_EXIST = 0x1;

// Messages of the validation.
constexpr UINT IDS_KOR_INVALID_FILENAME = 30126;
constexpr UINT IDS_KOR_REPLACE_FILE = 30127;
constexpr UINT IDS_KOR_INVALID_FOLDER = 30128;

// The text with the default extension appended when it has no extension of
// its own; unchanged without a default extension.
CString KorProposedFileName(LPCSTR text, LPCSTR defaultExt);
// The folder without trailing backslashes; a text of three characters or
// less (a drive root "C:\") keeps them.
CString KorFolderWithoutTrailingBackslash(LPCSTR folder);
// An existing file, not a folder.
bool KorIsExistingFile(LPCSTR path);
bool KorIsExistingFolder(LPCSTR path);
// What the validation of an edit's text says: 0 when it passes, else
// IDS_KOR_INVALID_FILENAME, IDS_KOR_INVALID_FOLDER or, for a file that will
// be replaced, the question IDS_KOR_REPLACE_FILE.
UINT KorPathValidationMessage(bool bFolder, DWORD flags, LPCSTR text);
// The question whether the existing file may be replaced.
CString KorOverwriteQuestion(LPCSTR path);
