// What links do in the web browser control: "app:" commands only on the program's own pages.
#include "KorHtmlLinks.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

namespace {

// Classifies links by their own address and by the page they stand on: run a command, navigate or
// refuse. The table covers generated "about:" pages and foreign locations, with no file named as
// the program's own. The second test adds real files, for which this helper makes the "file:"
// address in the form Windows gives it.
CString FileUrl(LPCSTR path)
{
    char url[2048];
    // Goes in as the room in the buffer and comes back as the length of the address.
    DWORD length = sizeof(url);
    EXPECT_EQ(S_OK, UrlCreateFromPathA(path, url, &length, 0)) << path;
    return url;
}

struct LinkCase
{
    const char* url;
    const char* location;
    KorHtmlLinkAction action;
    // Empty unless the action is runCommand; "app:" alone is a command with an empty text.
    const char* command;
};

const char OWN_PAGE[] = "about:<html><body><a href=\"app:refresh\">Refresh</a></body></html>";

// The scheme is matched without regard to case and must be complete, so "application:" merely
// navigates. What follows it is passed on unchanged: "Jazz%20FM" stays encoded. The location
// decides only for "app:" links; an empty one is refused.
const LinkCase LINK_CASES[] = {
    {"app:refresh", OWN_PAGE, KorHtmlLinkAction::runCommand, "refresh"},
    {"APP:refresh", OWN_PAGE, KorHtmlLinkAction::runCommand, "refresh"},
    {"App:search?name=Jazz%20FM", "about:blank", KorHtmlLinkAction::runCommand, "search?name=Jazz%20FM"},
    {"app:", OWN_PAGE, KorHtmlLinkAction::runCommand, ""},
    {"http://127.0.0.1/stations.html", OWN_PAGE, KorHtmlLinkAction::navigate, ""},
    {"application:refresh", OWN_PAGE, KorHtmlLinkAction::navigate, ""},
    {"about:blank", "http://127.0.0.1/", KorHtmlLinkAction::navigate, ""},
    {"app:refresh", "http://127.0.0.1/stations.html", KorHtmlLinkAction::refuse, ""},
    {"APP:delete", "https://127.0.0.1/", KorHtmlLinkAction::refuse, ""},
    {"app:refresh", "ftp://127.0.0.1/list.html", KorHtmlLinkAction::refuse, ""},
    {"app:refresh", "res://ieframe.dll/navcancl.htm", KorHtmlLinkAction::refuse, ""},
    {"app:refresh", "", KorHtmlLinkAction::refuse, ""},
    {"app:refresh", "file:///C:/windows/win.ini", KorHtmlLinkAction::refuse, ""},
};

TEST(KorHtmlClassifyLink, AppLinksAreCommandsOnTheProgramsPagesAndRefusedElsewhere)
{
    for (const LinkCase& c : LINK_CASES) {
        // Filled beforehand to show that a link which is no command clears it.
        CString command = "left over";
        EXPECT_EQ(c.action, KorHtmlClassifyLink(c.url, c.location, "", command)) << c.url << " on " << c.location;
        EXPECT_EQ(CString(c.command), command) << c.url << " on " << c.location;
    }
}

TEST(KorHtmlClassifyLink, AFileThatTheProgramWroteIsItsOwnPageAndAnyOtherFileIsNot)
{
    testsupport::TempFolder folder;
    CString own = folder / "CTT1.htm";
    CString other = folder / "page.htm";
    ASSERT_TRUE(testsupport::WriteFileBytes(own, "<html></html>"));
    ASSERT_TRUE(testsupport::WriteFileBytes(other, "<html></html>"));

    CString command;
    EXPECT_EQ(KorHtmlLinkAction::runCommand, KorHtmlClassifyLink("app:refresh", FileUrl(own), own, command));
    EXPECT_EQ(CString("refresh"), command);
    EXPECT_EQ(KorHtmlLinkAction::refuse, KorHtmlClassifyLink("app:refresh", FileUrl(other), own, command));
    // With no file of its own named, even the page accepted above is refused.
    EXPECT_EQ(KorHtmlLinkAction::refuse, KorHtmlClassifyLink("app:refresh", FileUrl(own), "", command));

    // Once the program's file is gone a page of that name is not the program's.
    ASSERT_TRUE(DeleteFileA(own));
    // Address and path are the same as in the accepted call, so only the file's existence makes
    // the difference.
    EXPECT_EQ(KorHtmlLinkAction::refuse, KorHtmlClassifyLink("app:refresh", FileUrl(own), own, command));
    EXPECT_EQ(CString(), command);
}

}  // namespace
