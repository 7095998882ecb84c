/*
 * Asks Windows for a power-off and counts the seconds before one. The countdown has no timer of
 * its own: its owner calls Start, then Tick once a second, and acts on the single true result.
 */
#include "DSGPowerOff.h"

#include "KorHandle.h"

bool CDSGSystemPowerOff::PowerOff()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;
    KorHandle hold(token);
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid))
        return false;
    // AdjustTokenPrivileges succeeds also when it could not enable the privilege.
    if (!AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) || GetLastError() != ERROR_SUCCESS)
        return false;
    return ExitWindowsEx(EWX_POWEROFF, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_FLAG_PLANNED) != FALSE;
}

void CDSGPowerOffCountdown::Start(int seconds)
{
    m_bRunning = true;
    // A negative count becomes 0, and then the first Tick fires.
    m_nLeft = seconds > 0 ? seconds : 0;
}

void CDSGPowerOffCountdown::Stop()
{
    m_bRunning = false;
}

bool CDSGPowerOffCountdown::Tick()
{
    if (!m_bRunning)
        return false;
    if (m_nLeft > 0)
        --m_nLeft;
    if (m_nLeft > 0)
        return false;
    // Cleared with the firing, so later ticks return false until the next Start.
    m_bRunning = false;
    return true;
}
