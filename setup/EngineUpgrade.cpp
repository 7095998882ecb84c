/*
 * Brings the Windows Installer engine up to a minimum version by running an update program.
 * UpgradeEngineWhenNeeded leads: it compares versions, checks for administrator rights, asks the
 * user and then takes the update from a download or from setup's own folder. Both ways meet in
 * VerifyAndRunEngineUpdate, which copies the file, has it verified by a second run of setup,
 * checks its version and starts it. One DWORD travels back through all these steps, holding 0, a
 * system error or the update's exit code. Error boxes are shown where the failure is found, so
 * callers just pass the code on.
 */
#include "EngineUpgrade.h"

#include "DebugOut.h"
#include "DownloadUrl.h"
#include "Messages.h"
#include "PackageFile.h"
#include "SetupIds.h"
#include "SetupProgressUi.h"
#include "SetupResource.h"
#include "SystemLibrary.h"

#include <memory>
#include <vector>

const char kRunOnceKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
const char kContinueSetupValue[] = "Continue setup";

namespace {

const DWORD kRestartRequired = ERROR_SUCCESS_REBOOT_REQUIRED;  // 3010
const DWORD kNoSignatureSupport = 0x800B0001;
const DWORD kShutdownReason = 0x84040002;
// Compared for equality on the scale of EngineVersionOf, 3 * 100 + 1: a minimum of 301 leaves out
// "/norestart", while 300 or 405 adds it.
const DWORD kMinimumWithoutNoRestart = 301;
// setup's exit status for an update that is not trusted.
const DWORD kNotTrustedStatus = 4;

using CheckTokenMembershipFn = BOOL(WINAPI*)(HANDLE, PSID, PBOOL);
using OpenProcessTokenFn = BOOL(WINAPI*)(HANDLE, DWORD, PHANDLE);
using LookupPrivilegeValueFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, PLUID);
using AdjustTokenPrivilegesFn = BOOL(WINAPI*)(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD, PTOKEN_PRIVILEGES, PDWORD);

// unique_ptr skips null but would pass INVALID_HANDLE_VALUE to CloseHandle, so this fits process,
// thread and token handles, whose calls report failure by their return value.
struct HandleCloser
{
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

struct GlobalFreer
{
    void operator()(void* block) const { GlobalFree(block); }
};

// Starts commandLine shown, waits for it with messages flowing; its exit code
// or the system error.
DWORD RunAndWait(const std::string& commandLine)
{
    // CreateProcessA takes a non-const command line, so it gets a terminated copy of its own. No
    // program name is passed separately, so the program is parsed from this text and a path with
    // blanks must be quoted.
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr,
                        &startup, &process))
        return GetLastError();
    UniqueHandle processHandle(process.hProcess);
    UniqueHandle threadHandle(process.hThread);
    // The waiting thread owns the progress window, so its messages must be dispatched meanwhile.
    // If the wait itself fails, the error is returned while the child may still be running.
    DWORD waited = WaitForProcess(process.hProcess);
    if (waited != 0)
        return waited;
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process.hProcess, &exitCode))
        return GetLastError();
    // Exit codes and system errors share one range: 2 can mean that the program was not found or
    // that it ended with 2.
    return exitCode;
}

std::string Quoted(LPCSTR text)
{
    return std::string("\"") + text + "\"";
}

std::string FileNameOf(const std::string& path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A local or downloaded update runs only as a held copy that setup's "/v"
// mode has found trusted.
DWORD VerifyAndRunEngineUpdate(SetupProgressUi& progress, LPCSTR caption, const std::string& update, LPCSTR setupPath,
                               DWORD minimum)
{
    // Lives until the function returns, so the copy still exists while the update runs from it.
    // Verification, version check and start must all use copy.Path(); the original path serves
    // only for the messages.
    HeldPackage copy;
    DWORD made = copy.CopyFrom(TemporaryFolder(), FileNameOf(update), update);
    if (made != 0) {
        ShowErrorWithInsert(progress.GetWindow(), IDS_INVALID_PATH, update.c_str());
        return made;
    }
    DWORD verified = VerifyThroughSelf(setupPath, copy.Path().c_str());
    if (verified == kNoSignatureSupport) {
        ShowError(progress.GetWindow(), IDS_NO_SIGNATURE_SUPPORT);
        return ERROR_CALL_NOT_IMPLEMENTED;  // 120
    }
    // Includes a second setup that could not be started, since its system error arrives here as
    // the result.
    if (verified != 0) {
        ShowErrorWithInsert(progress.GetWindow(), IDS_NOT_TRUSTED, update.c_str());
        return kNotTrustedStatus;
    }
    return ValidateAndRunEngineUpdate(progress, caption, copy.Path().c_str(), setupPath, minimum);
}

}  // namespace

