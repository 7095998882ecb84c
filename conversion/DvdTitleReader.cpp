/*
 * Tests only that the filter's file exists, in the system folder first; when that folder cannot be
 * had, the program's folder alone decides.
 */
#include "DvdTitleReader.h"

#include <KorAppHelpers.h>
#include <KorPath.h>

#include <shlwapi.h>

bool IsDvdTitleReaderPresent()
{
    char system[MAX_PATH] = {};
    if (GetSystemDirectoryA(system, MAX_PATH) > 0) {
        CString path = system;
        KorPathAppend(path, "varnock.ax");
        if (PathFileExistsA(path))
            return true;
    }
    CString path = GetExeFolder();
    KorPathAppend(path, "varnock.ax");
    return PathFileExistsA(path) != FALSE;
}
