/*
 * Checks how station lists in the PLS text format are read into tables, changed in memory and
 * written back. The fixture writes exact bytes into a temporary folder, a CPlsFile built on that
 * path loads them in its constructor, and the tests look at its rows, favorites and partial flag.
 * Rows and Favorites flatten the tables into strings, so that a whole file can be compared at
 * once. Writing tests start from a path without a file, size the table with Reset, fill it, call
 * Save, and then compare the bytes on disk or load the file again.
 */
#include "PlsFile.h"

#include "Utf16Text.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {

// The rows of a station file as "File|Title|Type|TitleFormat|SplitMode|Offset|Overlap|Favorites|Rating".
std::vector<std::string> Rows(const CPlsFile& file)
{
    std::vector<std::string> rows;
    for (int r = 0; r < file.GetCount(); ++r) {
        std::string row = file.GetField(r, PLS_FILE).GetString();
        for (int field :
             {PLS_TITLE, PLS_TYPE, PLS_TITLEFORMAT, PLS_SPLITMODE, PLS_OFFSET, PLS_OVERLAP, PLS_FAVORITES, PLS_RATING})
            row += std::string("|") + file.GetField(r, field).GetString();
        rows.push_back(row);
    }
    return rows;
}

// Keeps the order of the positions, which are also what SetFavorite takes and what the bits of
// RemoveFavorites count.
std::vector<std::string> Favorites(const CPlsFile& file)
{
    std::vector<std::string> names;
    for (int i = 0; i < file.GetFavoriteCount(); ++i)
        names.push_back(file.GetFavorite(i).GetString());
    return names;
}

// GoogleTest builds a new fixture object for each test, so no test finds files that another one
// left in m_folder.
class PlsFileTest : public testing::Test
{
protected:
    // Takes a std::string because its length is stored apart from the bytes: content with NUL
    // bytes reaches the file whole, and line ends stay as the test spelt them. Calling it twice
    // with the same name in one test writes to the same path.
    CString Write(const std::string& content, LPCSTR name = "list.pls")
    {
        CString path = m_folder / name;
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not
        // compile in a function that returns a path.
        EXPECT_TRUE(WriteFileBytes(path, content));
        return path;
    }
    TempFolder m_folder;
};

}  // namespace

// One input file and everything the reader must make of it. The rows use the format of Rows. A
// case that leaves out the last member expects a file that can be written back without loss.
struct ReaderCase
{
    // Becomes part of the test's name, so it must be unique in the list and consist of letters and
    // digits.
    const char* name;
    // The raw bytes of the file, including any signature, NUL bytes and the chosen line ends.
    std::string content;
    std::vector<std::string> rows;
    std::vector<std::string> favorites;
    // Writing the tables back would lose or change part of the file.
    bool partial = false;
};

// PlsFileTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PlsReaderRules : public PlsFileTest, public testing::WithParamInterface<ReaderCase>
{
};

TEST_P(PlsReaderRules, ReadsTheRows)
{
    CPlsFile file(Write(GetParam().content));
    // Rows are packed and do not keep their numbers: File1 and File3 become rows 0 and 1. Line
    // order matters too, since a File line sets the defaults of its entry: SplitMode1=1 placed
    // before File1 ends up as 3.
    EXPECT_EQ(GetParam().rows, Rows(file));
    // Empty names drop out, so Favorite1=Rock followed by an empty Favorite2 gives a list of one.
    EXPECT_EQ(GetParam().favorites, Favorites(file));
    // The flag is about loss on writing, not about odd numbering. Title2=lost without a File2 sets
    // it, because the title has no row to live in; a gap between File1 and File3 does not, nor
    // does an empty Title1 under an empty File1. It can be set although all rows were read, as
    // with a UTF-8 signature.
    EXPECT_EQ(GetParam().partial, file.IsPartial());
    // Partial and unreadable are separate answers: even a damaged count or UTF-16 text must not
    // make the file count as unreadable.
    EXPECT_FALSE(file.IsUnreadable());
}

