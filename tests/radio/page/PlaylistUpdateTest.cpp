/*
 * Checks how genre playlists are ticked, remembered and fetched. A vector with one BOOL for each
 * entry of g_PlaylistGenres carries the choice from the profile to CPlaylistUpdate::Run, which
 * puts the folder before each ticked file name and works through the callbacks in Steps. One test
 * replaces those callbacks with recorders; the last lets addUrl import into a real station list
 * from a loopback server.
 */
#include "PlaylistUpdate.h"

#include "RadioTestFiles.h"
#include "RadioTestProfile.h"
#include "support/HttpTestServer.h"
#include "support/TempFolder.h"

#include <StationList.h>

#include <set>

namespace {

class PlaylistUpdateTest : public RadioProfileTest
{
};

// Turns table indexes into a full tick vector, so Ticks({0, 22}) is TRUE at the first and last of
// 23 places. The order of the indexes is lost, and each must be below the table's size.
std::vector<BOOL> Ticks(std::initializer_list<size_t> ticked)
{
    std::vector<BOOL> ticks(g_PlaylistGenres.size(), FALSE);
    for (size_t i : ticked)
        ticks[i] = TRUE;
    return ticks;
}

}  // namespace

TEST(PlaylistUpdate, FolderIsTheRegisteredValueOrTheMakersFolder)
{
    struct Case
    {
        HRESULT hr;
        const char* registered;
        CString expected;
    };
    // A missing final slash is added, and an empty or blank value counts as none. The last row
    // pairs a usable text with E_FAIL: the result code decides before the text does.
    const Case cases[] = {
        {S_OK, "http://127.0.0.1/lists/", "http://127.0.0.1/lists/"},
        {S_OK, "http://127.0.0.1/lists", "http://127.0.0.1/lists/"},
        {S_OK, "", g_szDefaultPlaylistFolder},
        {S_OK, "  ", g_szDefaultPlaylistFolder},
        {E_FAIL, "http://127.0.0.1/lists/", g_szDefaultPlaylistFolder},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ChoosePlaylistFolder(c.hr, c.registered)) << c.registered;
    EXPECT_EQ(CString("/tonwharf/playlists/"), CString(g_szDefaultPlaylistFolder).Right(20));
}

TEST(PlaylistUpdate, GenreTableHasDistinctFilesAndKeys)
{
    std::set<std::string> files, keys;
    std::set<UINT> names;
    for (const PlaylistGenre& genre : g_PlaylistGenres) {
        files.insert(genre.lpszFile);
        keys.insert(genre.lpszKey);
        names.insert(genre.nNameId);
        EXPECT_EQ(CString(".pls"), CString(genre.lpszFile).Right(4));
    }
    // A set swallows duplicates, so a repeated file, key or name would leave its set below 23.
    EXPECT_EQ(23u, files.size());
    EXPECT_EQ(23u, keys.size());
    EXPECT_EQ(23u, names.size());
    EXPECT_STREQ("Update70s", g_PlaylistGenres.front().lpszKey);
    EXPECT_STREQ("world.pls", g_PlaylistGenres.back().lpszFile);
}

TEST_F(PlaylistUpdateTest, TicksStartOnAndAreWrittenBack)
{
    EXPECT_EQ(std::vector<BOOL>(23, TRUE), CPlaylistUpdate::LoadTicks());
    EXPECT_EQ(2, CPlaylistUpdate::SaveTicks(Ticks({0, 22})));
    EXPECT_EQ(Ticks({0, 22}), CPlaylistUpdate::LoadTicks());
    // The fallback 7 is neither 0 nor 1, so these results prove that both values were written: an
    // unticked genre is stored as 0, not left out.
    EXPECT_EQ(0u, m_app.GetProfileInt("Settings", "UpdateJazz", 7));
    EXPECT_EQ(1u, m_app.GetProfileInt("Settings", "UpdateWorld", 7));
}

TEST_F(PlaylistUpdateTest, RunHandsTheTickedGenresInTableOrderUntilCancelled)
{
    struct Case
    {
        std::vector<BOOL> ticks;
        int cancelAfter;  // -1: never
        std::vector<std::string> expected;
    };
    // Indexes 22, 1, 11 come out as 1, 11, 22, the table's order. With cancelAfter 2 the third
    // genre is neither shown nor added, and with 0 nothing starts at all.
    const Case cases[] = {
        {Ticks({}), -1, {}},
        {Ticks({22, 1, 11}), -1, {"F/80s.pls", "F/jazz.pls", "F/world.pls"}},
        {Ticks({0, 1, 2}), 2, {"F/70s.pls", "F/80s.pls"}},
        {Ticks({0, 1}), 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown, added;
        CPlaylistUpdate::Steps steps;
        // The answer changes as added grows, so Run has to ask again before it shows each
        // playlist; asking only after show would make shown longer than added.
        steps.cancelled = [&] { return c.cancelAfter >= 0 && static_cast<int>(added.size()) >= c.cancelAfter; };
        steps.show = [&](const CString& url) { shown.push_back(url.GetString()); };
        steps.addUrl = [&](const CString& url) {
            added.push_back(url.GetString());
            return E_FAIL;  // a failed playlist does not end the run
        };
        // The result counts the playlists handed over, not those that succeeded, as addUrl fails
        // each time here.
        EXPECT_EQ(static_cast<int>(c.expected.size()), CPlaylistUpdate::Run("F/", c.ticks, steps));
        EXPECT_EQ(c.expected, added);
        EXPECT_EQ(c.expected, shown);
    }
}

TEST_F(PlaylistUpdateTest, FailingPlaylistsKeepTheUsersStationsAndLeaveNoTemporaryFiles)
{
    testsupport::TempFolder folder;
    testsupport::HttpTestServer server;
    server.SetRoute("/lists/70s.pls", 200, OneStationPls("http://127.0.0.1:9/seventies", "Seventies"));
    server.SetRoute("/lists/80s.pls", 500, "broken");
    server.SetRoute("/lists/alternative.pls", 200, "<html>not a playlist</html>");
    // Only three routes serve the four genres ticked below, so at least one address has no route,
    // besides the one answering 500 and the one that is no playlist.
    const std::vector<std::string> temporaryBefore = TemporaryFiles();

    CStationList list(folder / "Station.pls");
    StationFields mine = StationFields::ForAddress("http://127.0.0.1:9/mine");
    mine.m_strTitle = "Mine";
    ASSERT_NE(nullptr, list.AddStation(mine, TRUE, FALSE));

    // Only addUrl is set, so Run has to manage without the other two callbacks being given.
    CPlaylistUpdate::Steps steps;
    steps.addUrl = [&](const CString& url) {
        StationEntry* found = nullptr;
        return list.ImportPlaylist(url, 0, &found) > 0 ? S_OK : E_FAIL;
    };
    EXPECT_EQ(4, CPlaylistUpdate::Run(server.Url("/lists/"), Ticks({0, 1, 2, 3}), steps));

    // One station of the user's and one from the single good playlist: the import is added behind
    // the existing entry, and the three failures change nothing.
    ASSERT_EQ(2, list.GetCount());
    EXPECT_EQ(CString("http://127.0.0.1:9/mine"), list.GetAt(0)->m_strFile);
    EXPECT_EQ(CString("http://127.0.0.1:9/seventies"), list.GetAt(1)->m_strFile);
    EXPECT_EQ(temporaryBefore, TemporaryFiles());
}
