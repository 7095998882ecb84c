/*
 * Intercepts clicks on station playlist links in the embedded browser and opens them in the radio
 * view instead. HandleOnlineLink sorts the address and does the download, and the control turns
 * its result into a cancelled or continued navigation.
 */
#include "OpenLinkHtmlCtrl.h"

#include "RadioPageHost.h"

#include <KORFileTool.h>
#include <KorTrace.h>

IMPLEMENT_DYNAMIC(COpenLinkHtmlCtrl, CKORHtmlCtrl)

OnlineLinkAction HandleOnlineLink(const CString& url, const CString& database,
                                  const std::function<void(LPCSTR path)>& open)
{
    if (!IsOnlineStationPlaylistUrl(url, database)) {
        CString lower = url;
        lower.MakeLower();
        // Find is case-sensitive, hence the lower-case copy. An address that names playlist.php
        // but fails the strict test is refused; other links are passed on.
        return lower.Find("playlist.php") >= 0 ? OnlineLinkAction::refuse : OnlineLinkAction::passOn;
    }
    const CString path = CKORFileTool::GetTempFileName("pls");
    if (path.IsEmpty())
        return OnlineLinkAction::navigate;
    const bool downloaded = CKORFileTool::DownloadUrlToFile(url, path) != FALSE;
    if (downloaded)
        open(path);
    // open has returned by now, so the callback must finish with the file before it returns and
    // must not keep the path.
    DeleteFileA(path);
    return downloaded ? OnlineLinkAction::imported : OnlineLinkAction::navigate;
}

void COpenLinkHtmlCtrl::OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName,
                                          CByteArray& baPostedData, LPCSTR lpszHeaders, BOOL* pbCancel)
{
    const OnlineLinkAction action = HandleOnlineLink(lpszURL, m_strDatabase, [](LPCSTR path) {
        if (IRadioPageHost* host = RadioGetPageHost())
            host->OpenFileInRadioView(path);
    });
    switch (action) {
    case OnlineLinkAction::imported:
        *pbCancel = TRUE;
        CKORHtmlCtrl::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
        break;
    case OnlineLinkAction::refuse:
        *pbCancel = TRUE;
        KorTrace(KORTRACE_ALL, "COpenLinkHtmlCtrl: '%s' is no playlist of the station database\n", lpszURL);
        break;
    // Leaves pbCancel as it was, so the browser may follow the link itself after a failed
    // download.
    case OnlineLinkAction::navigate:
        break;
    case OnlineLinkAction::passOn:
        CKORHtmlCtrl::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
        break;
    }
}
