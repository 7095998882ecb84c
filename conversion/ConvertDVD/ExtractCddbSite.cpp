#include "ExtractCddbSite.h"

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
        site.host = static_cast<LPCSTR>(app->GetProfileString("Settings", "CddbServer", kDefaultServer));
        site.port = static_cast<int>(app->GetProfileInt("Settings", "CddbPort", kDefaultPort));
    }
    return site;
}
