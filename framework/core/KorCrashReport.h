// The crash handler of the user-interface thread: a text report
// "Errorlog.txt" and a mini-dump "Crash.dmp" beside the program, then the
// crash-report program Faultpost.
#pragma once

#include <afx.h>

// Writes the report and the dump once per process and starts Faultpost;
// TRUE when Faultpost was started (never under a debugger).
BOOL KorWriteCrashReport(EXCEPTION_POINTERS* pExceptionInfo);
// The filter of WinMain's exception frame: handle the exception when
// Faultpost was started, else let the search go on.
LONG KorCrashFilter(EXCEPTION_POINTERS* pExceptionInfo);
// The dump of the current process at the exception.
void KorWriteMiniDump(HANDLE hFile, EXCEPTION_POINTERS* pExceptionInfo);
// "an Access Violation" and the other names of exception codes.
LPCSTR KorGetExceptionName(DWORD dwCode);
// The running system's version text ("%u.%u.%u"), its number and its name.
void KorGetWindowsVersionName(CString& version, int& number, CString& name);
// The same for a given version record.
void KorGetWindowsVersionNameOf(const OSVERSIONINFOA& info, CString& version, int& number, CString& name);
// A UTC file time as local "month/day/year hh:mm:ss" (seconds in steps of
// two); empty when it cannot be converted.
CString KorFormatFileDateTime(const FILETIME& time);

// The version record of a module file that the report uses.
struct KorModuleVersionInfo
{
    WORD fileVersion[4] = {};
    WORD productVersion[4] = {};
    DWORD fileFlags = 0;
    DWORD fileOS = 0;
    DWORD fileType = 0;
    DWORD translation = 0;  // language id in the low word, code page in the high word
    char companyName[519] = "";
    char productName[519] = "";
    char fileDescription[519] = "";
    char language[519] = "";

    // FALSE when the file has no version block.
    BOOL Load(LPCSTR path);
};
