/*
 * Checks the rules of the convert list on plain data, without a window: which paths count as
 * audio, how rows are removed and how one row moves. One helper turns short texts into entries and
 * the other joins the paths back into a single string with a blank after each, so an expected
 * order can be read at a glance.
 */
#include "AudioConvertList.h"

#include <gtest/gtest.h>

namespace {

// The extensions run together with no separator but their dots, so a plain text search would also
// find pieces such as ".mp" or ".av". The double .ogg must do no harm.
constexpr LPCSTR kExtensions = ".wav.mp3.mp2.mp1.mpeg.ogg.wma.avi.mpc.mp+.m4a.ogg";

std::vector<AudioConvertEntry> Entries(std::initializer_list<LPCSTR> paths)
{
    std::vector<AudioConvertEntry> entries;
    for (LPCSTR path : paths) {
        entries.emplace_back();
        entries.back().path = path;
    }
    return entries;
}

std::string Paths(const std::vector<AudioConvertEntry>& entries)
{
    std::string text;
    for (const AudioConvertEntry& entry : entries)
        text += std::string(entry.path) + " ";
    return text;
}

}  // namespace

// Upper case must match as well as lower case, a path without an extension or with a bare dot at
// its end is refused, and only a match up to the next dot or the end of the list counts.
TEST(AudioConvertList, TakesFilesWhoseWholeExtensionIsListed)
{
    const struct
    {
        LPCSTR path;
        bool taken;
    } cases[] = {
        {"C:\\music\\song.mp3", true},
        {"C:\\music\\SONG.WAV", true},
        {"C:\\music\\mix.mp+", true},
        {"C:\\music\\notes.txt", false},
        {"C:\\music\\README", false},
        {"C:\\music\\trailing.", false},
        // Texts inside the list that are no whole extension of it.
        {"C:\\music\\song.mp", false},
        {"C:\\music\\song.p3", false},
        {"C:\\music\\song.av", false},
        {"C:\\music\\song.mp3x", false},
        // A dot in a folder name is no extension.
        {"C:\\music.mp3\\song", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.taken, IsConvertibleAudioPath(c.path, kExtensions)) << c.path;
}

// Rows 3, 1 and 7 of "a b c d" leave "a c". All numbers refer to the list before the call: if row
// 1 were erased first, "d" would slip to row 2 and be missed. Row 7 lies past the end and is
// ignored.
TEST(AudioConvertList, RemovesTheRowsGivenInAnyOrder)
{
    std::vector<AudioConvertEntry> entries = Entries({"a", "b", "c", "d"});
    RemoveAudioConvertRows(entries, {3, 1, 7});
    EXPECT_EQ("a c ", Paths(entries));
    RemoveAudioConvertRows(entries, {});
    EXPECT_EQ("a c ", Paths(entries));
}

// The result is the row's new position, or -1 when the row or its target lies outside the list;
// the order then stays as it was. Row 1 with step 1 gives 2 and "a c b".
TEST(AudioConvertList, MovesARowWithinTheListOnly)
{
    const struct
    {
        int row;
        int step;
        int movedTo;
        LPCSTR order;
    } cases[] = {
        {1, -1, 0, "b a c "}, {1, 1, 2, "a c b "}, {0, -1, -1, "a b c "}, {2, 1, -1, "a b c "}, {-1, 1, -1, "a b c "},
    };
    for (const auto& c : cases) {
        std::vector<AudioConvertEntry> entries = Entries({"a", "b", "c"});
        EXPECT_EQ(c.movedTo, MoveAudioConvertEntry(entries, c.row, c.step)) << c.row << " " << c.step;
        EXPECT_EQ(c.order, Paths(entries));
    }
    std::vector<AudioConvertEntry> single = Entries({"a"});
    EXPECT_EQ(-1, MoveAudioConvertEntry(single, 0, 1));
}
