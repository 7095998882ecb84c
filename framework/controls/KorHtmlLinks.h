// What a link of the web browser control does: "app:" links are commands for
// the program, obeyed only on the program's own pages.
#pragma once

#include <afx.h>

enum class KorHtmlLinkAction {
    navigate,    // an ordinary link
    runCommand,  // an "app:" link on one of the program's own pages
    refuse,      // an "app:" link anywhere else: neither navigated nor obeyed
};

// The action for a link to url while the page at currentLocation is shown;
// ownFile is a file that the program wrote itself (or empty). command
// receives the text after "app:".
KorHtmlLinkAction KorHtmlClassifyLink(LPCSTR url, LPCSTR currentLocation, LPCSTR ownFile, CString& command);

// The program's own pages: its generated "about:" documents and the file it wrote itself.
bool KorHtmlIsOwnPage(LPCSTR location, LPCSTR ownFile);
