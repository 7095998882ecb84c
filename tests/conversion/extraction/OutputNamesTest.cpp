/*
 * Checks how a file name is made from a pattern and tag fields, cleaned, made unique within a run
 * and joined to the destination. BuildOutputName fills the pattern and CleanOutputName tidies the
 * result, and FileName chains the two in that order. DvdRunNames remembers the names it gave out,
 * and BuildOutputPath has the last word by refusing a path that is too long or leaves the
 * destination.
 */
#include <gtest/gtest.h>

#include "ConvertDVD/DvdOutputNames.h"

#include <string>

namespace {

// A pattern is recognised by its exact text, including letter case and the blank at the end of
// this one; other text gives an empty name.
const char kArtistAlbumTitle[] = "Artist\\Album\\No.-Title ";
const char kArtistAlbumDashes[] = "Artist\\Album-No.-Title";
const char kArtistDashAlbum[] = "Artist-Album\\No.-Title";
const char kAlbumTitleArtist[] = "Album\\No.-Title-Artist";

// The relative file name as the job builder makes it.
CString FileName(LPCSTR pattern, LPCSTR title, LPCSTR artist, LPCSTR album, int number)
{
    return CleanOutputName(BuildOutputName(pattern, title, artist, album, number));
}

}  // namespace

TEST(DvdOutputNames, ThePatternsJoinTheFields)
{
    struct Case
    {
        LPCSTR pattern;
        int number;
        LPCSTR expected;
    };
    // The number is padded to two digits but not cut to them: 7 becomes 07 and 123 stays 123.
    const Case cases[] = {
        {kArtistAlbumTitle, 1, "Art\\Alb\\01-Tit"}, {kArtistAlbumDashes, 7, "Art\\Alb-07-Tit"},
        {kArtistDashAlbum, 12, "Art-Alb\\12-Tit"},  {kAlbumTitleArtist, 123, "Alb\\123-Tit-Art"},
        {"Artist\\Album\\No.-Title", 1, ""},  // without the first pattern's trailing blank
        {"artist\\album-no.-title", 1, ""},         {"", 1, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pattern);
        EXPECT_STREQ(test.expected, BuildOutputName(test.pattern, "Tit", "Art", "Alb", test.number));
    }
}

