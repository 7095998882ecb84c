// The browser of the online search: a link to a station's playlist in the
// online database is downloaded and its stations imported instead of shown.
#pragma once

#include "OnlineDatabase.h"

#include <KORHtmlCtrl.h>

#include <functional>

enum class OnlineLinkAction {
    passOn,    // not a playlist link: the browser's own rules
    imported,  // downloaded and handed to the open route; not navigated
    navigate,  // a playlist link whose download failed: the browser shows it
    refuse,    // looks like a playlist link but is none of the database's
};

// What a navigation to url does. A playlist of the database is downloaded
// into a temporary file, which open receives and which is removed afterwards.
OnlineLinkAction HandleOnlineLink(const CString& url, const CString& database,
                                  const std::function<void(LPCSTR path)>& open);

class COpenLinkHtmlCtrl : public CKORHtmlCtrl
{
    DECLARE_DYNAMIC(COpenLinkHtmlCtrl)
public:
    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
                           LPCSTR lpszHeaders, BOOL* pbCancel) override;

    // The database whose playlists are imported.
    CString m_strDatabase;
};
