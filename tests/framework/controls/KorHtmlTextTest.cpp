// The texts of the web browser view: the generated first document and the page written to a file.
#include "KorHtmlText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the texts in the two forms in which they reach the browser: an "about:" address built
// from HTML, and a file written from a BSTR. This small owner frees the BSTR when it goes out of
// scope, even if an assertion ends the test early. It cannot be copied, since two owners would
// free the same string twice.
class Bstr
{
public:
    explicit Bstr(const wchar_t* text) : m_bstr(SysAllocString(text)) {}
    ~Bstr() { SysFreeString(m_bstr); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR Get() const { return m_bstr; }

private:
    BSTR m_bstr;
};

TEST(KorHtmlFirstDocument, IsTheHtmlAsAnAboutAddressThatStatesUtf8First)
{
    const std::string html = "<html><body><a href=\"app:refresh\">Refresh</a></body></html>";
    const std::string address = static_cast<LPCSTR>(KorHtmlFirstDocument(html.c_str()));
    // Guards the subtractions below: the sizes are unsigned and would wrap round if the address
    // were shorter.
    ASSERT_GE(address.size(), html.size());
    EXPECT_EQ(0u, address.find("about:"));
    EXPECT_EQ(html, address.substr(address.size() - html.size()));
    // Whatever stands before the HTML; the character set must be stated there, ahead of the text
    // it applies to.
    const std::string statement = address.substr(0, address.size() - html.size());
    EXPECT_NE(std::string::npos, statement.find("charset=utf-8")) << statement;
}

struct TextCase
{
    const wchar_t* text;
    const char* bytes;
};

// The literal is split after \x9F because a hex escape takes in every hex digit that follows, and
// "e" is one. The note sign outside the 16-bit range is a surrogate pair in the wide text and must
// become one four-byte sequence.
const TextCase TEXT_CASES[] = {
    {L"<html><body>Plain</body></html>", "<html><body>Plain</body></html>"},
    {L"<p>Gr\u00FC\u00DFe \u2013 \u6771\u4EAC \u266A \u20AC</p>",
     "<p>Gr\xC3\xBC\xC3\x9F"
     "e \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC \xE2\x99\xAA \xE2\x82\xAC</p>"},
    {L"\U0001F3B5 Radio", "\xF0\x9F\x8E\xB5 Radio"},
    {L"", ""},
};

TEST(KorSaveBstrToFile, WritesTheWholeTextAsUtf8WithoutATerminatingZero)
{
    testsupport::TempFolder folder;
    for (const TextCase& c : TEXT_CASES) {
        // The same name in each round, so the 400 old bytes would show behind any shorter text,
        // above all the empty one.
        CString path = folder / "page.htm";
        // A longer file of the same name is replaced.
        ASSERT_TRUE(testsupport::WriteFileBytes(path, std::string(400, 'x')));
        Bstr text(c.text);
        EXPECT_EQ(S_OK, KorSaveBstrToFile(path, text.Get())) << c.bytes;
        EXPECT_EQ(std::string(c.bytes), testsupport::ReadFileBytes(path));
    }
}

TEST(KorSaveBstrToFile, AFileThatCannotBeMadeGivesItsError)
{
    testsupport::TempFolder folder;
    Bstr text(L"<p>x</p>");
    // The folder itself does not exist, which Windows reports as a path error rather than a file
    // error.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), KorSaveBstrToFile(folder / "missing\\page.htm", text.Get()));
}

}  // namespace