DWORD GetFileVersionMs(LPCSTR path, DWORD* versionMs, DWORD* versionLs)
{
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0)
        return GetLastError();
    std::unique_ptr<void, GlobalFreer> block(GlobalAlloc(GPTR, size));
    if (!block)
        return ERROR_NOT_ENOUGH_MEMORY;
    if (!GetFileVersionInfoA(path, 0, size, block.get()))
        return GetLastError();
    // Will point into block, so the two words are copied out before the block is freed.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (VerQueryValueA(block.get(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize) && fixed &&
        fixedSize >= sizeof(VS_FIXEDFILEINFO)) {
        *versionMs = fixed->dwFileVersionMS;
        *versionLs = fixed->dwFileVersionLS;
    } else {
        *versionMs = 0xFFFFFFFF;
        *versionLs = 0xFFFFFFFF;
    }
    return 0;
}

// Each doubt is answered with true: no system folder, a path that is too long, a library that does
// not load or a version that cannot be read.
bool IsEngineUpgradeNeeded(DWORD minimum)
{
    char folder[MAX_PATH];
    UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        DebugOut("[Info] Can't obtain system directory; assuming upgrade is necessary");
        return true;
    }
    // The full path makes sure that the system's own library is measured and not one found
    // elsewhere on the search path.
    std::string path = std::string(folder, length) + "\\MSI.DLL";
    if (path.size() >= MAX_PATH) {
        DebugOut("[Info] Can't obtain msi.dll path; assuming upgrade is necessary");
        return true;
    }
    // Loaded only to see that it can be, and freed at once; the version is read from the file.
    HMODULE msi = LoadLibraryA(path.c_str());
    if (!msi) {
        DebugOut("[Info] Can't load msi.dll; assuming upgrade is necessary");
        return true;
    }
    FreeLibrary(msi);
    DWORD versionMs = 0, versionLs = 0;
    if (GetFileVersionMs(path.c_str(), &versionMs, &versionLs) != 0) {
        DebugOut("[Info] Can't obtain version information; assuming upgrade is necessary");
        return true;
    }
    // File version 3.1 gives 301 and meets a minimum of 301; version 2.0 gives 200 and asks for
    // the upgrade.
    DWORD version = EngineVersionOf(versionMs);
    if (version < minimum) {
        DebugOut("[Info] Windows Installer upgrade is required.  System Version = %lu, Minimum Version = %lu.\n",
                 version, minimum);
        return true;
    }
    DebugOut("[Info] No upgrade is necessary.  System version meets minimum requirements\n");
    return false;
}

// Here doubt counts against the file, the reverse of IsEngineUpgradeNeeded: an unreadable version
// makes the update unfit.
bool IsUpdateProperVersion(LPCSTR update, DWORD minimum)
{
    DWORD versionMs = 0, versionLs = 0;
    if (GetFileVersionMs(update, &versionMs, &versionLs) != 0) {
        DebugOut("[Info] Can't obtain version information for update package; assuming it is not the proper version\n");
        return false;
    }
    // Traces the raw word, not the scaled version: 3.1 shows as 196609 (3 * 65536 + 1) beside a
    // minimum such as 301.
    DebugOut("compare version at source %lu to required minimum %lu", versionMs, minimum);
    DWORD version = EngineVersionOf(versionMs);
    if (version < minimum) {
        DebugOut("[Info] The update package is improper version for upgrade. Update package Version = %lu, Minimum "
                 "Version = %lu.\n",
                 version, minimum);
        return false;
    }
    return true;
}

