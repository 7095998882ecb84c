/*
 * Checks the decisions setup takes from plain text: the mode of a command line, its split into
 * arguments, the administrative image, the lowest engine version, the operation, the engine's
 * command lines and the reinstall question. Tests with many inputs run a table of rows through one
 * function, and most of the loops print the input so that a failing row can be found. The tests
 * share no state and can run in any order.
 */
#include "CommandLine.h"
#include "InstallPlan.h"

#include <gtest/gtest.h>

namespace {

// Text after the first token does not change the mode, and blank text has a mode of its own
// instead of falling to Usage. "-V" and "-A" count like "/v" and "/a", but the quiet switch must
// be lower case. It needs 'q' second and 'n' last: "/qqn" passes, while "/qb" and "/xqn" are
// Usage.
TEST(SetupCommandLine, ModeOfTheFirstToken)
{
    struct Case
    {
        const char* line;
        SetupMode mode;
    } cases[] = {
        {"", SetupMode::None},
        {"   \t ", SetupMode::None},
        {"/?", SetupMode::Usage},
        {"hello", SetupMode::Usage},
        {"/", SetupMode::Usage},
        {"/v file.msi", SetupMode::Verify},
        {"-V \"C:\\a b\\file.msi\"", SetupMode::Verify},
        {"\"/v\" file.msi", SetupMode::Verify},
        {"/a", SetupMode::Admin},
        {"-A \\\\server\\image", SetupMode::Admin},
        {"/qn", SetupMode::Quiet},
        {"-qn", SetupMode::Quiet},
        {"/qqn", SetupMode::Quiet},
        {"/q", SetupMode::Usage},
        {"/qb", SetupMode::Usage},
        {"/xqn", SetupMode::Usage},  // ends in "n" without "q" second
        {"/Qn", SetupMode::Usage},
        {"qn", SetupMode::Usage},
    };
    // The quotes around the line make the empty row and the blank row visible in a failure
    // message.
    for (const Case& c : cases)
        EXPECT_EQ(c.mode, ClassifyCommandLine(c.line)) << '"' << c.line << '"';
}

// Spaces and tabs both separate tokens, runs of them give no empty token, and the quotes
// themselves are dropped.
TEST(SetupCommandLine, QuotedTokensRunToTheClosingQuote)
{
    std::vector<std::string> expected = {"/v", "C:\\My Files\\a.msi", "x"};
    EXPECT_EQ(expected, SplitArguments("  /v\t\"C:\\My Files\\a.msi\"  x "));
    // A quote that is never closed takes the rest of the line as one token; it is not an error.
    EXPECT_EQ(std::vector<std::string>{"open end"}, SplitArguments("\"open end"));
}

// For a package, /a stands alone and a path after it is an error. For a patch, exactly one path
// must follow, because the patch needs an existing image to work on.
TEST(SetupCommandLine, AdminArguments)
{
    struct Case
    {
        bool patch;
        const char* line;
        DWORD result;
        const char* image;
    } cases[] = {
        {false, "/a", 0, ""},
        {false, "/a \\\\server\\image", ERROR_BAD_ARGUMENTS, ""},
        {true, "/a \"C:\\admin image\"", 0, "C:\\admin image"},
        {true, "/a", ERROR_BAD_ARGUMENTS, ""},
        {true, "/a one two", ERROR_BAD_ARGUMENTS, ""},
    };
    for (const Case& c : cases) {
        // Starts with a value that no row expects, so a parser that leaves image untouched is
        // caught: after "/a one two" it must be empty, not "stale".
        std::string image = "stale";
        EXPECT_EQ(c.result, ParseAdminArguments(c.patch, c.line, image)) << c.line;
        EXPECT_EQ(c.image, image) << c.line;
    }
}

// The whole text must be digits, so a sign, a leading space or a trailing letter refuses it.
// 99999999999 does not fit an int and must be refused as well, not wrapped into a number that
// might pass the lower limit of 150.
TEST(SetupMinimumEngineVersion, DigitsOnlyAndAtLeast150)
{
    struct Case
    {
        const char* text;
        bool valid;
        int version;
    } cases[] = {
        {"301", true, 301}, {"150", true, 150}, {"149", false, 0},  {"3x", false, 0},
        {"", false, 0},     {" 301", false, 0}, {"-301", false, 0}, {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        int version = 0;
        EXPECT_EQ(c.valid, ParseMinimumMsi(c.text, version)) << '"' << c.text << '"';
        // What a refused text leaves in version is not part of the contract tested here.
        if (c.valid) {
            EXPECT_EQ(c.version, version) << c.text;
        }
    }
}

// The same word is judged by the kind of package: MINPATCH is valid for a patch and not for a
// package, INSTALL the other way round. DEFAULT is valid for both but reinstalls only for a patch.
// Case does not matter.
TEST(SetupOperation, ValidityAndReinstallPerKindOfPackage)
{
    struct Case
    {
        const char* operation;
        bool patch;
        bool valid;
        bool reinstall;
    } cases[] = {
        {"INSTALL", false, true, false},  {"install", false, true, false},   {"INSTALLUPD", false, true, true},
        {"DEFAULT", false, true, false},  {"MINPATCH", false, false, false}, {"MINPATCH", true, true, true},
        {"majpatch", true, true, false},  {"Default", true, true, true},     {"INSTALL", true, false, false},
        {"UPGRADE", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.valid, IsValidOperation(c.operation, c.patch)) << c.operation << ' ' << c.patch;
        // The reinstall answer is asked only for valid operations, so callers must check validity
        // first.
        if (c.valid) {
            EXPECT_EQ(c.reinstall, IsReinstallOperation(c.operation, c.patch)) << c.operation << ' ' << c.patch;
        }
    }
}

// The parts come in a fixed order: the given properties or the reinstall pair, then ACTION,
// TRANSFORMS and SSE2OK. Given properties replace the reinstall pair, as the row "A=1 B=2" shows.
// Each later part brings its own leading space, even when nothing stands before it.
TEST(SetupEngineCommandLine, PartsInOrder)
{
    struct Case
    {
        // SSE2OK is the last member masked with 4: 0x7 gives 4, 0x3 gives 0. The language id, such
        // as 1031, shows up only when the transform flag before it is set.
        EngineCommandLine parts;
        const char* expected;
    } cases[] = {
        {{"", false, false, false, 1033, 0x7}, " SSE2OK=4"},
        {{"", false, false, false, 1033, 0x3}, " SSE2OK=0"},
        {{"", true, false, false, 1033, 0xF}, "REINSTALL=ALL REINSTALLMODE=vomus SSE2OK=4"},
        {{"A=1 B=2", true, true, false, 1033, 0}, "A=1 B=2 ACTION=ADMIN SSE2OK=0"},
        {{"", false, false, true, 1031, 4}, " TRANSFORMS=:1031.mst SSE2OK=4"},
        {{"", false, true, true, 1036, 0}, " ACTION=ADMIN TRANSFORMS=:1036.mst SSE2OK=0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, BuildPackageCommandLine(c.parts));

    // A patch reinstalls with "omus", without the "v" that a full package uses. Here too, given
    // properties replace the reinstall pair.
    EXPECT_EQ("REINSTALL=ALL REINSTALLMODE=omus", BuildPatchCommandLine("", true));
    EXPECT_EQ("P=1", BuildPatchCommandLine("P=1", true));
    EXPECT_EQ("", BuildPatchCommandLine("", false));
}

// Without an installed version the first line of the format gives way to a fixed sentence, and the
// new version fills the placeholder in the second line.
TEST(SetupReinstallQuestion, NamesBothVersionsOrOnlyTheNewOne)
{
    std::string format = "Current installed version is %s\nDo you want to (re)install now version %s ?";
    EXPECT_EQ("Current installed version is 1.0.0\nDo you want to (re)install now version 2.0.0 ?",
              ReinstallQuestion(format, "1.0.0", "2.0.0"));
    EXPECT_EQ("This product has been installed before !\nDo you want to (re)install now version 2.0.0 ?",
              ReinstallQuestion(format, "", "2.0.0"));
}

}  // namespace
