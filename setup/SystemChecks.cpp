/*
 * Two independent checks, a named mutex that tells whether setup already runs and a test of the
 * Windows version. The version test combines a floor on the major version with three comparisons
 * made by Windows itself, each with its own service pack.
 */
#include "SystemChecks.h"

bool AcquireSetupMutex(HANDLE& handle)
{
    handle = CreateMutexA(nullptr, FALSE, "Global\\_MSISETUP_{2956EBA1-9B5A-4679-8618-357136DA66CA}");
    // GetLastError must directly follow the creation. When the mutex existed, handle is still
    // valid and remains the caller's to close.
    return !handle || GetLastError() == ERROR_ALREADY_EXISTS;
}

namespace {

bool IsAtLeast(DWORD major, DWORD minor, WORD servicePack)
{
    OSVERSIONINFOEXA wanted = {};
    wanted.dwOSVersionInfoSize = sizeof wanted;
    wanted.dwMajorVersion = major;
    wanted.dwMinorVersion = minor;
    wanted.wServicePackMajor = servicePack;
    DWORDLONG condition = 0;
    condition = VerSetConditionMask(condition, VER_MAJORVERSION, VER_GREATER_EQUAL);
    condition = VerSetConditionMask(condition, VER_MINORVERSION, VER_GREATER_EQUAL);
    condition = VerSetConditionMask(condition, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    return VerifyVersionInfoA(&wanted, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, condition) != FALSE;
}

}  // namespace

bool IsSupportedPlatform()
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&version) || version.dwMajorVersion < 5)
        return false;
#pragma GCC diagnostic pop
    // Version 5.0 needs service pack 3, while 5.1 and 5.2 pass without one; 5.0 with service pack
    // 2 fails all three.
    return IsAtLeast(5, 2, 0) || IsAtLeast(5, 1, 0) || IsAtLeast(5, 0, 3);
}
