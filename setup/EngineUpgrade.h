// The Windows Installer engine: is the system's recent enough, and its
// upgrade with a checked update program.
#pragma once

#include <windows.h>

#include <string>

class SetupProgressUi;

// Where a restart continues setup.
extern const char kRunOnceKey[];
extern const char kContinueSetupValue[];

// An engine version, major * 100 + minor, from a most significant version word.
inline DWORD EngineVersionOf(DWORD versionMs)
{
    return HIWORD(versionMs) * 100 + LOWORD(versionMs);
}

// True when the system folder's msi.dll is older than minimum or unusable.
bool IsEngineUpgradeNeeded(DWORD minimum);
// 0 or a system error; both words 0xFFFFFFFF without fixed information.
DWORD GetFileVersionMs(LPCSTR path, DWORD* versionMs, DWORD* versionLs);
bool IsUpdateProperVersion(LPCSTR update, DWORD minimum);
// The update's exit code or an error; " /norestart" unless skipNoRestart.
DWORD RunEngineUpdate(LPCSTR update, bool skipNoRestart);
// The exit code of setup run again with "/v" on file.
DWORD VerifyThroughSelf(LPCSTR setupPath, LPCSTR file);
// 0 when the process ended, else the system error; dispatches messages meanwhile.
DWORD WaitForProcess(HANDLE process);
// The command RunOnce starts after a restart: setup's path in double quotes.
std::string ContinueSetupCommand(LPCSTR setupPath);

DWORD ValidateAndRunEngineUpdate(SetupProgressUi& progress, LPCSTR caption, LPCSTR update, LPCSTR setupPath,
                                 DWORD minimum);
DWORD InstallLocalEngineUpdate(HINSTANCE instance, SetupProgressUi& progress, LPCSTR caption, LPCSTR setupPath,
                               LPCSTR updateName, DWORD minimum);
DWORD DownloadEngineUpdate(HINSTANCE instance, SetupProgressUi& progress, LPCSTR caption, LPCSTR updateLocation,
                           LPCSTR updateName, LPCSTR setupPath, DWORD minimum);

// The whole upgrade step of setup: admin check, question, the UPDATE and
// UPDATELOCATION resources, local or downloaded update, restart question. 0:
// go on; 3010: a restart was requested and setup continues after it (through
// RunOnce), so this run stops; anything else ends setup with it.
DWORD UpgradeEngineWhenNeeded(HINSTANCE instance, SetupProgressUi& progress, LPCSTR caption, LPCSTR setupPath,
                              DWORD minimum);

bool IsUserAdmin();
bool EnableShutdownPrivilege();
