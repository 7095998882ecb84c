// Signature checks through wintrust: a file on its own, and a package
// against the signer of setup itself.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <functional>

enum TrustResult {
    kTrustNoProvider = 0,
    kTrustTrusted = 1,
    kTrustNotTrusted = 2,
};

// WinVerifyTrust's UI choices (WTD_UI_ALL, WTD_UI_NONE, WTD_UI_NOGOOD).
enum TrustUi : DWORD {
    kTrustUiAll = 1,
    kTrustUiNone = 2,
    kTrustUiOnlyWhenWrong = 4,
};

// Checks path (or the open handle file when not INVALID_HANDLE_VALUE).
// isSigned: the file carries a signature; signer (optional): a duplicate of
// the signer's certificate for the caller to free.
int VerifyFileTrust(LPCWSTR path, HANDLE file, HWND window, DWORD uiChoice, bool* isSigned, PCCERT_CONTEXT* signer);

// The check of one file, VerifyFileTrust's shape; tests give the answers a
// trust provider gives.
using FileTrustCheck = std::function<int(LPCWSTR, HANDLE, HWND, DWORD, bool*, PCCERT_CONTEXT*)>;

// The package must be trusted; the trust dialog stays away when setup and
// package carry the same signer.
int CheckPackageTrust(LPCSTR setupPath, LPCSTR package, HANDLE packageFile, HWND window,
                      const FileTrustCheck& verify = VerifyFileTrust);

// "/v <file>": 0 trusted, 0x800B0001 no signature support, 0x800B0004 not
// trusted, 160 when not exactly one file follows the switch.
DWORD VerifyCommandLine(LPCSTR setupPath, LPCSTR commandLine);
