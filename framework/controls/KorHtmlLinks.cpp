/*
 * Sorts a link by its prefix into navigation, command or refusal, where a command also depends on
 * the page that is being shown.
 */
#include "KorHtmlLinks.h"

#include "KORFileTool.h"

#include <shlwapi.h>

namespace {

const char APP_PREFIX[] = "app:";
const char ABOUT_PREFIX[] = "about:";

bool HasPrefix(LPCSTR text, LPCSTR prefix)
{
    // The comparison ignores case, so "APP:" counts as "app:" as well.
    return ::StrCmpNIA(text, prefix, lstrlenA(prefix)) == 0;
}

}  // namespace

KorHtmlLinkAction KorHtmlClassifyLink(LPCSTR url, LPCSTR currentLocation, LPCSTR ownFile, CString& command)
{
    // Cleared first, so a link that is navigated or refused leaves no earlier command behind.
    command.Empty();
    if (!HasPrefix(url, APP_PREFIX))
        return KorHtmlLinkAction::navigate;
    if (!KorHtmlIsOwnPage(currentLocation, ownFile))
        return KorHtmlLinkAction::refuse;
    command = url + lstrlenA(APP_PREFIX);
    return KorHtmlLinkAction::runCommand;
}

bool KorHtmlIsOwnPage(LPCSTR location, LPCSTR ownFile)
{
    if (HasPrefix(location, ABOUT_PREFIX))
        return true;
    if (*ownFile == '\0' || !HasPrefix(location, "file:"))
        return false;
    char path[MAX_PATH];
    DWORD length = MAX_PATH;
    if (FAILED(::PathCreateFromUrlA(location, path, &length, 0)))
        return false;
    // Both files exist when they have long paths.
    CString own = CKORFileTool::GetLongPath(ownFile);
    // Long paths on both sides let the short and long forms of one file match; the emptiness test
    // keeps two failed lookups from counting as equal.
    return !own.IsEmpty() && own.CompareNoCase(CKORFileTool::GetLongPath(path)) == 0;
}
