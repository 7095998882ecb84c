/*
 * Gathers what the chooser keeps about a path and turns it into row texts. KorMakeChosenFile reads
 * the disk and the shell once, and KorChosenFileTexts then works from the record alone, so the
 * texts show the state at the time of choosing.
 */
#include "KorChosenFile.h"

#include "KORFileTool.h"
#include "KorAppHelpers.h"
#include "KorFileColumns.h"

#include <shellapi.h>
#include <shlwapi.h>

namespace {
const UINT IDS_KOR_CHOSEN_TOTAL = 30299;
}  // namespace

ChosenFile KorMakeChosenFile(LPCSTR path)
{
    ChosenFile file;
    file.path = path;
    const DWORD attributes = GetFileAttributesA(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass for a folder.
    file.bFolder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (file.bFolder) {
        file.size = CKORFileTool::GetFolderSize(path, FALSE);
    } else {
        file.size = CKORFileTool::GetFileSize(path);
        file.lastWrite = CKORFileTool::GetFileLastWriteTime(path);
    }
    SHFILEINFOA info = {};
    // The index refers to the system image list; no handle is requested, so there is no icon to
    // destroy.
    file.nIcon = SHGetFileInfoA(path, 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON) != 0 ? info.iIcon
                                                                                                         : -1;
    return file;
}

ChosenFileTexts KorChosenFileTexts(const ChosenFile& file)
{
    ChosenFileTexts texts;
    if (file.bFolder) {
        texts.name = "*.*";
        texts.folder = file.path;
    } else {
        texts.name = KorGetFileNameWithExt(file.path);
        texts.folder = CKORFileTool::GetFileNamePart(file.path, CKORFileTool::partDrive | CKORFileTool::partFolder);
        texts.modified = KorFormatModifiedTime(file.lastWrite);
    }
    texts.size = CKORFileTool::FormatSizeKB(file.size);
    return texts;
}

CString KorChosenTotalText(ULONGLONG total)
{
    char bytes[64] = {};
    // Shortens the count to a unit such as KB or MB before it is put into the loaded format.
    StrFormatByteSize64A(static_cast<LONGLONG>(total), bytes, sizeof(bytes));
    CString text;
    text.Format(LoadModuleString(IDS_KOR_CHOSEN_TOTAL), bytes);
    return text;
}
