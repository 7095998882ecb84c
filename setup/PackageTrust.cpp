/*
 * Asks the Windows trust provider about file signatures, looking its functions up at run time so
 * that their absence becomes the answer kTrustNoProvider. VerifyFileTrust checks one file and can
 * hand out a duplicate of its signer's certificate. CheckPackageTrust goes through a replaceable
 * check function: silently on setup, silently on the package, then once more on the package with
 * as much UI as the comparison of the two certificates calls for. That last call gives the result,
 * unless the provider is missing or a path cannot be converted. VerifyCommandLine turns the result
 * into an exit code.
 */
#include "PackageTrust.h"

#include "CommandLine.h"
#include "DebugOut.h"
#include "SystemLibrary.h"

#include <softpub.h>
#include <wintrust.h>

#include <string>
#include <vector>

namespace {

using WinVerifyTrustFn = LONG(WINAPI*)(HWND, GUID*, LPVOID);
using ProvDataFromStateFn = CRYPT_PROVIDER_DATA*(WINAPI*)(HANDLE);
using ProvSignerFn = CRYPT_PROVIDER_SGNR*(WINAPI*)(CRYPT_PROVIDER_DATA*, DWORD, BOOL, DWORD);
using ProvCertFn = CRYPT_PROVIDER_CERT*(WINAPI*)(CRYPT_PROVIDER_SGNR*, DWORD);
using DuplicateCertFn = PCCERT_CONTEXT(WINAPI*)(PCCERT_CONTEXT);
using CompareCertFn = BOOL(WINAPI*)(DWORD, PCERT_INFO, PCERT_INFO);
using FreeCertFn = BOOL(WINAPI*)(PCCERT_CONTEXT);

// Cast to LONG because WinVerifyTrust answers with a signed value; 0x800B0001 compares equal only
// as the same negative number.
const LONG kProviderUnknown = static_cast<LONG>(0x800B0001);
const LONG kNoSignature = static_cast<LONG>(0x800B0100);
const DWORD kSubjectNotTrusted = 0x800B0004;

// Converts in two calls: the length -1 makes the first count the terminating zero, and the second
// must write just as many characters. "abc" gives size 4 and a string of length 3. On failure wide
// keeps its old value.
bool ToWide(LPCSTR text, std::wstring& wide)
{
    int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (size <= 0)
        return false;
    std::vector<wchar_t> buffer(size);
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, buffer.data(), size) != size)
        return false;
    wide.assign(buffer.data());
    return true;
}

}  // namespace

