/*
 * Builds and recognises the addresses of the online station database. Configured values come from
 * the application profile with built-in defaults, and the same path constant serves for making
 * playlist addresses and for testing them.
 */
#include "OnlineDatabase.h"

#include <RadioProfileKeys.h>

#include <afxwin.h>

namespace {

const char kPlaylistPath[] = "php/playlist.php?id=";

CString ProfileText(LPCSTR key, LPCSTR fallback)
{
    CWinApp* app = AfxGetApp();
    CString text = app ? app->GetProfileString(kRadioOnlineDbSection, key, fallback) : CString(fallback);
    text.Trim();
    // A value of blanks only is trimmed to nothing and replaced by the fallback, just like a
    // missing one.
    return text.IsEmpty() ? CString(fallback) : text;
}

}  // namespace

const char g_szDefaultDatabaseUrl[] = "http://radio.pellworth-media.com/";
const char g_szDefaultCheckoutUrl[] = "http://radio.pellworth-media.com/php/checkout.php";

CString GetOnlineDatabaseUrl()
{
    CString url = ProfileText(kRadioDatabaseUrlKey, g_szDefaultDatabaseUrl);
    if (url.Right(1) != "/")
        url += '/';
    return url;
}

CString GetOnlineCheckoutUrl()
{
    return ProfileText(kRadioCheckoutUrlKey, g_szDefaultCheckoutUrl);
}

CString OnlineStationPlaylistUrl(const CString& database, const CString& id)
{
    return database + kPlaylistPath + id;
}

bool IsOnlineStationPlaylistUrl(const CString& url, const CString& database)
{
    const CString prefix = database + kPlaylistPath;
    // An empty database would reduce the prefix to the bare path, so it is refused.
    if (database.IsEmpty() || url.Left(prefix.GetLength()).CompareNoCase(prefix) != 0)
        return false;
    // The whole rest must be the id: "42" passes, while "42&x=1" and an empty rest fail.
    return IsOnlineStationId(url.Mid(prefix.GetLength()));
}

bool IsOnlineStationId(const CString& text)
{
    if (text.IsEmpty() || text.GetLength() > 9)
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}
