/*
 * Checks how the interface language is found and named, how texts are measured, and where
 * localized texts come from. KorLoadLanguageLibrary picks a resource library by language number,
 * KorGetLanguageLibrary returns its handle or the program's own as a fallback, and
 * CKorLocalizedString reads a text from it. Destroying such a text releases the library, so the
 * order and scope of these objects matter to the tests that follow.
 */
#include "KORLocaleTool.h"
#include "KorLanguageLibrary.h"
#include "KorAppHelpers.h"
#include "TraceCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

// Wine takes the interface language from LC_ALL: framework_core_tests_german_interface
// runs this with LC_ALL=de_DE.
TEST(KorLocaleTool, AGermanInterfaceGivesGermanAndItsLanguageLibrary)
{
    // Starts empty so that an unset variable, which leaves nothing useful in the buffer, leads to
    // the skip.
    char lcAll[32] = "";
    GetEnvironmentVariableA("LC_ALL", lcAll, sizeof(lcAll));
    if (lstrcmpA(lcAll, "de_DE") != 0)
        GTEST_SKIP() << "needs LC_ALL=de_DE";
    EXPECT_EQ(0x407u, CKORLocaleTool::GetUserUILanguage() & 0xFFFF);
    CString name;
    ASSERT_EQ(S_OK, CKORLocaleTool::GetLanguageName(static_cast<LANGID>(CKORLocaleTool::GetUserUILanguage()), name));
    EXPECT_FALSE(name.IsEmpty());
    CKorLocalizedString text(30308);
    EXPECT_STREQ("Eigene Musik", text);
}

TEST(KorLocaleTool, OlderSystemsRules)
{
    // The locale is a string of hex digits; text that is not a number gives 0.
    EXPECT_EQ(0x407u, KorLocaleRules::FromResourceLocale("00000407"));
    EXPECT_EQ(0u, KorLocaleRules::FromResourceLocale("zz"));

    struct Case
    {
        std::vector<LANGID> languages;
        UINT codePage;
        DWORD want;
    } cases[] = {
        {{0x409, 0x407, 0x809, 0x40C}, 1252, 0x40C},
        {{0x409, 0x809}, 874, 0x41E},
        {{0x409}, 1255, 0x40D},
        {{0x409}, 1256, 0x401},
        {{0x409}, 1252, 0x409},
        {{}, 1252, 0x409},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, KorLocaleRules::FromNtdllLanguages(c.languages, 0x409, c.codePage)) << c.codePage;
}

TEST(KorLocaleTool, LanguageNamesDropTheRegion)
{
    CString name;
    EXPECT_EQ(S_OK, CKORLocaleTool::GetLanguageName(0x409, name));
    EXPECT_STREQ("English", name);
    EXPECT_EQ(S_OK, CKORLocaleTool::GetLanguageName(0x407, name));
    EXPECT_STREQ("German", name);

    struct Case
    {
        const char* name;
        const char* want;
    } cases[] = {{"English (United States)", "English"},
                 {"Deutsch", "Deutsch"},
                 {"(x) name", "(x) name"},
                 {"Norsk bokm\xe5l (Norge)", "Norsk bokm\xe5l"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.want, KorLocaleRules::WithoutRegion(c.name)) << c.name;
}

TEST(KorLocaleTool, UnknownLanguageGivesAnEmptyNameAndATrace)
{
    TraceCapture trace;
    // The old text has to be cleared on failure and not merely left alone.
    CString name = "old";
    EXPECT_TRUE(FAILED(CKORLocaleTool::GetLanguageName(0x3FF, name)));
    EXPECT_STREQ("", name);
    // The number in brackets is part of the expected text, so a change to the trace position
    // breaks this test.
    EXPECT_NE(std::string::npos, trace.Text().find("KORLocaleTool(199) : error 0x")) << trace.Text();
}

TEST(KorLocaleTool, WidestTextWins)
{
    int shortWidth = KorGetMaxTextExtent(nullptr, 1, "ab");
    int longWidth = KorGetMaxTextExtent(nullptr, 1, "abcdefgh");
    EXPECT_GT(longWidth, shortWidth);
    // The first argument after the window is the number of texts that follow. The widest stands in
    // the middle, so taking just the first or the last would fail.
    EXPECT_EQ(longWidth, KorGetMaxTextExtent(nullptr, 3, "ab", "abcdefgh", "abc"));
    CStringArray texts;
    EXPECT_EQ(0, KorGetMaxTextExtentOfArray(nullptr, texts));
    texts.Add("ab");
    texts.Add("abcdefgh");
    EXPECT_EQ(longWidth, KorGetMaxTextExtentOfArray(nullptr, texts));
    EXPECT_EQ(0, KorGetMaxTextExtent(nullptr, 0));
}

TEST(KorLocaleTool, TextsAreMeasuredInTheWindowsFont)
{
    HWND hWnd = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hWnd);
    HFONT hLarge = CreateFontA(60, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    CStringArray texts;
    texts.Add("abcdefgh");
    const int plain = KorGetMaxTextExtentOfArray(hWnd, texts);
    SendMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hLarge), FALSE);
    // A window without a font of its own is measured first; the same text in a font 60 units high
    // must then be more than twice as wide.
    EXPECT_GT(KorGetMaxTextExtentOfArray(hWnd, texts), 2 * plain);
    // The window goes first, because it still refers to the font and does not own it.
    DestroyWindow(hWnd);
    DeleteObject(hLarge);
}

TEST(KorLanguageLibrary, TextsComeFromTheLibraryBesideTheProgram)
{
    // 1031 is 0x407, German. A handle other than the program's own shows that the library was
    // really loaded.
    KorLoadLanguageLibrary(1031);
    HINSTANCE library = KorGetLanguageLibrary();
    ASSERT_NE(AfxGetResourceHandle(), library);
    {
        CKorLocalizedString text(30308);
        EXPECT_STREQ("Eigene Musik", text);
    }
    // Destroying the text released the library.
    EXPECT_EQ(nullptr, KorGetLanguageLibrary());
}

TEST(KorLanguageLibrary, MissingLibraryFallsBackToTheProgramsOwnTexts)
{
    KorLoadLanguageLibrary(1049);
    EXPECT_EQ(AfxGetResourceHandle(), KorGetLanguageLibrary());
    CKorLocalizedString text(30308);
    EXPECT_STREQ("My Music", text);
    CKorLocalizedString missing(12345);
    EXPECT_STREQ("", missing);
}

TEST(KorLanguageLibrary, OnlyTheProgramFolderIsSearched)
{
    // A library in the current folder is not taken.
    testsupport::TempFolder folder;
    // The German library is copied under the name for 1049 into what becomes the current folder,
    // so a search there would find it.
    ASSERT_TRUE(CopyFileA(GetExeFolder() + "PWRes1031.dll", folder / "PWRes1049.dll", FALSE));
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    SetCurrentDirectoryA(folder.Path());
    KorLoadLanguageLibrary(1049);
    // Restored at once, since a folder that is current cannot be removed by TempFolder.
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(AfxGetResourceHandle(), KorGetLanguageLibrary());
    {
        // Created only for its destructor, which releases the handle so that the next test starts
        // with none loaded.
        CKorLocalizedString release(30308);
    }
}

TEST(KorLanguageLibrary, LocalizedTextLoadsTheUiLanguageWhenNoneIsLoaded)
{
    CKorLocalizedString text(30017);
    EXPECT_STREQ("KB", text);
}
