/*
 * Answers the pickers' questions about paths from file attributes and simple text edits;
 * validation combines these answers with the browse flags into the message to show, or 0.
 */
#include "KorFileOrFolderRules.h"

#include <shlwapi.h>

namespace {

DWORD Attributes(LPCSTR path)
{
    // A null or empty path counts as missing, without a call to the file system.
    return path != nullptr && *path != 0 ? ::GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
}

}  // namespace

CString KorProposedFileName(LPCSTR text, LPCSTR defaultExt)
{
    CString name(text);
    if (*::PathFindExtensionA(name) == 0)
        name += defaultExt;
    return name;
}

CString KorFolderWithoutTrailingBackslash(LPCSTR folder)
{
    CString text(folder);
    // "C:\Data\\" becomes "C:\Data", but "C:\" stays: "C:" alone would mean the drive's current
    // folder.
    while (text.GetLength() > 3 && text.Right(1) == "\\")
        text.Delete(text.GetLength() - 1);
    return text;
}

bool KorIsExistingFile(LPCSTR path)
{
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool KorIsExistingFolder(LPCSTR path)
{
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

UINT KorPathValidationMessage(bool bFolder, DWORD flags, LPCSTR text)
{
    // The value 0x1 means "must exist" for a folder but "overwrite prompt" for a file, so the kind
    // is settled before the flags are read.
    if (bFolder)
        return (flags & KOR_FOLDER_MUST_EXIST) && !KorIsExistingFolder(KorFolderWithoutTrailingBackslash(text))
                   ? IDS_KOR_INVALID_FOLDER
                   : 0;
    // With both file flags set, a missing file is reported as invalid and an existing one leads to
    // the replace question.
    if ((flags & KOR_FILE_MUST_EXIST) && !KorIsExistingFile(text))
        return IDS_KOR_INVALID_FILENAME;
    if ((flags & KOR_FILE_OVERWRITE_PROMPT) && KorIsExistingFile(text))
        return IDS_KOR_REPLACE_FILE;
    return 0;
}

CString KorOverwriteQuestion(LPCSTR path)
{
    CString question;
    AfxFormatString1(question, IDS_KOR_REPLACE_FILE, path);
    return question;
}