DWORD WaitForProcess(HANDLE process)
{
    for (;;) {
        // The first result means the process ended, the next one that input is waiting; anything
        // else is a failed wait.
        DWORD woken = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0)
            return 0;
        if (woken != WAIT_OBJECT_0 + 1)
            return GetLastError();
        // Every queued message: the wait wakes only for input that is new.
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

// "/norestart" keeps the update from restarting the machine itself, so that
// UpgradeEngineWhenNeeded can ask the user first.
DWORD RunEngineUpdate(LPCSTR update, bool skipNoRestart)
{
    DebugOut("[Info] Running update package from --> %s\n", update);
    std::string commandLine = Quoted(update);
    if (!skipNoRestart)
        commandLine += " /norestart";
    return RunAndWait(commandLine);
}

DWORD VerifyThroughSelf(LPCSTR setupPath, LPCSTR file)
{
    DWORD result = RunAndWait(Quoted(setupPath) + " /v " + Quoted(file));
    DebugOut("[Info] Verification of Update returned %lu\n", result);
    return result;
}

std::string ContinueSetupCommand(LPCSTR setupPath)
{
    return Quoted(setupPath);
}

DWORD ValidateAndRunEngineUpdate(SetupProgressUi& progress, LPCSTR caption, LPCSTR update, LPCSTR setupPath,
                                 DWORD minimum)
{
    DebugOut("ensure Update is right version for Windows Installer upgrade");
    // Checked before the start, so an update that could not reach the minimum is never run.
    if (!IsUpdateProperVersion(update, minimum)) {
        ShowErrorWithInsert(progress.GetWindow(), IDS_INVALID_UPDATE, update);
        return ERROR_INVALID_PARAMETER;
    }
    DWORD result = RunEngineUpdate(update, minimum == kMinimumWithoutNoRestart);
    if (result == 0) {
        DebugOut("successfully upgraded MSI Installer");
    } else if (result == ERROR_FILE_NOT_FOUND) {
        ShowErrorWithInsert(progress.GetWindow(), IDS_UPDATE_NOT_FOUND, update);
    } else if (result == kRestartRequired) {
        // The entry is written before the restart question is asked, so setup also continues after
        // a later restart when the user answers no. Writing below HKEY_LOCAL_MACHINE needs the
        // administrator rights checked at the start of the upgrade.
        std::string command = ContinueSetupCommand(setupPath);
        DebugOut("Schedule Reboot after RunOnce entry '%s' inserted into the registry", command.c_str());
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRunOnceKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
            ERROR_SUCCESS) {
            // The size of a REG_SZ value includes the terminator, hence the + 1.
            RegSetValueExA(key, kContinueSetupValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                           static_cast<DWORD>(command.size() + 1));
            RegCloseKey(key);
        }
    } else {
        ShowError(progress.GetWindow(), IDS_UPGRADE_FAILED);
    }
    return result;
}

DWORD InstallLocalEngineUpdate(HINSTANCE instance, SetupProgressUi& progress, LPCSTR caption, LPCSTR setupPath,
                               LPCSTR updateName, DWORD minimum)
{
    std::string candidate = setupPath;
    size_t slash = candidate.find_last_of('\\');
    candidate.erase(slash == std::string::npos ? 0 : slash + 1);
    candidate += updateName;
    if (candidate.size() >= MAX_PATH) {
        ShowErrorWithInsert(progress.GetWindow(), IDS_INVALID_PATH, candidate.c_str());
        return ERROR_FILENAME_EXCED_RANGE;
    }
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(candidate.c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH) {
        // Only a length of 0 comes with a system error; a length of MAX_PATH or more just says
        // that the buffer is too small, so that code is supplied here.
        DWORD error = length == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE;
        ShowErrorWithInsert(progress.GetWindow(), IDS_INVALID_PATH, candidate.c_str());
        return error;
    }
    if (GetFileAttributesA(full) == INVALID_FILE_ATTRIBUTES) {
        ShowErrorWithInsert(progress.GetWindow(), IDS_UPDATE_NOT_FOUND, full);
        return ERROR_FILE_NOT_FOUND;
    }
    DebugOut("Validating the MSI Upgrade - %s", setupPath);
    return VerifyAndRunEngineUpdate(progress, caption, full, setupPath, minimum);
}

DWORD DownloadEngineUpdate(HINSTANCE instance, SetupProgressUi& progress, LPCSTR caption, LPCSTR updateLocation,
                           LPCSTR updateName, LPCSTR setupPath, DWORD minimum)
{
    std::string url;
    DWORD built = BuildDownloadUrl(updateLocation, updateName, url);
    // On failure url still holds the joined text, so the message can show it.
    if (built != 0) {
        ShowErrorWithInsert(progress.GetWindow(), IDS_INVALID_PATH, url.c_str());
        return built;
    }
    DebugOut("[Info] Downloading update package from --> %s\n", url.c_str());
    // A result of 1 reports a Cancel, which ends the step before the transfer begins.
    if (progress.SetActionText(LoadSetupString(IDS_DOWNLOADING_UPDATE).c_str()) == 1) {
        ShowCancelled(progress.GetWindow());
        return ERROR_INSTALL_USEREXIT;
    }
    std::string cacheFile;
    switch (DownloadToCache(progress, url, cacheFile)) {
    case DownloadResult::Cancelled:
        ShowCancelled(progress.GetWindow());
        return ERROR_INSTALL_USEREXIT;
    case DownloadResult::Failed:
        ShowErrorWithInsert(progress.GetWindow(), IDS_UPDATE_NOT_FOUND, url.c_str());
        return ERROR_FILE_NOT_FOUND;
    case DownloadResult::Done:
        break;
    }
    DebugOut("%s", cacheFile.c_str());
    DWORD result = VerifyAndRunEngineUpdate(progress, caption, cacheFile, setupPath, minimum);
    // Done whatever the result was, but only after the call above, which makes its copy from the
    // cache file.
    RemoveFromUrlCache(url);
    return result;
}