int VerifyFileTrust(LPCWSTR path, HANDLE file, HWND window, DWORD uiChoice, bool* isSigned, PCCERT_CONTEXT* signer)
{
    // Both outputs are set before the first return, so a caller may read them and free the signer
    // whatever the result.
    if (isSigned)
        *isSigned = false;
    if (signer)
        *signer = nullptr;
    SystemLibrary wintrust("wintrust.dll");
    auto verify = wintrust.Proc<WinVerifyTrustFn>("WinVerifyTrust");
    auto provData = wintrust.Proc<ProvDataFromStateFn>("WTHelperProvDataFromStateData");
    auto provSigner = wintrust.Proc<ProvSignerFn>("WTHelperGetProvSignerFromChain");
    auto provCert = wintrust.Proc<ProvCertFn>("WTHelperGetProvCertFromChain");
    if (!verify || !provData || !provSigner || !provCert)
        return kTrustNoProvider;

    WINTRUST_FILE_INFO fileInfo = {};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = path;
    // Callers say "no open file" with INVALID_HANDLE_VALUE, while WINTRUST_FILE_INFO expects null
    // for it.
    fileInfo.hFile = file == INVALID_HANDLE_VALUE ? nullptr : file;

    WINTRUST_DATA data = {};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = uiChoice;
    // No revocation checks: setup must install offline, and the signer is
    // compared with the one of setup itself.
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    // The certificate can only be read from the provider's state, so the state is kept open when a
    // signer is wanted and has to be closed below.
    data.dwStateAction = signer ? WTD_STATEACTION_VERIFY : WTD_STATEACTION_IGNORE;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    // As the owner window, INVALID_HANDLE_VALUE tells WinVerifyTrust that no user is there to be
    // asked.
    HWND owner = uiChoice == kTrustUiNone ? static_cast<HWND>(INVALID_HANDLE_VALUE) : window;
    LONG answer = verify(owner, &action, &data);
    DebugOut("[WVT] WVT returned 0x%X\n", static_cast<unsigned>(answer));

    int result = kTrustNoProvider;
    // Signed and trusted are separate answers: 0 gives trusted and signed, 0x800B0100 gives not
    // trusted and unsigned, and another error gives not trusted but signed.
    if (answer != kProviderUnknown) {
        result = answer == 0 ? kTrustTrusted : kTrustNotTrusted;
        bool hasSignature = answer != kNoSignature;
        if (isSigned)
            *isSigned = hasSignature;
        if (hasSignature && signer && data.hWVTStateData) {
            SystemLibrary crypt32("crypt32.dll");
            auto duplicate = crypt32.Proc<DuplicateCertFn>("CertDuplicateCertificateContext");
            CRYPT_PROVIDER_DATA* provider = provData(data.hWVTStateData);
            CRYPT_PROVIDER_SGNR* first = provider ? provSigner(provider, 0, FALSE, 0) : nullptr;
            CRYPT_PROVIDER_CERT* cert = first ? provCert(first, 0) : nullptr;
            // The certificate belongs to the state closed below; the duplicate holds its own
            // reference and outlives it.
            if (duplicate && cert && cert->pCert)
                *signer = duplicate(cert->pCert);
        }
    }
    // Runs for a failed check too, since the state action was WTD_STATEACTION_VERIFY whatever the
    // answer. This answer is dropped; result is already settled.
    if (signer) {
        data.dwStateAction = WTD_STATEACTION_CLOSE;
        data.dwUIChoice = WTD_UI_NONE;
        verify(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    }
    return result;
}

int CheckPackageTrust(LPCSTR setupPath, LPCSTR package, HANDLE packageFile, HWND window, const FileTrustCheck& verify)
{
    SystemLibrary crypt32("crypt32.dll");
    auto compare = crypt32.Proc<CompareCertFn>("CertCompareCertificate");
    auto freeCert = crypt32.Proc<FreeCertFn>("CertFreeCertificateContext");
    // Tested before the first check, so that no certificate is obtained that could not be freed.
    if (!compare || !freeCert)
        return kTrustNoProvider;
    std::wstring setupWide, packageWide;
    if (!ToWide(setupPath, setupWide) || !ToWide(package, packageWide))
        return kTrustNotTrusted;

    PCCERT_CONTEXT setupCert = nullptr;
    PCCERT_CONTEXT packageCert = nullptr;
    // The certificates are duplicates owned here, so each return after the first check has to call
    // this. Those not obtained are still null and are skipped.
    auto freeBoth = [&] {
        if (setupCert)
            freeCert(setupCert);
        if (packageCert)
            freeCert(packageCert);
    };

    DebugOut("[WVT] step 1: silently call WinVerifyTrust on szSetupExe, ignoring return value\n");
    bool setupSigned = false;
    // Apart from a missing provider the result does not matter here: an untrusted or unsigned
    // setup only affects the UI of the last call.
    if (verify(setupWide.c_str(), INVALID_HANDLE_VALUE, window, kTrustUiNone, &setupSigned, &setupCert) ==
        kTrustNoProvider) {
        freeBoth();
        return kTrustNoProvider;
    }
    DebugOut("[WVT] fSetupExeIsSigned = %s\n", setupSigned ? "TRUE" : "FALSE");

    bool packageSigned = false;
    // An unsigned setup has no signer to match, so the silent check of the package is skipped and
    // packageSigned stays false.
    if (setupSigned) {
        DebugOut("[WVT] step2: silently call WinVerifyTrust on szPackage, ignoring return value\n");
        if (verify(packageWide.c_str(), packageFile, window, kTrustUiNone, &packageSigned, &packageCert) ==
            kTrustNoProvider) {
            freeBoth();
            return kTrustNoProvider;
        }
        DebugOut("[WVT] fPackageIsSigned = %s\n", packageSigned ? "TRUE" : "FALSE");
    }

    // The null tests must stand before compare, which reads both pCertInfo. The certificates
    // themselves are compared, so two different ones of the same publisher do not match.
    bool sameSigner = setupSigned && packageSigned && setupCert && packageCert &&
                      compare(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, setupCert->pCertInfo, packageCert->pCertInfo);
    int result;
    if (sameSigner) {
        DebugOut("[WVT] step3: last call to WinVerifyTrust showing UI only if something is wrong\n");
        result = verify(packageWide.c_str(), packageFile, window, kTrustUiOnlyWhenWrong, nullptr, nullptr);
    } else {
        DebugOut("[WVT] step3: last call to WinVerifyTrust using full UI\n");
        result = verify(packageWide.c_str(), packageFile, window, kTrustUiAll, nullptr, nullptr);
    }
    freeBoth();
    return result;
}

DWORD VerifyCommandLine(LPCSTR setupPath, LPCSTR commandLine)
{
    std::vector<std::string> tokens = SplitArguments(commandLine);
    // The switch counts as a token: "/v app.msi" gives two, and the file is tokens[1].
    if (tokens.size() != 2)
        return ERROR_BAD_ARGUMENTS;
    switch (CheckPackageTrust(setupPath, tokens[1].c_str(), INVALID_HANDLE_VALUE, nullptr)) {
    case kTrustNoProvider:
        return static_cast<DWORD>(kProviderUnknown);
    case kTrustTrusted:
        return 0;
    default:
        return kSubjectNotTrusted;
    }
}
