/*
 * Reads the system's version record once and answers the tests from it; if the read fails, the
 * version fields stay 0 and the tests return FALSE.
 */
#include "KorWindowsVersion.h"

const OSVERSIONINFOA& KorGetWindowsVersionInfo()
{
    static const OSVERSIONINFOA info = [] {
        OSVERSIONINFOA v = {};
        // GetVersionExA fails unless the size is set first.
        v.dwOSVersionInfoSize = sizeof(v);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        GetVersionExA(&v);
#pragma GCC diagnostic pop
        return v;
    }();
    return info;
}

BOOL KorIsWindowsNT()
{
    static const BOOL nt = KorGetWindowsVersionInfo().dwPlatformId == VER_PLATFORM_WIN32_NT;
    return nt;
}

BOOL KorIsWindowsXP()
{
    static const BOOL xp = KorIsWindowsNT() && KorGetWindowsVersionInfo().dwMajorVersion == 5 &&
                           KorGetWindowsVersionInfo().dwMinorVersion == 1;
    return xp;
}

BOOL KorIsWindowsVista()
{
    // The minor version is not tested, so 6.1 passes as well as 6.0.
    static const BOOL vista = KorIsWindowsNT() && KorGetWindowsVersionInfo().dwMajorVersion == 6;
    return vista;
}

DWORD KorGetWindowsMajorVersion()
{
    return KorGetWindowsVersionInfo().dwMajorVersion;
}
