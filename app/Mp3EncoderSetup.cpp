/*
 * Checks for "lame_enc.dll" by file tests alone and installs it in steps, where the first step
 * that fails ends the work with its own result. Paths are made by joining folder and file name
 * directly, so both folders must already end with a backslash.
 */
#include "Mp3EncoderSetup.h"

#include <KorAppHelpers.h>
#include <KorRegistry.h>
#include <KorWindowsVersion.h>

#include <shellapi.h>

namespace {

const char kLameEncoder[] = "lame_enc.dll";

}  // namespace

CString GetSystemFolderPath()
{
    char buffer[MAX_PATH] = {};
    GetSystemDirectoryA(buffer, MAX_PATH);
    CString folder = CString(buffer) + "\\";
    // One pass can leave doubles behind: three backslashes become two, and the next pass makes
    // them one. The loop ends when nothing was replaced.
    while (folder.Replace("\\\\", "\\") > 0) {
    }
    return folder;
}

bool IsLameEncoderInFolders(const Mp3EncoderFolders& folders)
{
    return FileExists(folders.systemFolder + kLameEncoder) || FileExists(folders.programFolder + kLameEncoder);
}

bool IsMp3EncoderPresent(const Mp3EncoderFolders& folders)
{
    if (KorIsWindowsNT() && KorGetWindowsMajorVersion() >= 6)
        return false;
    return IsLameEncoderInFolders(folders);
}

Mp3ProvisionResult ProvisionMp3Encoder(const Mp3EncoderFolders& folders, HWND hOwner, DWORD dwWaitMs)
{
    CString target = folders.systemFolder + kLameEncoder;
    if (FileExists(target))
        return Mp3ProvisionResult::AlreadyInstalled;
    CString source = folders.programFolder + "System.dat";
    if (!FileExists(source))
        return Mp3ProvisionResult::NoInstallFile;
    // FALSE lets the copy overwrite a file that appeared after the test above.
    if (!CopyFileA(source, target, FALSE))
        return Mp3ProvisionResult::CopyFailed;

    // regsvr32 by its full path: never one found through the search path.
    CString regsvr32 = folders.systemFolder + "regsvr32.exe";
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hwnd = hOwner;
    info.lpVerb = "open";
    info.lpFile = regsvr32;
    info.lpParameters = "lame_enc.dll /s";
    info.lpDirectory = folders.systemFolder;
    info.nShow = SW_HIDE;
    if (!ShellExecuteExA(&info) || info.hProcess == nullptr)
        return Mp3ProvisionResult::RegistrationFailed;
    // Starts as a failure. Registration counts only when the process ended within the wait with
    // exit code 0; after a timeout the exit code is not read, and closing the handle does not end
    // the process.
    DWORD exitCode = 1;
    bool registered = WaitForSingleObject(info.hProcess, dwWaitMs) == WAIT_OBJECT_0 &&
                      GetExitCodeProcess(info.hProcess, &exitCode) && exitCode == 0;
    CloseHandle(info.hProcess);
    if (!registered)
        return Mp3ProvisionResult::RegistrationFailed;

    KorRegSetDword(HKEY_LOCAL_MACHINE, folders.productKey, "System", 1);
    return Mp3ProvisionResult::Installed;
}