TEST(DvdOutputNames, FieldsNeverAddFoldersOrLeaveTheDestination)
{
    struct Case
    {
        LPCSTR name;
        LPCSTR pattern;
        LPCSTR title;
        LPCSTR artist;
        LPCSTR album;
        LPCSTR expected;
    };
    // Fields are made harmless one by one before they are joined. That is why "nul" gets its
    // underscore although 01- would stand before it, and why an album of ".." becomes two
    // underscores while "..\..\evil" just has its backslashes replaced. In the case of the invalid
    // characters, the dashes left at the end of the name are trimmed away.
    const Case cases[] = {
        {"empty artist and album", kArtistAlbumTitle, "Title", "", "", "01-Title"},
        {"empty artist, dashed pattern", kArtistDashAlbum, "Title", "", "", "01-Title"},
        {"empty album in the middle", kArtistAlbumTitle, "Title", "Artist", "", "Artist\\01-Title"},
        {"empty album first", kAlbumTitleArtist, "Title", "Artist", "", "01-Title-Artist"},
        {"parent folders", kArtistAlbumTitle, "T", "..\\..\\evil", "..", "..-..-evil\\__\\01-T"},
        {"one dot", kArtistAlbumTitle, " . ", "A", "B", "A\\B\\01-_"},
        {"slashes", kArtistAlbumTitle, "a/b", "c/../d", "B", "c-..-d\\B\\01-a-b"},
        {"drive", kArtistAlbumTitle, "T", "C:\\Windows", "System32", "C--Windows\\System32\\01-T"},
        {"invalid characters", kArtistAlbumTitle, "What? <Now> \"x\"|*", "A", "B", "A\\B\\01-What- -Now- -x"},
        {"control characters", kArtistAlbumTitle, "Tab\there\x01\x7f", "A\r\nB", "C", "A--B\\C\\01-Tab-here"},
        {"device names", kArtistAlbumTitle, "nul", "CON", "lpt1.txt", "_CON\\_lpt1.txt\\01-_nul"},
        {"blanks around fields", kArtistAlbumTitle, " Song ", " A ", " B ", "A\\B\\01-Song"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_STREQ(test.expected, FileName(test.pattern, test.title, test.artist, test.album, 1));
    }
}

TEST(DvdOutputNames, CleaningTheWholeName)
{
    // The first two names have the shape that empty artist and album fields leave behind. Empty
    // folder levels vanish, and blanks and dashes are trimmed at the ends, while a dash inside, as
    // in 01-T, stays.
    const std::pair<LPCSTR, LPCSTR> cases[] = {
        {"\\\\01-Title", "01-Title"},
        {"-\\01-Title", "01-Title"},
        {" A\\\\\\B\\01-T - ", "A\\B\\01-T"},
        {"a:b*c?d\"e<f>g|h/i", "a-b-c-d-e-f-g-h-i"},
        {"", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_STREQ(expected, CleanOutputName(name)) << name;
}

TEST(DvdOutputNames, NamesOfARunAreMadeUnique)
{
    DvdRunNames names;
    // The steps share one object, so their order matters. The made name "a(2)" counts as used, so
    // asking for it gives "a(2)(2)", and the next "a" goes on to 3. Names differing in case are
    // distinct, and an empty name is never numbered.
    const std::pair<LPCSTR, LPCSTR> steps[] = {
        {"a", "a"}, {"a", "a(2)"}, {"a(2)", "a(2)(2)"}, {"b", "b"}, {"a", "a(3)"}, {"A", "A"}, {"", ""}, {"", ""},
    };
    for (const auto& [name, expected] : steps)
        EXPECT_STREQ(expected, names.MakeUniqueOutputName(name)) << name;
}

TEST(DvdOutputNames, ThePathStaysInTheDestination)
{
    const CString longName(std::string(300, 'x').c_str());
    // Written longer than a path, short in its full form.
    CString detour;
    for (int i = 0; i < 60; ++i)
        detour += "a\\..\\";
    // The detour is now 301 characters long, though its full form is just b in the destination.
    detour += "b";
    // Short as written, longer than a path in its full form in the test's
    // folder.
    const CString relativeName(std::string(250, 'f').c_str());
    struct Case
    {
        LPCSTR destination;
        LPCSTR name;
        LPCSTR expected;  // null: refused
    };
    // The name "..\outside\x" leads to C:\outside, which begins with the same letters as C:\out,
    // so comparing the beginnings without the separator would let it pass. An inner ".." that
    // stays inside is accepted and left in the path as written.
    const Case cases[] = {
        {"C:\\out", "A\\B\\01-T", "C:\\out\\A\\B\\01-T.mp3"},
        {"C:\\out\\\\", "01-T", "C:\\out\\01-T.mp3"},
        {"C:\\", "01-T", "C:\\01-T.mp3"},
        {"C:\\out", "a\\..\\b", "C:\\out\\a\\..\\b.mp3"},
        {"C:\\out", "..\\x", nullptr},
        {"C:\\out", "a\\..\\..\\x", nullptr},
        {"C:\\out", "..\\outside\\x", nullptr},
        {"C:\\out", longName, nullptr},
        {"C:\\out", detour, nullptr},
        {".", relativeName, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.destination << " + " << test.name);
        // A refusal must leave the caller's string untouched, which this marker text reveals.
        CString path = "unchanged";
        EXPECT_EQ(test.expected != nullptr, BuildOutputPath(test.destination, test.name, path));
        EXPECT_STREQ(test.expected ? test.expected : "unchanged", path);
    }
}
