// The package from the base address: downloaded, copied out of the cache
// into a held copy, checked against setup's signer.
#pragma once

#include <windows.h>

class HeldPackage;
class SetupProgressUi;

// Exit status: 0 with package holding the checked copy that the engine
// gets; otherwise the message has been shown (2, 4, 120, 1602, 1603, 14 or
// the failure's code).
DWORD DownloadPackage(SetupProgressUi& progress, LPCSTR setupPath, LPCSTR tempFolder, LPCSTR baseUrl, LPCSTR name,
                      HeldPackage& package);
