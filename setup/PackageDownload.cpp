/*
 * Downloads a package, copies it into a held file and has its signature checked, reporting
 * progress on the way. The address is built first, then the file goes through the URL cache into
 * the caller's HeldPackage, and only that copy is checked. Each failure or cancellation shows its
 * message here, so the caller only has to pass on the code.
 */
#include "PackageDownload.h"

#include "DebugOut.h"
#include "DownloadUrl.h"
#include "Messages.h"
#include "PackageFile.h"
#include "PackageTrust.h"
#include "SetupIds.h"
#include "SetupProgressUi.h"

#include <string>

namespace {

const DWORD kNotTrustedStatus = 4;

DWORD Cancelled(SetupProgressUi& progress)
{
    ShowCancelled(progress.GetWindow());
    return ERROR_INSTALL_USEREXIT;
}

}  // namespace

DWORD DownloadPackage(SetupProgressUi& progress, LPCSTR setupPath, LPCSTR tempFolder, LPCSTR baseUrl, LPCSTR name,
                      HeldPackage& package)
{
    std::string url;
    DWORD built = BuildDownloadUrl(baseUrl, name, url);
    // The message uses whatever BuildDownloadUrl left in url, even though it failed.
    if (built != 0) {
        ShowErrorWithInsert(progress.GetWindow(), IDS_INVALID_PATH, url.c_str());
        return built;
    }
    // A return value of 1 is taken as the user's cancellation.
    if (progress.SetActionText(FormatSetupString(IDS_DOWNLOADING_PACKAGE, name).c_str()) == 1)
        return Cancelled(progress);

    DebugOut("[Info] Downloading msi file %s for WinVerifyTrust check\n", url.c_str());
    std::string cacheFile;
    switch (DownloadToCache(progress, url, cacheFile)) {
    case DownloadResult::Cancelled:
        return Cancelled(progress);
    case DownloadResult::Failed:
        ShowErrorWithInsert(progress.GetWindow(), IDS_PACKAGE_NOT_FOUND, url.c_str());
        return ERROR_FILE_NOT_FOUND;
    case DownloadResult::Done:
        break;
    }
    DebugOut("[Info] Msi file was cached to %s\n", cacheFile.c_str());
    // The engine gets a private copy held open from here on, never the
    // address (which could answer differently) nor the cache file.
    DWORD copied = package.CopyFrom(tempFolder, name, cacheFile);
    // The cache entry goes only after the copy was made from it, and also when copying failed.
    RemoveFromUrlCache(url);
    if (copied != 0) {
        ShowErrorWithInsert(progress.GetWindow(), IDS_INVALID_PATH, (std::string(tempFolder) + name).c_str());
        return copied;
    }

    // From here on a copy exists, so each exit other than success removes it.
    if (progress.SetActionText(FormatSetupString(IDS_VERIFYING_SIGNATURE, name).c_str()) == 1) {
        package.Remove();
        return Cancelled(progress);
    }
    // The file is still held without write sharing, so it cannot change between this check and its
    // use.
    switch (CheckPackageTrust(setupPath, package.Path().c_str(), package.Handle(), progress.GetWindow())) {
    case kTrustTrusted:
        // The package stays held; its owner decides when to remove it.
        return 0;
    case kTrustNoProvider:
        package.Remove();
        ShowError(progress.GetWindow(), IDS_NO_SIGNATURE_SUPPORT);
        return ERROR_CALL_NOT_IMPLEMENTED;  // 120
    default:
        package.Remove();
        ShowErrorWithInsert(progress.GetWindow(), IDS_NOT_TRUSTED, url.c_str());
        return kNotTrustedStatus;
    }
}