// Defaults of a File line: title format "%1 - %2", split mode 3, overlap 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlsReaderRules,
    testing::Values(
        ReaderCase{"MissingEntriesAreSkipped",
                   "[playlist]\r\nnumberofentries=3\r\nFile1=http://a\r\nFile3=http://c\r\n",
                   {"http://a|||%1 - %2|3||10||", "http://c|||%1 - %2|3||10||"},
                   {}},
        ReaderCase{"EmptyTitleFormatGetsTheDefaultOnePercentFormatStays",
                   "[playlist]\nnumberofentries=2\nFile1=http://a\nTitleFormat1=\nFile2=http://b\nTitleFormat2=%1\n"
                   "TitleFormat3=x\n",
                   {"http://a|||%1 - %2|3||10||", "http://b|||%1|3||10||"},
                   {},
                   true},
        ReaderCase{"TextWithoutPercentIsNoTitleFormat",
                   "[playlist]\nnumberofentries=1\nFile1=http://a\nTitleFormat1=plain\n",
                   {"http://a|||%1 - %2|3||10||"},
                   {}},
        ReaderCase{"EmptyNumbersGetTheirDefaults",
                   "[playlist]\nnumberofentries=1\nFile1=http://a\nSplitMode1=\nOffset1=\nOverlap1=\nFavorites1=\n"
                   "Rating1=\n",
                   {"http://a|||%1 - %2|3|0|10|0|0"},
                   {}},
        ReaderCase{"ValueEndsAtTabLeadingBlankStays",
                   "[playlist]\nnumberofentries=1\nFile1=http://a\nTitle1= Jazz\tFM\nType1=mp3\x0bx\n",
                   {"http://a| Jazz|mp3|%1 - %2|3||10||"},
                   {},
                   true},
        ReaderCase{"ValueEndsAtANulByte",
                   "[playlist]\nnumberofentries=1\nFile1=http://a\nTitle1=ab" + std::string(1, '\0') + "cd\n",
                   {"http://a|ab||%1 - %2|3||10||"},
                   {}},
        ReaderCase{"KeysAreCaseSensitiveOtherKeysIgnored",
                   "[playlist]\nnumberofentries=1\nFile1=http://a\ntitle1=lower\nTITLE1=upper\nLength1=-1\n",
                   {"http://a|||%1 - %2|3||10||"},
                   {},
                   true},
        ReaderCase{"KeyNumberIsTheFirstDigitRun",
                   "[playlist]\nnumberofentries=12\nFile12x=http://l\nTitle012=twelve\n1File=no\nFile=none\n",
                   {"http://l|twelve||%1 - %2|3||10||"},
                   {},
                   true},
        // The announced count is a hint: every numbered entry present is read.
        ReaderCase{"NumbersBeyondTheAnnouncedCountAreReadNumberZeroIsNot",
                   "[playlist]\nnumberofentries=1\nFile0=http://zero\nFile1=http://a\nFile2=http://b\n"
                   "File99999999999999999999=http://huge\n",
                   {"http://a|||%1 - %2|3||10||", "http://b|||%1 - %2|3||10||", "http://huge|||%1 - %2|3||10||"},
                   {},
                   true},
        ReaderCase{"LaterFileLineResetsDefaults",
                   "[playlist]\nnumberofentries=1\nSplitMode1=1\nTitleFormat1=%2\nFile1=http://a\n",
                   {"http://a|||%1 - %2|3||10||"},
                   {}},
        ReaderCase{"OnlyFavoriteExactlySpeltIsAName",
                   "[favorites]\nnumberofentries=4\nFavorite1=Rock\nfavorite2=x\nFavorites3=y\nFavorite4=Jazz\n"
                   "Favorite5=beyond\n",
                   {},
                   {"Rock", "Jazz", "beyond"},
                   true},
        ReaderCase{"UpperCaseFAfterBracketIsTheStationSection",
                   "[favorites]\nnumberofentries=1\n[Favorites]\nFavorite1=lost\n[playlist]\nnumberofentries=1\n"
                   "File1=http://a\n",
                   {"http://a|||%1 - %2|3||10||"},
                   {},
                   true},
        ReaderCase{"BothSectionsInTheWrittenOrder",
                   "[favorites]\r\nnumberofentries=2\r\n\r\nFavorite1=Rock\r\nFavorite2=\r\n\r\n[playlist]\r\n"
                   "numberofentries=1\r\n\r\nFile1=http://a\r\nFavorites1=-2147483647\r\nRating1=4\r\n",
                   {"http://a|||%1 - %2|3||10|-2147483647|4"},
                   {"Rock"}},
        // Stations of any stream type stay in the file that holds them.
        ReaderCase{"StreamTypesAreKept",
                   "[playlist]\nnumberofentries=3\nFile1=http://a\nType1=WM\nType2=ogg\nFile2=http://b\n"
                   "File3=http://c\nType3=rm\n",
                   {"http://a||WM|%1 - %2|3||10||", "http://b||ogg|%1 - %2|3||10||", "http://c||rm|%1 - %2|3||10||"},
                   {}},
        ReaderCase{"CountsFollowTheProfileIntegerRules",
                   "[Playlist]\nNumberOfEntries = 2 ; two\nFile1=http://a\nFile2=http://b\n",
                   {"http://a|||%1 - %2|3||10||", "http://b|||%1 - %2|3||10||"},
                   {},
                   true},
        ReaderCase{"NonNumericCountReadsEveryEntry",
                   "[playlist]\nnumberofentries=two\nFile1=http://a\n",
                   {"http://a|||%1 - %2|3||10||"},
                   {},
                   true},
        ReaderCase{"NegativeCountReadsEveryEntry",
                   "[playlist]\nnumberofentries=-3\nFile1=http://a\n",
                   {"http://a|||%1 - %2|3||10||"},
                   {},
                   true},
        // Ctrl+Z is an ordinary byte, not the end of the file.
        ReaderCase{"ControlZDoesNotEndTheFile",
                   "[playlist]\nnumberofentries=2\nFile1=http://a\nTitle1=a\x1a z\nFile2=http://b\n",
                   {"http://a|a\x1a z||%1 - %2|3||10||", "http://b|||%1 - %2|3||10||"},
                   {}},
        ReaderCase{"LinesWithoutKeyNumberOrEqualsAreLeft",
                   "[playlist]\nVersion=2\nnumberofentries=1\nFile1=http://a\n" + std::string(2, '\0') + "\n  \n",
                   {"http://a|||%1 - %2|3||10||"},
                   {},
                   true},
        ReaderCase{"RowWithoutAddressLosesItsValues",
                   "[playlist]\nnumberofentries=2\nFile1=http://a\nTitle2=lost\n",
                   {"http://a|||%1 - %2|3||10||"},
                   {},
                   true},
        ReaderCase{"EmptyRowAndEmptyNameLoseNothing",
                   "[favorites]\nnumberofentries=1\nFavorite1=\n[playlist]\nnumberofentries=2\nFile1=\nTitle1=\n"
                   "File2=http://b\n",
                   {"http://b|||%1 - %2|3||10||"},
                   {}},
        ReaderCase{"LoneCrLineEnds",
                   "[favorites]\rnumberofentries=1\rFavorite1=Rock\r[playlist]\rnumberofentries=2\rFile1=http://a\r"
                   "Title1=A\rFile2=http://b\r",
                   {"http://a|A||%1 - %2|3||10||", "http://b|||%1 - %2|3||10||"},
                   {"Rock"},
                   true},
        ReaderCase{"Utf8Signature",
                   "\xEF\xBB\xBF[playlist]\r\nnumberofentries=1\r\nFile1=http://a\r\nTitle1=A\r\n",
                   {"http://a|A||%1 - %2|3||10||"},
                   {},
                   true},
        ReaderCase{"Utf16LittleEndianText",
                   Utf16LittleEndian("[playlist]\r\nnumberofentries=1\r\nFile1=http://a\r\n"),
                   {"http://a|||%1 - %2|3||10||"},
                   {},
                   true},
        // One flipped bit turns the count's "3" (0x33) into "s" (0x73).
        ReaderCase{"FlippedBitInTheCount",
                   "[playlist]\nnumberofentries=s\nFile1=http://a\nFile2=http://b\nFile3=http://c\n",
                   {"http://a|||%1 - %2|3||10||", "http://b|||%1 - %2|3||10||", "http://c|||%1 - %2|3||10||"},
                   {},
                   true}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

// A path that cannot be read must give empty tables and no exception. The writing tests below
// depend on this, as they construct a CPlsFile before its file exists.
TEST_F(PlsFileTest, MissingFileAndFolderGiveEmptyTables)
{
    CPlsFile missing(m_folder / "none.pls");
    EXPECT_EQ(0, missing.GetCount());
    EXPECT_EQ(0, missing.GetFavoriteCount());
    // This path exists, but it is a folder, so it takes another way to fail than the missing name
    // above.
    CPlsFile folder(m_folder.Path());
    EXPECT_EQ(0, folder.GetCount());
}

TEST_F(PlsFileTest, TextWithASignatureIsReadInTheAnsiCodePage)
{
    const wchar_t title[] = L"Caf\u00e9 \u00c4ther";
    char ansi[32] = "";
    // The expected title is converted at run time because the ANSI code page depends on the
    // system. The length -1 makes the call convert the terminating zero as well, which the string
    // comparison below needs.
    WideCharToMultiByte(CP_ACP, 0, title, -1, ansi, sizeof(ansi), nullptr, nullptr);
    const std::string lines = "[playlist]\r\nnumberofentries=1\r\nFile1=http://a\r\nTitle1=";
    // In UTF-8 the two accented letters take two bytes each: U+00E9 becomes C3 A9 and U+00C4
    // becomes C3 84.
    const std::string utf8 = "\xEF\xBB\xBF" + lines + "Caf\xC3\xA9 \xC3\x84ther\r\n";
    std::string utf16 = Utf16LittleEndian(lines);
    // Appends each character with its low byte first, so U+00E9 becomes E9 00. Nothing follows the
    // title here, so this text also covers a last line without a line end, while the UTF-8 text
    // ends in CR LF.
    for (const wchar_t* c = title; *c != 0; ++c)
        utf16 += std::string{static_cast<char>(*c & 0xFF), static_cast<char>(*c >> 8)};
    // Both encodings go through the same path in turn and must give the same ANSI title.
    for (const std::string& content : {utf8, utf16}) {
        CPlsFile file(Write(content));
        ASSERT_EQ(1, file.GetCount());
        EXPECT_STREQ(ansi, file.GetField(0, PLS_TITLE));
    }
}

TEST_F(PlsFileTest, ValueLongerThanAReadPieceIsReadWhole)
{
    const std::string title(10000, 't');
    // The genre behind the long title shows that reading goes on at the right place: the rest of a
    // cut title must neither be lost nor be taken for a line of its own.
    CPlsFile file(Write("[playlist]\r\nnumberofentries=1\r\nFile1=http://a\r\nTitle1=" + title + "\r\nGenre1=pop\r\n"));
    ASSERT_EQ(1, file.GetCount());
    EXPECT_EQ(title, file.GetField(0, PLS_TITLE).str());
    EXPECT_STREQ("pop", file.GetField(0, PLS_GENRE));
}

TEST_F(PlsFileTest, HugeAnnouncedCountCostsOnlyTheRowsPresent)
{
    // A table sized by the announced count would need two billion rows. Entry number 1999999999
    // still fits a signed 32-bit integer and lands in row 0, the only row there is.
    CPlsFile file(Write("[playlist]\nnumberofentries=2000000000\nFile1999999999=http://far\n"));
    ASSERT_EQ(1, file.GetCount());
    EXPECT_STREQ("http://far", file.GetField(0, PLS_FILE));
}

// A bare file name means the current directory to the file functions, but the Windows directory to
// the profile functions. Counts and rows would come from different places if the name were passed
// on to both unchanged.
TEST_F(PlsFileTest, RelativePathReadsTheCountsFromTheSameFile)
{
    Write("[playlist]\nnumberofentries=1\nFile1=http://a\n");
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    SetCurrentDirectoryA(m_folder.Path());
    CPlsFile file("list.pls");
    // The current directory belongs to the whole process, so it is put back before anything is
    // checked. The count below still has to be right, which shows that the constructor has
    // finished reading by then.
    SetCurrentDirectoryA(current);
    EXPECT_EQ(1, file.GetCount());
}

TEST_F(PlsFileTest, FieldAccessOutsideTheTable)
{
    // The table has one row, so row 1 and column PLS_FIELD_COUNT are the first positions past the
    // end. Reading there gives an empty string and not an error.
    CPlsFile file(Write("[playlist]\nnumberofentries=1\nFile1=http://a\n"));
    EXPECT_STREQ("", file.GetField(1, PLS_FILE));
    EXPECT_STREQ("", file.GetField(-1, PLS_FILE));
    EXPECT_STREQ("", file.GetField(0, PLS_FIELD_COUNT));
    // SetField does not grow the table; rows are made by Reset, and a write past them is refused.
    EXPECT_EQ(E_FAIL, file.SetField(1, PLS_FILE, "x"));
    EXPECT_EQ(S_OK, file.SetField(0, PLS_TITLE, "x"));
    EXPECT_STREQ("x", file.GetField(0, PLS_TITLE));
    // Reset throws away the old rows and gives blank ones. The overlap is empty and not 10,
    // because the defaults come from reading a File line and not from making a row.
    file.Reset(2);
    EXPECT_EQ(2, file.GetCount());
    EXPECT_STREQ("", file.GetField(0, PLS_FILE));
    EXPECT_STREQ("", file.GetField(0, PLS_OVERLAP));
}

TEST_F(PlsFileTest, WritesTheLinesInOrderWithCrLf)
{
    CPlsFile file(m_folder / "out.pls");
    // Receives the number of favorites after the addition; other tests pass nullptr when they do
    // not need it.
    int count = 0;
    EXPECT_EQ(S_OK, file.AddFavorite("Rock", &count));
    EXPECT_EQ(1, count);
    // Changes only the station table: the favorite added before it still appears in the written
    // file.
    file.Reset(2);
    // In the order of the column constants, which is not quite the order of the lines: value 10,
    // "2", is written as Rating1, and value 11, "-2147483647", as Favorites1, yet the Favorites
    // line comes first.
    const char* values[PLS_FIELD_COUNT] = {"http://a", "A",  "mp3", "Pop", "%1 - %2",     "0",      "3",
                                           "128",      "-5", "10",  "2",   "-2147483647", "ad|news"};
    for (int field = 0; field < PLS_FIELD_COUNT; ++field)
        file.SetField(0, field, values[field]);
    // The second station gets only an address, to show that every key is written even when its
    // value is empty.
    file.SetField(1, PLS_FILE, "http://b");
    ASSERT_EQ(S_OK, file.Save());

    // A blank line follows each count, the list of favorites and each station.
    const std::string expected =
        "[favorites]\r\nnumberofentries=1\r\n\r\nFavorite1=Rock\r\n\r\n"
        "[playlist]\r\nnumberofentries=2\r\n\r\n"
        "File1=http://a\r\nTitle1=A\r\nType1=mp3\r\nGenre1=Pop\r\nTitleFormat1=%1 - %2\r\nSplitSize1=0\r\n"
        "SplitMode1=3\r\nBitrate1=128\r\nOffset1=-5\r\nOverlap1=10\r\nFavorites1=-2147483647\r\nRating1=2\r\n"
        "BlackList1=ad|news\r\n\r\n"
        "File2=http://b\r\nTitle2=\r\nType2=\r\nGenre2=\r\nTitleFormat2=\r\nSplitSize2=\r\nSplitMode2=\r\n"
        "Bitrate2=\r\nOffset2=\r\nOverlap2=\r\nFavorites2=\r\nRating2=\r\nBlackList2=\r\n\r\n";
    EXPECT_EQ(expected, ReadFileBytes(m_folder / "out.pls"));
    // Save goes through a temporary file next to the target, and nothing of it may remain after
    // success.
    EXPECT_FALSE(testsupport::FileExistsAt(m_folder / "out.pls.tmp"));

    CPlsFile again(m_folder / "out.pls");
    ASSERT_EQ(2, again.GetCount());
    // Only row 0 is compared. Row 1 would differ, since reading replaces its empty title format
    // and overlap with the defaults.
    for (int field = 0; field < PLS_FIELD_COUNT; ++field)
        EXPECT_STREQ(values[field], again.GetField(0, field)) << field;
    EXPECT_EQ(std::vector<std::string>{"Rock"}, Favorites(again));
}

TEST_F(PlsFileTest, EmptyTablesWriteBothHeaders)
{
    CPlsFile file(m_folder / "empty.pls");
    ASSERT_EQ(S_OK, file.Save());
    // Two blank lines stand before the second header: the one after the count and the one that
    // closes the favorites, which here has no names before it.
    EXPECT_EQ("[favorites]\r\nnumberofentries=0\r\n\r\n\r\n[playlist]\r\nnumberofentries=0\r\n\r\n",
              ReadFileBytes(m_folder / "empty.pls"));
}

TEST_F(PlsFileTest, LineBreaksInValuesBecomeBlanks)
{
    CPlsFile file(m_folder / "out.pls");
    // Each control character becomes one blank, so CR LF turns into two and the name reads back as
    // "two  lines".
    file.AddFavorite("two\r\nlines", nullptr);
    file.Reset(2);
    file.SetField(0, PLS_FILE, "http://a");
    file.SetField(0, PLS_TITLE, "Name\n[playlist]\nFile1=http://evil");
    // The literal is split because a hex escape takes every hex digit after it: "\x0bc" would be
    // one escape and not a vertical tab followed by c. Tab and vertical tab matter here because
    // the reader ends a value at them.
    file.SetField(0, PLS_GENRE,
                  "a\tb\x0b"
                  "c\x0c"
                  "d\re");
    file.SetField(1, PLS_FILE, "http://b");
    ASSERT_EQ(S_OK, file.Save());

    CPlsFile again(m_folder / "out.pls");
    ASSERT_EQ(2, again.GetCount());
    EXPECT_STREQ("http://a", again.GetField(0, PLS_FILE));
    EXPECT_STREQ("Name [playlist] File1=http://evil", again.GetField(0, PLS_TITLE));
    EXPECT_STREQ("a b c d e", again.GetField(0, PLS_GENRE));
    EXPECT_STREQ("http://b", again.GetField(1, PLS_FILE));
    EXPECT_EQ(std::vector<std::string>{"two  lines"}, Favorites(again));
}

TEST_F(PlsFileTest, FailedSaveKeepsTheOldFile)
{
    const CString path = Write("[playlist]\nnumberofentries=1\nFile1=http://old\n");
    CPlsFile file(path);
    // Empties the table so that memory and disk differ; a save that got through would show in the
    // comparison below.
    file.Reset(0);
    // A folder where the temporary file would go makes the write fail.
    ASSERT_TRUE(CreateDirectoryA(path + ".tmp", nullptr));
    EXPECT_EQ(E_FAIL, file.Save());
    // The old text has bare LF line ends while Save writes CR LF, so comparing the bytes would
    // reveal any rewriting.
    EXPECT_EQ("[playlist]\nnumberofentries=1\nFile1=http://old\n", ReadFileBytes(path));
}

TEST_F(PlsFileTest, RemoveFavoritesByPositionBits)
{
    CPlsFile file(m_folder / "f.pls");
    for (const char* name : {"A", "B", "C", "D"})
        file.AddFavorite(name, nullptr);
    // Bit n stands for position n before the call: 0x2 | 0x8 is 0xA, bits 1 and 3, which are B and
    // D. If positions moved up during the removal, D would be at 2 by the time bit 3 was looked
    // at, and would stay.
    file.RemoveFavorites(0x2 | 0x8);
    EXPECT_EQ((std::vector<std::string>{"A", "C"}), Favorites(file));
    EXPECT_EQ(S_OK, file.SetFavorite(1, "Z"));
    // Two names are left, so position 2 is just past the end; SetFavorite replaces names and does
    // not append.
    EXPECT_EQ(E_FAIL, file.SetFavorite(2, "Y"));
    EXPECT_EQ((std::vector<std::string>{"A", "Z"}), Favorites(file));
}

TEST_F(PlsFileTest, FavoriteBitsWrapAfterThirtyTwo)
{
    CPlsFile file(m_folder / "f.pls");
    // Two names more than a 32-bit mask has bits, so that positions 32 and 33 share bits 0 and 1
    // with the first two.
    for (int i = 0; i < 34; ++i) {
        CString name;
        name.Format("F%d", i);
        file.AddFavorite(name, nullptr);
    }
    // Bit 0 matches positions 0 and 32, so F0 and F32 go and 34 - 2 = 32 names stay. F1 to F31
    // fill positions 0 to 30, which puts F33 at 31.
    file.RemoveFavorites(0x1);
    ASSERT_EQ(32, file.GetFavoriteCount());
    EXPECT_STREQ("F1", file.GetFavorite(0));
    EXPECT_STREQ("F33", file.GetFavorite(31));
}
