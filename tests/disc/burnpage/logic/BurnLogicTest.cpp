// The recording page's rules without a window: speed labels per medium,
// disc names, the drop filter, sizes, the compilation's edits and the
// checks before a start.
#include "BurnCompilation.h"
#include "BurnSize.h"
#include "BurnSpeedList.h"
#include "BurnStartCheck.h"
#include "DiscNameFilter.h"

#include "support/NativeLink.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <string>

namespace {

// Builds one string of "label=speed " pairs, each ending in a blank, so a single comparison checks
// labels, speeds, their order and that no entry is extra. An empty list gives "".
std::string Labels(const std::vector<BurnSpeedEntry>& entries)
{
    std::string text;
    for (const BurnSpeedEntry& entry : entries)
        text += std::string(entry.label) + "=" + std::to_string(entry.speed) + " ";
    return text;
}

// Keeps just the last path component, because the folder part is a fresh temporary one. Row order
// and repeated entries stay visible in the string.
std::string Names(const BurnCompilation& compilation)
{
    std::string text;
    for (const BurnListEntry& entry : compilation.Entries())
        text += std::string(PathFindFileNameA(entry.path)) + " ";
    return text;
}

}  // namespace

TEST(BurnSpeeds, LabelsAreMultiplesOfTheMediumsRate)
{
    // The expected labels are the speed divided by a unit that depends on the medium: about 176.4
    // for types 1, 3 and 4 (423 / 176.4 gives 2.4), 1385 for types 5, 13, 14 and 21 (3324 / 1385
    // gives 2.4), and 8991 for type 17. A speed of 176 falls just below one unit.
    const struct
    {
        int mediaType;
        DWORD speed;
        const char* label;
    } cases[] = {
        {1, 7056, "40x"},  {1, 1764, "10x"}, {1, 423, "2.4x"},     {1, 176, nullptr},
        {3, 8467, "48x"},  {5, 5540, "4x"},  {13, 3324, "2.4x"},   {14, 1385, "1x"},
        {21, 11080, "8x"}, {4, 1764, "10x"}, {17, 8991 * 2, "2x"},
    };
    for (const auto& c : cases) {
        const std::vector<BurnSpeedEntry> entries = ListBurnSpeeds({c.speed}, c.mediaType, BurnSpeedRule::Page);
        // A null label means that the speed must be left out of the list, not listed with an empty
        // text.
        if (c.label == nullptr) {
            EXPECT_TRUE(entries.empty()) << c.speed;
            continue;
        }
        // Stops the test on a wrong count, since the checks below index entry 0.
        ASSERT_EQ(1u, entries.size()) << c.mediaType << " " << c.speed;
        EXPECT_STREQ(c.label, entries[0].label) << c.mediaType << " " << c.speed;
        EXPECT_EQ(c.speed, entries[0].speed);
    }
}

TEST(BurnSpeeds, ThePageListsTheUnitRateTheDialogOnlySpeedsAboveIt)
{
    // The speed 1000 is below the unit of 1385 and is missing under both rules. The speed 1385
    // itself is what separates them. The result keeps the order of the input.
    const std::vector<DWORD> speeds = {5540, 2770, 1385, 1000};
    EXPECT_EQ("4x=5540 2x=2770 1x=1385 ", Labels(ListBurnSpeeds(speeds, 6, BurnSpeedRule::Page)));
    EXPECT_EQ("4x=5540 2x=2770 ", Labels(ListBurnSpeeds(speeds, 6, BurnSpeedRule::Dialog)));

    // The rows are 0 for 5540, 1 for 2770 and 2 for 1385. A known current speed picks its row
    // under either rule, while 999 matches none and gives -1. A current speed of 0 picks the first
    // row under Page but none under Dialog.
    const std::vector<BurnSpeedEntry> entries = ListBurnSpeeds(speeds, 6, BurnSpeedRule::Page);
    const struct
    {
        DWORD current;
        BurnSpeedRule rule;
        int chosen;
    } choices[] = {
        {2770, BurnSpeedRule::Page, 1}, {0, BurnSpeedRule::Page, 0},      {0, BurnSpeedRule::Dialog, -1},
        {999, BurnSpeedRule::Page, -1}, {1385, BurnSpeedRule::Dialog, 2},
    };
    for (const auto& c : choices)
        EXPECT_EQ(c.chosen, ChooseBurnSpeed(entries, c.current, c.rule)) << c.current;
    // With no rows, even the Page rule has no first row to fall back on.
    EXPECT_EQ(-1, ChooseBurnSpeed({}, 0, BurnSpeedRule::Page));
}

