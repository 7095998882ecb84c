// Names of the radio source's recording files: cleaning, building from a
// pattern, cutting long titles, and the check that keeps them in the folder.
#include "RecordingNames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Longer than any name the tests using it expect, so that only the limit of 120 for a component
// can cut.
const size_t kRoomy = 1000;

TEST(RecordingNames, CleansAComponentOfAnyText)
{
    // Each forbidden or control character becomes one underscore, and blanks, dots and dashes go
    // from both ends. Device names get an underscore in front, in any case and also before an
    // extension, but COM without a digit and CONSOLE are ordinary names. Trimming comes before
    // that check: "NUL " ends as "_NUL".
    const std::pair<std::string, std::string> cases[] = {
        {"Artist", "Artist"},
        {"AC/DC", "AC_DC"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"Tab\there\x7F\x01", "Tab_here__"},
        {"  ..-Name-.. ", "Name"},
        {"Mr. Big", "Mr. Big"},
        {"..", ""},
        {".", ""},
        {" - ", ""},
        {"", ""},
        {"CON", "_CON"},
        {"con.txt", "_con.txt"},
        {"NUL ", "_NUL"},
        {"Com1", "_Com1"},
        {"LPT9 .mp3", "_LPT9 .mp3"},
        {"CONOUT$", "_CONOUT$"},
        {"COM", "COM"},
        {"CONSOLE", "CONSOLE"},
        {std::string(200, 'x'), std::string(120, 'x')},
        // A cut that ends in a dot loses it.
        {std::string(119, 'x') + ".yyy", std::string(119, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(c.second, CleanNameComponent(c.first));
    }
}

TEST(RecordingNames, BuildsTheNameFromThePattern)
{
    struct Case
    {
        const char* pattern;
        TitleFields fields;
        // Used when the last component comes out empty; if this too cleans to nothing, the name is
        // "Recording".
        const char* defaultName;
        const char* name;
    };
    // Slashes of either kind in the pattern make folders, while those inside a title become
    // underscores. An empty folder part is dropped, and an unknown %4 or a lone % stays as it is.
    // Device names are judged by whole component: "CON - NUL" passes, "CON\NUL" does not.
    const Case cases[] = {
        {"%1 - %2", {"Artist", "Song", ""}, "Station", "Artist - Song"},
        {"%1\\%2", {"Artist", "Song", ""}, "Station", "Artist\\Song"},
        {"%1/%2/%3", {"A", "B", "C"}, "Station", "A\\B\\C"},
        {"%2 (%1) %4 %", {"A", "B", ""}, "Station", "B (A) %4 %"},
        {"%1 - %2", {"", "", ""}, "Station", "Station"},
        {"%1 - %2", {"", "", ""}, " .. ", "Recording"},
        {"%1\\%2", {"Artist", "", ""}, "Sta/tion", "Artist\\Sta_tion"},
        {"%1\\%2", {"..", "Song", ""}, "Station", "Song"},
        {"..\\..\\%2", {"", "x", ""}, "Station", "x"},
        {"C:\\%2", {"", "x", ""}, "Station", "C_\\x"},
        {"%1 - %2", {"CON", "NUL", ""}, "Station", "CON - NUL"},
        {"%1\\%2", {"CON", "NUL", ""}, "Station", "_CON\\_NUL"},
        {"%1\\%2", {"a/b", "c\\d", ""}, "Station", "a_b\\c_d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern + std::string(" ") + c.fields[0] + "|" + c.fields[1]);
        EXPECT_EQ(c.name, BuildRecordingName(c.pattern, c.fields, c.defaultName, kRoomy));
    }
}

// Fixed text of the pattern is kept and the long fields share what is left. For "%1 - %2", 120 - 3
// = 117 leaves 58 for each; with the short "Abba" the other field gets 120 - 7 = 113. With 101 for
// the whole name, the backslash takes one and each side gets 50.
TEST(RecordingNames, CutsEveryLongPartSoThatAllRemain)
{
    const std::string c1900(1900, 'C');
    const std::string d1900(1900, 'D');
    struct Case
    {
        const char* pattern;
        TitleFields fields;
        size_t maxLength;
        std::string name;
    };
    const Case cases[] = {
        // A component keeps to 120 characters.
        {"%1 - %2", {c1900, d1900, ""}, kRoomy, std::string(58, 'C') + " - " + std::string(58, 'D')},
        {"%1 - %2", {"Abba", d1900, ""}, kRoomy, "Abba - " + std::string(113, 'D')},
        {"%1\\%2", {c1900, d1900, ""}, kRoomy, std::string(120, 'C') + "\\" + std::string(120, 'D')},
        // The whole name keeps to the room left in the path.
        {"%1\\%2", {c1900, d1900, ""}, 101, std::string(50, 'C') + "\\" + std::string(50, 'D')},
        {"%1\\%2", {"Ab", d1900, ""}, 50, "Ab\\" + std::string(47, 'D')},
        {"%1 - %2 - %3", {"Abba", "Song", "Live"}, 20, "Abba - Song - Live"},
        // A cut part loses blanks and dots at its end.
        {"%1 - %2",
         {std::string(57, 'C') + " .x", d1900, ""},
         kRoomy,
         std::string(57, 'C') + " - " + std::string(59, 'D')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern + std::string(" ") + std::to_string(c.maxLength));
        const std::string name = BuildRecordingName(c.pattern, c.fields, "Station", c.maxLength);
        EXPECT_EQ(c.name, name);
        EXPECT_LE(name.size(), c.maxLength);
    }
}

TEST(RecordingNames, TellsWhetherAPathLiesInsideTheFolder)
{
    struct Case
    {
        const char* path;
        const char* folder;
        bool inside;
    };
    // The comparison ignores case, takes both slashes, resolves ".." and does not mind a backslash
    // after the folder. SaveMore only shares the first letters, and the folder itself does not
    // count as inside.
    const Case cases[] = {
        {"C:\\Save\\a.mp3", "C:\\Save", true},      {"C:\\Save\\Sub\\a.mp3", "C:\\Save\\", true},
        {"c:\\SAVE\\a.mp3", "C:\\Save", true},      {"C:\\Save\\Sub\\..\\a.mp3", "C:\\Save", true},
        {"C:\\Save\\..\\a.mp3", "C:\\Save", false}, {"C:\\Save/../a.mp3", "C:\\Save", false},
        {"C:\\SaveMore\\a.mp3", "C:\\Save", false}, {"C:\\Save", "C:\\Save", false},
        {"C:\\Save\\", "C:\\Save", false},          {"D:\\Save\\a.mp3", "C:\\Save", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.inside, IsPathInsideFolder(c.path, c.folder));
    }
}

TEST(RecordingNames, KeepsNamesFromHostileTitlesInsideTheFolder)
{
    // Parent steps, share, drive and device paths, a control character, and a title with
    // placeholders of its own, which would add folders if inserted text were read as a pattern
    // again.
    const char* const titles[] = {
        "..",    "..\\..", "../..",   "\\\\server\\share", "C:\\Windows", "C:",           "\\",
        ". . .", "CON",    "a\x01:b", "..\\x\\..\\..",     "%1\\..\\%2",  "\\\\?\\C:\\x", ""};
    const char* const patterns[] = {"%1 - %2", "%1\\%2", "%1\\..\\%2", "%1/%2/%3", "..\\%2"};
    const std::string folder = "C:\\Save";
    for (const char* pattern : patterns) {
        for (const char* a : titles) {
            for (const char* b : titles) {
                // The first title also fills %3, so the pattern with three parts needs no third
                // loop.
                const std::string name = BuildRecordingName(pattern, {a, b, a}, "Station", kRoomy);
                SCOPED_TRACE(std::string(pattern) + " [" + a + "] [" + b + "] -> " + name);
                // Fatal, because an empty name would leave just ".mp3" in the folder.
                ASSERT_FALSE(name.empty());
                EXPECT_TRUE(IsPathInsideFolder(folder + "\\" + name + ".mp3", folder));
                // Every component is a clean one ("." and ".." are not).
                for (size_t pos = 0; pos <= name.size();) {
                    // Without a further backslash, find gives npos and min turns it into the end
                    // of the name. For "a\b" the ends are 1 and 3, and pos 4 then stops the loop.
                    const size_t end = std::min(name.find('\\', pos), name.size());
                    const std::string component = name.substr(pos, end - pos);
                    EXPECT_FALSE(component.empty());
                    // Cleaning a clean component again must change nothing.
                    EXPECT_EQ(CleanNameComponent(component), component);
                    // The loop runs while pos equals the size too, so a backslash at the end would
                    // show as an empty component.
                    pos = end + 1;
                }
            }
        }
    }
}

}  // namespace