DWORD UpgradeEngineWhenNeeded(HINSTANCE instance, SetupProgressUi& progress, LPCSTR caption, LPCSTR setupPath,
                              DWORD minimum)
{
    if (!IsEngineUpgradeNeeded(minimum))
        return 0;
    DebugOut("[Info] Upgrade of Windows Installer is requested\n");
    // Comes before the question, so a user without the rights is not asked about an upgrade that
    // could not be done.
    if (!IsUserAdmin()) {
        ShowError(progress.GetWindow(), IDS_ADMIN_REQUIRED);
        return ERROR_INSTALL_FAILURE;
    }
    if (MessageBoxA(progress.GetWindow(), LoadSetupString(IDS_UPGRADE_QUESTION).c_str(), caption,
                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
        ShowCancelled(progress.GetWindow());
        return ERROR_INSTALL_USEREXIT;
    }
    std::string updateName, updateLocation;
    // UPDATE is required and UPDATELOCATION optional, and read ends up describing the last one
    // tried. Both present leaves 0 and leads to the download; a missing UPDATELOCATION leaves an
    // error and leads to the local file. Running out of memory on either one is caught by the
    // shared test below.
    DWORD read = ReadSetupResource(nullptr, "UPDATE", updateName);
    if (read == 0)
        read = ReadSetupResource(nullptr, "UPDATELOCATION", updateLocation);
    else if (read != ERROR_OUTOFMEMORY) {
        ShowMissingResource(progress.GetWindow(), "UPDATE");
        return ERROR_RESOURCE_NAME_NOT_FOUND;
    }
    if (read == ERROR_OUTOFMEMORY) {
        ShowOutOfMemory(progress.GetWindow());
        return read;
    }
    DWORD status = read == 0
                       ? DownloadEngineUpdate(instance, progress, caption, updateLocation.c_str(), updateName.c_str(),
                                              setupPath, minimum)
                       : InstallLocalEngineUpdate(instance, progress, caption, setupPath, updateName.c_str(), minimum);
    // Asked only for 3010. The status is returned whatever the answer, so the caller stops this
    // run in both cases.
    if (status == kRestartRequired &&
        MessageBoxA(nullptr, LoadSetupString(IDS_RESTART_QUESTION).c_str(), caption, MB_YESNO) == IDYES) {
        // ExitWindowsEx needs this privilege enabled in the process token, where it is normally
        // present but disabled.
        EnableShutdownPrivilege();
        ExitWindowsEx(EWX_REBOOT, kShutdownReason);
    }
    return status;
}

bool IsUserAdmin()
{
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                  0, &administrators))
        return false;
    SystemLibrary advapi32("advapi32.dll");
    auto checkMembership = advapi32.Proc<CheckTokenMembershipFn>("CheckTokenMembership");
    BOOL member = FALSE;
    // The null token stands for the calling thread's own identity. An administrator running
    // without elevation fails this test, because the group is only marked for denial in that
    // token. A missing function or a failed call also gives false.
    bool isAdmin = checkMembership && checkMembership(nullptr, administrators, &member) && member;
    FreeSid(administrators);
    return isAdmin;
}

bool EnableShutdownPrivilege()
{
    SystemLibrary advapi32("advapi32.dll");
    auto openToken = advapi32.Proc<OpenProcessTokenFn>("OpenProcessToken");
    auto lookup = advapi32.Proc<LookupPrivilegeValueFn>("LookupPrivilegeValueA");
    auto adjust = advapi32.Proc<AdjustTokenPrivilegesFn>("AdjustTokenPrivileges");
    HANDLE token = nullptr;
    // All three functions are required before the token is opened, so the early return leaves no
    // handle behind.
    if (!openToken || !lookup || !adjust ||
        !openToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;
    UniqueHandle tokenHandle(token);
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!lookup(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid))
        return false;
    adjust(token, FALSE, &privileges, 0, nullptr, nullptr);
    // AdjustTokenPrivileges also reports success when the token does not hold the privilege; only
    // the last error, ERROR_NOT_ALL_ASSIGNED in that case, tells the difference. No other call may
    // come between the two lines.
    return GetLastError() == ERROR_SUCCESS;
}
