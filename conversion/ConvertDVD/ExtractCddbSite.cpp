/*
 * Gives the CDDB server's host and port: the profile's values when there is an application object,
 * the built-in defaults without one or where the profile has no entry.
 */
#include "ExtractCddbSite.h"

#include <ConversionProfileKeys.h>

#include <afxwin.h>

namespace {

const char kDefaultServer[] = "gnudb.gnudb.org";
constexpr int kDefaultPort = 80;

}  // namespace

CDDBSite ExtractCddbSite()
{
    CDDBSite site;
    site.host = kDefaultServer;
    site.port = kDefaultPort;
    if (CWinApp* app = AfxGetApp()) {
        site.host = static_cast<LPCSTR>(
            app->GetProfileString(kKorSettingsSection, kExtractCddbServerKey, kDefaultServer));
        site.port = static_cast<int>(app->GetProfileInt(kKorSettingsSection, kExtractCddbPortKey, kDefaultPort));
    }
    return site;
}
