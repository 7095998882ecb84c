/*
 * Turns a source's name into an output path: the name is cleaned to one path element, joined to
 * the folder and made unique on request, and a thumbnail can then be put beside the result.
 */
#include "ConversionOutputNames.h"

#include <KORFileTool.h>
#include <KorAppHelpers.h>
#include <KorPath.h>

bool IsAudioFilePath(LPCSTR path)
{
    const CString extension = CKORFileTool::GetFileNamePart(path, CKORFileTool::partExtension);
    for (LPCSTR audio : {".mp3", ".ogg", ".wav", ".wma", ".m4a"})
        if (extension.CompareNoCase(audio) == 0)
            return true;
    return false;
}

bool CleanNameElement(CString& text)
{
    CKORFileTool::ReplaceInvalidFileNameChars(text, TRUE, '_');
    return text != "." && text != "..";
}

bool JoinOutputName(LPCSTR folder, LPCSTR fileName, bool unique, CString& path)
{
    path = folder;
    if (!KorPathAppend(path, fileName)) {
        // Joined by hand, so that the caller still has a name to report.
        path.Format("%s\\%s", folder, fileName);
        return false;
    }
    return !unique || SUCCEEDED(CKORFileTool::MakeUniqueFileName(path, TRUE));
}

void CopyThumbnailBeside(LPCSTR thumbnail, LPCSTR outputName)
{
    if (!thumbnail || !*thumbnail || !FileExists(thumbnail))
        return;
    CString target = outputName;
    KorPathRenameExtension(target, ".THM");
    // FALSE lets the copy replace a file of that name.
    CopyFileA(thumbnail, target, FALSE);
}