TEST(BurnSpeeds, GaugeKindFollowsTheMedium)
{
    // Indexed by media type: 1 for types 5 to 9 and 13, 2 for types 14, 20 and 21, and 0 for the
    // rest.
    const int kinds[22] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 2, 2};
    for (int mediaType = 0; mediaType < 22; ++mediaType)
        EXPECT_EQ(kinds[mediaType], BurnGaugeKind(mediaType)) << mediaType;
}

TEST(DiscName, RefusedCharactersGoAndTheNameIsCut)
{
    // Only the first slash of a name survives, so both slashes before the "x" go. Cutting to 16
    // characters comes after the removal: cutting the first name before it would leave just the 14
    // characters "MyDisc2007/Bac".
    const struct
    {
        const char* typed;
        const char* withoutRefused;
        const char* kept;
    } cases[] = {
        {"My:Disc*2007/Backup//x", "MyDisc2007/Backupx", "MyDisc2007/Backu"},
        {"12345678901234567890", "12345678901234567890", "1234567890123456"},
        {"a\\b?c\"d<e>f|g", "abcdefg", "abcdefg"},
        {"///", "/", "/"},
        {"Holiday 2024", "Holiday 2024", "Holiday 2024"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.withoutRefused, RemoveRefusedDiscNameCharacters(c.typed)) << c.typed;
        EXPECT_STREQ(c.kept, CleanDiscName(c.typed)) << c.typed;
    }
}

TEST(DropFilter, AudioModeTakesWholeAudioExtensionsOnly)
{
    // Only the last extension counts, compared whole and without regard to case: "x.wav.bak" fails
    // although it contains ".wav". A dot in a folder's name is no extension of the file inside it.
    const struct
    {
        const char* name;
        bool audio;
    } cases[] = {
        {"song.MP3", true},  {"song.wav", true},    {"clip.wmv", true}, {"a.wma", true},
        {"b.asf", true},     {"song.mp3x", false},  {"song.mp", false}, {"README", false},
        {"song.txt", false}, {"dir.mp3\\x", false}, {"song.", false},   {"x.wav.bak", false},
    };
    for (const auto& c : cases) {
        // In audio mode the drop filter has to agree with the extension check; in data mode it
        // takes each of these names, even one without an extension.
        EXPECT_EQ(c.audio, IsBurnAudioFile(c.name)) << c.name;
        EXPECT_EQ(c.audio, AcceptsDroppedBurnFile(c.name, true)) << c.name;
        EXPECT_TRUE(AcceptsDroppedBurnFile(c.name, false)) << c.name;
    }
}

TEST(BurnSize, AudioCountsInDataSectorsAndMegabytesRoundDown)
{
    // 1024 audio sectors of 2352 bytes count as 1024 data sectors of 2048 bytes, which is exactly
    // 2 MB.
    EXPECT_EQ(2048u * 1024, AudioBytesAsDataBytes(2352u * 1024));
    EXPECT_EQ(2, BytesToWholeMB(AudioBytesAsDataBytes(2352u * 1024)));
    EXPECT_EQ(0, BytesToWholeMB(1048575));
    EXPECT_EQ(1, BytesToWholeMB(1048576 * 2 - 1));
    // 5000 MB is more than 32 bits can hold, so the product is made in 64 bits and the size must
    // stay that wide up to the division.
    EXPECT_EQ(5000, BytesToWholeMB(5000ull * 1048576 + 17));
}

TEST(BurnSize, FoldersCountEveryFileBelowThem)
{
    testsupport::TempFolder folder;
    CreateDirectoryA(folder / "a", nullptr);
    CreateDirectoryA(folder / "a\\b", nullptr);
    testsupport::WriteFileBytes(folder / "a\\one.bin", std::string(1000, 'x'));
    testsupport::WriteFileBytes(folder / "a\\b\\two.bin", std::string(234, 'y'));
    // 1000 bytes directly in the folder and 234 one level down. A path to a file gives that file's
    // own size, and a path that does not exist counts as 0.
    EXPECT_EQ(1234u, DataSizeOfPath(folder / "a"));
    EXPECT_EQ(234u, DataSizeOfPath(folder / "a\\b\\two.bin"));
    EXPECT_EQ(0u, DataSizeOfPath(folder / "gone"));
}

