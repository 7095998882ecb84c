/*
 * Builds the paths of the program's data, taking the names and the user's rights from the
 * application context. Without a context the names are left out and the user counts as
 * unrestricted.
 */
#include "KorAppData.h"

#include "KORFileTool.h"
#include "KorAppContext.h"
#include "KorAppHelpers.h"

#include <shlobj.h>

CString KorGetAppDataFolder(int csidl, BOOL create, BOOL withCompany)
{
    char special[MAX_PATH] = "";
    CKORFileTool::GetSpecialFolderPath(create ? (csidl | CSIDL_FLAG_CREATE) : csidl, special);
    CString folder(special);
    IKorAppContext* app = KorGetAppContext();
    if (folder.Right(1) != "\\")
        folder += '\\';
    if (withCompany && app != nullptr)
        folder += app->GetCompanyName() + "\\";
    if (app != nullptr)
        folder += app->GetAppDataName();
    // The data name may be empty or end in a backslash itself; either way only one is left at the
    // end.
    if (folder.Right(1) != "\\")
        folder += '\\';
    if (create)
        CKORFileTool::CreateFolderPath(folder);
    return folder;
}

CString KorGetLocalAppDataFolder()
{
    return KorGetAppDataFolder(CSIDL_LOCAL_APPDATA, FALSE, FALSE);
}

CString KorGetTraceFolder()
{
    return KorGetLocalAppDataFolder() + "Trace" + "\\";
}

CString KorGetDataFilePath(LPCSTR fileName, BOOL copyDefault)
{
    IKorAppContext* app = KorGetAppContext();
    if (app == nullptr || !app->IsRestrictedUser())
        return GetExeFolder() + fileName;
    CString path = KorGetAppDataFolder(CSIDL_APPDATA, TRUE, TRUE) + fileName;
    // TRUE makes the copy fail if the file has appeared since the check. The path is returned even
    // when nothing was copied.
    if (copyDefault && !FileExists(path))
        CopyFileA(GetExeFolder() + fileName, path, TRUE);
    return path;
}
