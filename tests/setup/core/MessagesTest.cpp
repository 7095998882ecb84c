/*
 * Checks the message boxes setup shows, the string tables behind them and the choice of message
 * for an install result. ShownText calls a show function on the test's thread while a second
 * thread presses OK and keeps the text, so the tests compare what really stood in the box. The
 * string table tests read the resources of the test program itself, one language at a time, and
 * hold German and French against English.
 */
#include "MessageBoxWatch.h"
#include "Messages.h"
#include "SetupIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

namespace {

const char kCaption[] = "Windows Installer Installation Wrapper";

// What a message box showed while show ran on this thread.
std::string ShownText(const std::function<void()>& show)
{
    setuptest::SeenBox seen;
    // Started first because show blocks until somebody closes its box.
    std::thread answer([&] { seen = setuptest::AnswerMessageBox(kCaption, IDOK, 10000); });
    show();
    // seen belongs to the other thread until this join; reading it earlier would be a race.
    answer.join();
    EXPECT_TRUE(seen.found);
    return seen.text;
}

TEST(SetupMessages, TextsWithTheirValues)
{
    struct Case
    {
        // A function instead of a text, because the calls take different values and must not run
        // before the answering thread has started.
        std::function<void()> show;
        const char* text;
    } cases[] = {
        {[] { ShowErrorWithInsert(nullptr, IDS_INVALID_PATH, "C:\\a b\\c.msi"); },
         "The path 'C:\\a b\\c.msi' is invalid."},
        {[] { ShowErrorWithInsert(nullptr, IDS_NOT_TRUSTED, "http://127.0.0.1/x.msi"); },
         "Installation failed.  'http://127.0.0.1/x.msi' is not trusted."},
        {[] { ShowErrorWithText(nullptr, IDS_INVALID_OPERATION, "UPGRADE"); },
         "The setup was authored with an incorrect operation resource 'UPGRADE' and cannot continue."},
        {[] { ShowErrorWithValue(nullptr, IDS_INVALID_MSI_VERSION, "3x", 150); },
         "'3x' is an invalid Msi version. Be sure that it is numeric and is at least '150'."},
        {[] { ShowErrorWithNumber(nullptr, IDS_ENGINE_ERROR, 1620); },
         "An error occured installing the package.  Windows Installer returned '1620'."},
        {[] { ShowMissingResource(nullptr, "ProductVersion"); }, "The required resource 'ProductVersion' is missing."},
        {[] { ShowCancelled(nullptr); }, "Setup was cancelled"},
        {[] { ShowOutOfMemory(nullptr); }, "Out of Memory"},
        {[] { ShowUsage(nullptr); },
         "Usage:\n   /? :  Show this dialog.\n   /a :  Perform an administrative install.\n   /a <full path to "
         "existing "
         "administrative install> :  Patch an existing administrative install.\n   /v <full path to file> :  Verify "
         "signature on file.\n/qn : Quiet Mode"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, ShownText(c.show));
}

// The path contains "%s" and "%1" itself. Formatting the finished text a second time would replace
// them or read arguments that were never passed.
TEST(SetupMessages, InsertWithPercentSignsIsNotReinterpreted)
{
    EXPECT_EQ("The path 'C:\\100%s\\%1' is invalid.",
              ShownText([] { ShowErrorWithInsert(nullptr, IDS_INVALID_PATH, "C:\\100%s\\%1"); }));
}

// One language's string table: the texts by id.
std::map<UINT, std::wstring> StringTable(LANGID language)
{
    std::map<UINT, std::wstring> table;
    // String resources are stored in blocks of 16 ids. Blocks 1 to 3 cover the ids 0 to 47, so a
    // string with a higher id would not be seen here until this limit is raised.
    for (UINT block = 1; block <= 3; ++block) {
        HRSRC found = FindResourceExA(nullptr, RT_STRING, MAKEINTRESOURCEA(block), language);
        // A missing block adds nothing; its ids are then absent when the tables are compared.
        if (!found)
            continue;
        auto* text = static_cast<const WCHAR*>(LockResource(LoadResource(nullptr, found)));
        for (UINT index = 0; index < 16; ++index) {
            // An entry is a length followed by that many characters, with no terminating zero.
            // Length 0 means that the id is unused. Index 13 of block 3 is id 2 * 16 + 13 = 45.
            if (*text)
                table[(block - 1) * 16 + index] = std::wstring(text + 1, *text);
            // Runs for unused ids too: they still take up their length word, and skipping it would
            // shift every later id.
            text += 1 + *text;
        }
    }
    return table;
}

// The string ids of one language's table that exist.
std::vector<UINT> StringIds(LANGID language)
{
    // The map is ordered by id, so the list is ascending and can be compared directly.
    std::vector<UINT> ids;
    for (const auto& entry : StringTable(language))
        ids.push_back(entry.first);
    return ids;
}

// The placeholders of a text in their order ("%s", "%d", "%1").
std::wstring Placeholders(const std::wstring& text)
{
    std::wstring found;
    // Goes on two characters after each '%', so the second sign of "%%" does not start a
    // placeholder of its own. A '%' at the very end is left out. "'%s' ... '%d'" gives "%s%d".
    for (size_t at = text.find(L'%'); at != std::wstring::npos && at + 1 < text.size(); at = text.find(L'%', at + 2))
        found += text.substr(at, 2);
    return found;
}

TEST(SetupMessages, EveryTextInEnglishGermanAndFrench)
{
    std::vector<UINT> english = StringIds(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    // The gaps 16, 20 and 39 are ids without a text. A new string has to be added to this list and
    // to all three languages.
    std::vector<UINT> expected = {9,  10, 11, 12, 13, 14, 15, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27,
                                  28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 43, 44, 45};
    EXPECT_EQ(expected, english);
    EXPECT_EQ(expected, StringIds(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)));
    EXPECT_EQ(expected, StringIds(MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)));
}

// setup formats its texts with the values the English ones take: a German or
// French text with other placeholders would show garbage or read past them.
TEST(SetupMessages, GermanAndFrenchTextsTakeTheEnglishValues)
{
    std::map<UINT, std::wstring> english = StringTable(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    // Fixes two texts by hand first: if Placeholders found nothing at all, every comparison in the
    // loop below would pass.
    EXPECT_EQ(L"%s%d", Placeholders(english[IDS_INVALID_MSI_VERSION]));
    EXPECT_EQ(L"%s%s", Placeholders(english[IDS_REINSTALL_QUESTION]));
    for (LANGID language : {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH)}) {
        std::map<UINT, std::wstring> translated = StringTable(language);
        // Looking up an id that the translation lacks gives an empty text, so a missing
        // translation fails here whenever the English text has placeholders.
        for (const auto& entry : english)
            EXPECT_EQ(Placeholders(entry.second), Placeholders(translated[entry.first]))
                << language << ' ' << entry.first;
    }
}

TEST(SetupInstallResult, WhatIsShownForEachResult)
{
    HMODULE msi = LoadLibraryA("msi.dll");
    ASSERT_NE(nullptr, msi);
    // For these results InstallResultText asks for no message at all, 0 included.
    for (UINT quiet : {0u, 1602u, 1603u, 1604u, 1641u, 3010u, 1259u})
        EXPECT_FALSE(InstallResultText(msi, quiet).shown) << quiet;

    // Results 2, 3 and 123 are told as 1619, in the engine's words when it
    // has them.
    InstallResultMessage packageOpen = InstallResultText(msi, 1619);
    // The text for 1619 serves as the yardstick because its words may come from the engine and
    // then differ between systems.
    ASSERT_TRUE(packageOpen.shown);
    for (UINT asOpenFailure : {2u, 3u, 123u}) {
        InstallResultMessage message = InstallResultText(msi, asOpenFailure);
        EXPECT_TRUE(message.shown);
        EXPECT_EQ(packageOpen.text, message.text) << asOpenFailure;
        EXPECT_EQ(packageOpen.fromEngine, message.fromEngine);
    }
    // Only setup's own wording can be compared literally. It names 1619, and so do the messages
    // for 2, 3 and 123, not the number that came in.
    if (!packageOpen.fromEngine) {
        EXPECT_EQ("An error occured installing the package.  Windows Installer returned '1619'.", packageOpen.text);
    }

    // With no engine module to ask, setup's own sentence with the number has to serve.
    InstallResultMessage unknown = InstallResultText(nullptr, 1620);
    EXPECT_TRUE(unknown.shown);
    EXPECT_FALSE(unknown.fromEngine);
    EXPECT_EQ("An error occured installing the package.  Windows Installer returned '1620'.", unknown.text);
    FreeLibrary(msi);
}

}  // namespace