TEST(BurnSize, JunctionsAndLinksBelowAFolderAreNotFollowed)
{
    testsupport::TempFolder folder;
    CreateDirectoryA(folder / "a", nullptr);
    CreateDirectoryA(folder / "a\\b", nullptr);
    CreateDirectoryA(folder / "elsewhere", nullptr);
    testsupport::WriteFileBytes(folder / "a\\one.bin", std::string(1000, 'x'));
    testsupport::WriteFileBytes(folder / "a\\b\\two.bin", std::string(234, 'y'));
    testsupport::WriteFileBytes(folder / "elsewhere\\three.bin", std::string(5000, 'z'));
    // The first link leads from "b" back up to "a", so following it would count the same files
    // over and over. The second leads to 5000 bytes outside the folder, which would show up in the
    // sum.
    const testsupport::NativeLink loop(folder / "a\\b\\up", "..");
    const testsupport::NativeLink away(folder / "a\\away", "../elsewhere");
    // Without both links the sum of 1234 would come out anyway and prove nothing.
    ASSERT_TRUE(loop.Made() && away.Made());
    ASSERT_NE(0u, GetFileAttributesA(folder / "a\\b\\up") & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(1234u, DataSizeOfPath(folder / "a"));
}

TEST(Compilation, RowsAreDeletedMovedAndFoldersLeaveForAudio)
{
    testsupport::TempFolder folder;
    CreateDirectoryA(folder / "dir", nullptr);
    // "dir" is the one entry that exists on disk, and it is appended twice to show that repeated
    // paths stay separate rows. The sound files need not exist for these edits.
    BurnCompilation compilation;
    for (const char* name : {"a.wav", "dir", "b.wav", "dir", "c.wav"})
        compilation.Append(folder / name);

    // Move takes a row and a step and returns the entry's new row. It returns -1 when the target
    // would lie outside the list or the row is invalid, as the three calls after the first show.
    EXPECT_EQ(1, compilation.Move(0, 1));
    EXPECT_EQ("dir a.wav b.wav dir c.wav ", Names(compilation));
    EXPECT_EQ(-1, compilation.Move(0, -1));
    EXPECT_EQ(-1, compilation.Move(4, 1));
    EXPECT_EQ(-1, compilation.Move(-1, 1));

    compilation.RemoveFolders();
    EXPECT_EQ("a.wav b.wav c.wav ", Names(compilation));
    // Both row numbers refer to the list before the call. Deleting row 0 first and then using 2
    // unchanged would miss "c.wav", which has moved up to row 1 by then.
    compilation.RemoveRows({0, 2});
    EXPECT_EQ("b.wav ", Names(compilation));
    compilation.RemoveRows({});
    EXPECT_EQ(1, compilation.Count());
    EXPECT_EQ(-1, compilation.Move(0, 1));  // one entry cannot move

    // The same path is now in the list twice, and RemovePath has to take out both rows to leave it
    // empty.
    compilation.Append(folder / "b.wav");
    compilation.RemovePath(folder / "b.wav");
    EXPECT_TRUE(compilation.IsEmpty());
}

TEST(Compilation, KnowsWhetherAnyFileIsStillThere)
{
    testsupport::TempFolder folder;
    BurnCompilation compilation;
    // Append accepts a path with nothing behind it; AnyExists looks at the disk, and one existing
    // entry among missing ones is enough.
    compilation.Append(folder / "gone.bin");
    EXPECT_FALSE(compilation.AnyExists());
    testsupport::WriteFileBytes(folder / "here.bin", "x");
    compilation.Append(folder / "here.bin");
    EXPECT_TRUE(compilation.AnyExists());
}

TEST(StartCheck, RefusalsInTheirOrder)
{
    // Several rows break more than one rule at once, so the number returned shows which check
    // comes first: the first row is over capacity, empty and busy, yet gives 2358. A result of 0
    // lets the recording start.
    const struct
    {
        bool over;
        int rows;
        bool exists;
        bool audio;
        bool busy;
        UINT refusal;
    } cases[] = {
        {true, 0, false, false, true, 2358},     // too much data comes first
        {false, 0, false, false, true, 30058},   // then an empty list
        {false, 3, false, false, false, 30058},  // every file vanished
        {false, 100, true, true, true, 2950},    // more than 99 tracks
        {false, 99, true, true, true, 2111},     // 99 are fine, but another disc process runs
        {false, 100, true, false, false, 0},     // a data disc may hold more files
        {false, 99, true, true, false, 0},
    };
    for (const auto& c : cases) {
        BurnStartState state;
        state.overCapacity = c.over;
        state.rows = c.rows;
        state.anyFileExists = c.exists;
        state.audioMode = c.audio;
        state.discBusy = c.busy;
        EXPECT_EQ(c.refusal, BurnStartRefusal(state)) << c.rows << " " << c.audio;
    }
}
