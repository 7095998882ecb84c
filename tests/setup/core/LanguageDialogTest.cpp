/*
 * Checks which languages setup offers for a text, how its dialog lists them and returns the
 * choice, and how a window is centred. ShowLanguageDialog blocks its caller, so RunDialog calls it
 * on the test's thread while a second thread waits for the dialog, reads its controls, picks an
 * item and presses a button. The two meet at the join, and only after it do the tests look at what
 * was seen.
 */
#include "LanguageDialog.h"
#include "MessageBoxWatch.h"
#include "SetupIds.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The dialog is found by its whole caption, so this must equal the title it shows.
const char kCaption[] = "Windows Installer Installation Wrapper";

std::vector<std::string> Names(const std::vector<OfferedLanguage>& languages)
{
    std::vector<std::string> names;
    for (const OfferedLanguage& language : languages)
        names.push_back(language.name);
    return names;
}

// Ids need no separator: "10331036" gives two languages. The result does not follow the order of
// the text, since "1036,1031;1033" starts with Deutsch. Two ids may share a name, as both Chinese
// ones do, and an id that is not offered, 1044, is skipped without an error.
TEST(SetupLanguages, IdsFoundAnywhereInTheText)
{
    struct Case
    {
        const char* text;
        // The French name is split into two literals because a hex escape takes every hex digit
        // that follows, and the "a" after \xE7 is one.
        std::vector<std::string> names;
    } cases[] = {
        {"1036,1031;1033",
         {"Deutsch", "English",
          "Fran\xE7"
          "ais"}},
        {"10331036",
         {"English", "Fran\xE7"
                     "ais"}},
        {"2052 1028", {"Chinese", "Chinese"}},
        {"3082", {"Espa\xF1ol"}},
        {"1044", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.names, Names(OfferedLanguages(c.text))) << c.text;
}

// Filled by the second thread of RunDialog. When found stays false, the other members stay empty.
struct DialogSeen
{
    bool found = false;
    std::vector<std::string> items;
    std::string selected;
    std::string prompt;
};

// Shows the language dialog; a second thread reads it, picks item pick (or
// keeps the selection when -1) and presses button.
bool RunDialog(LanguageChoice& choice, int pick, int button, DialogSeen& seen)
{
    // Has to run before ShowLanguageDialog is called, because that call returns only when the
    // dialog is closed.
    std::thread user([&] {
        setuptest::SeenBox box = setuptest::WaitForDialog(kCaption, 10000, GetCurrentProcessId());
        seen.found = box.found;
        if (!box.found)
            return;
        HWND list = GetDlgItem(box.window, IDC_LANGUAGE_LIST);
        LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
        // CB_GETLBTEXT is given no buffer size, so this must be longer than every name in the
        // list.
        char text[64];
        for (LRESULT item = 0; item < count; ++item) {
            SendMessageA(list, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
            seen.items.push_back(text);
        }
        // CB_GETCURSEL gives a negative value when nothing is selected; selected then stays empty.
        LRESULT selected = SendMessageA(list, CB_GETCURSEL, 0, 0);
        if (selected >= 0)
            seen.selected = seen.items[static_cast<size_t>(selected)];
        GetDlgItemTextA(box.window, IDC_LANGUAGE_PROMPT, text, sizeof text);
        seen.prompt = text;
        // CB_SETCURSEL sends the dialog no notification, so the pick counts only if the dialog
        // reads the list when the button arrives.
        if (pick >= 0)
            SendMessageA(list, CB_SETCURSEL, pick, 0);
        PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    });
    bool ok = ShowLanguageDialog(GetModuleHandleA(nullptr), choice);
    // The thread writes to seen and uses the parameters by reference, so it must have ended before
    // they are used again or go away.
    user.join();
    return ok;
}

// The ids are given in another order than the names are listed. Pick -1 leaves the preselection
// alone, so OK has to return the user's own language.
TEST(SetupLanguageDialog, ListsSortedNamesAndPreselectsTheUserLanguage)
{
    LanguageChoice choice{"1036 1033 1031", 1031};
    DialogSeen seen;
    EXPECT_TRUE(RunDialog(choice, -1, IDOK, seen));
    ASSERT_TRUE(seen.found);
    std::vector<std::string> sorted = {"Deutsch", "English",
                                       "Fran\xE7"
                                       "ais"};
    EXPECT_EQ(sorted, seen.items);
    EXPECT_EQ("Deutsch", seen.selected);
    EXPECT_EQ("Please select your preferred language", seen.prompt);
    EXPECT_EQ(1031, choice.languageId);
}

// A pick is an index into the sorted names Deutsch, English, French, so pick 2 gives 1036. The
// cancelled row moves the selection to item 0 first, to show that Cancel ignores it.
TEST(SetupLanguageDialog, ChoiceAndCancel)
{
    struct Case
    {
        int userLanguage;
        int pick;
        int button;
        bool ok;
        const char* preselected;
        int chosen;
    } cases[] = {
        {3082, -1, IDOK, true, "Deutsch", 1031},      // Spanish is not offered: the first item
        {1033, 2, IDOK, true, "English", 1036},       // the user picks French
        {1033, 0, IDCANCEL, false, "English", 1033},  // cancelled: the language stays
    };
    for (const Case& c : cases) {
        LanguageChoice choice{"1031 1033 1036", c.userLanguage};
        DialogSeen seen;
        EXPECT_EQ(c.ok, RunDialog(choice, c.pick, c.button, seen)) << c.userLanguage;
        EXPECT_EQ(c.preselected, seen.selected);
        EXPECT_EQ(c.chosen, choice.languageId);
    }
}

TEST(SetupLanguageDialog, CentredOnTheWorkArea)
{
    HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 300, 120, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    RECT work;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    int x, y, width, height;
    ASSERT_TRUE(CenterOnWorkArea(window, x, y, width, height));
    EXPECT_EQ(300, width);
    EXPECT_EQ(120, height);
    // The two margins may differ by one pixel when the free space is odd: 725 pixels split into
    // 362 and 363.
    EXPECT_LE(std::abs((x - work.left) - (work.right - (x + width))), 1);
    EXPECT_LE(std::abs((y - work.top) - (work.bottom - (y + height))), 1);
    DestroyWindow(window);
    // The handle is no longer a window, so its size cannot be read and the function has to report
    // failure.
    EXPECT_FALSE(CenterOnWorkArea(window, x, y, width, height));
}

}  // namespace
