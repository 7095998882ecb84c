// The LAME MP3 encoder library: whether it is present, and its installation
// from "System.dat" beside the program into the system folder.
#pragma once

#include <afx.h>

struct Mp3EncoderFolders
{
    // Both with a trailing backslash.
    CString systemFolder;
    CString programFolder;
    // The product key under HKEY_LOCAL_MACHINE that receives "System" = 1.
    CString productKey;
};

// The system folder with one trailing backslash (doubled backslashes made single).
CString GetSystemFolderPath();
// "lame_enc.dll" in the system folder, else in the program folder.
bool IsLameEncoderInFolders(const Mp3EncoderFolders& folders);
// False on Windows NT 6 and later without a test; else IsLameEncoderInFolders.
bool IsMp3EncoderPresent(const Mp3EncoderFolders& folders);

enum class Mp3ProvisionResult {
    AlreadyInstalled,
    NoInstallFile,
    CopyFailed,
    RegistrationFailed,
    Installed,
};

// When the system folder has no "lame_enc.dll" and the program folder holds
// "System.dat": copies it there as "lame_enc.dll", registers it with the
// system folder's "regsvr32.exe" (waiting up to the time given) and writes
// "System" = 1 only when the copy and the registration succeeded.
Mp3ProvisionResult ProvisionMp3Encoder(const Mp3EncoderFolders& folders, HWND hOwner, DWORD dwWaitMs = 30000);
