// The kinds of file that the shell hands to the radio page: the playlists
// that the station list imports, by their ending in any case.
#include <StationList.h>

#include <gtest/gtest.h>

namespace {

TEST(PlaylistKind, OnlyThePlaylistKindsAreImportable)
{
    const struct
    {
        const char* path;
        bool importable;
    } cases[] = {
        {"C:\\Music\\jazz.pls", true},
        {"C:\\Music\\JAZZ.PLS", true},
        {"C:\\Music\\list.m3u", true},
        {"C:\\Music\\list.asx", true},
        {"http://host/list.pls", true},
        {"C:\\Music\\song.mp3", false},
        {"C:\\Music\\list.m3u8", false},
        {"C:\\Windows\\notepad.exe", false},
        {"C:\\Music\\pls", false},
        {"C:\\Music\\list.pls.txt", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.importable, IsImportablePlaylist(c.path)) << c.path;
    EXPECT_FALSE(IsImportablePlaylist(nullptr));
}

}  // namespace
