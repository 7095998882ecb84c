/*
 * Asks Windows for its version on the first call and answers the tests from that one cached
 * structure.
 */
#include "KorWindowsVersion.h"

namespace {

const OSVERSIONINFOA& VersionInfo()
{
    static const OSVERSIONINFOA info = [] {
        OSVERSIONINFOA v = {};
        // The call reads this size to recognise the structure; without it the call fails and the
        // fields stay zero.
        v.dwOSVersionInfoSize = sizeof(v);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        GetVersionExA(&v);
#pragma GCC diagnostic pop
        return v;
    }();
    return info;
}

}  // namespace

BOOL KorIsWindowsNT()
{
    static const BOOL nt = VersionInfo().dwPlatformId == VER_PLATFORM_WIN32_NT;
    return nt;
}

BOOL KorIsWindowsXP()
{
    static const BOOL xp = KorIsWindowsNT() && VersionInfo().dwMajorVersion == 5 && VersionInfo().dwMinorVersion == 1;
    return xp;
}

BOOL KorIsWindowsVista()
{
    // The minor version is not tested, so 6.1 passes like 6.0.
    static const BOOL vista = KorIsWindowsNT() && VersionInfo().dwMajorVersion == 6;
    return vista;
}

DWORD KorGetWindowsMajorVersion()
{
    return VersionInfo().dwMajorVersion;
}
