#include "StationSearch.h"
#include "WindowPlacementProfile.h"

#include "RadioTestProfile.h"
#include "support/TempFolder.h"

#include <StationList.h>

#include <algorithm>

namespace {

StationSearchOptions Options(BOOL name, BOOL genre, BOOL bitrate, BOOL type, BOOL ignoreCase, BOOL ignoreWhitespace)
{
    StationSearchOptions options;
    options.byName = name;
    options.byGenre = genre;
    options.byBitrate = bitrate;
    options.byType = type;
    options.ignoreCase = ignoreCase;
    options.ignoreWhitespace = ignoreWhitespace;
    return options;
}

}  // namespace

TEST(StationSearch, MatchesTheTickedFieldsAsPrepared)
{
    const StationSearchFields station = {"Radio Paradise", "Eclectic Rock", "128", "mp3"};
    const StationSearchOptions all = Options(TRUE, TRUE, TRUE, TRUE, TRUE, TRUE);
    struct Case
    {
        const char* text;
        StationSearchOptions options;
        bool expected;
    };
    const Case cases[] = {
        {"", all, true},
        {"paradise", all, true},
        {"paradise", Options(TRUE, TRUE, TRUE, TRUE, FALSE, TRUE), false},
        {"radiopara", all, true},
        {"radio para", Options(TRUE, TRUE, TRUE, TRUE, TRUE, TRUE), true},
        {"radio\tpara", Options(TRUE, TRUE, TRUE, TRUE, TRUE, FALSE), false},
        {"radiopara", Options(TRUE, TRUE, TRUE, TRUE, TRUE, FALSE), false},
        {"rock", Options(TRUE, FALSE, TRUE, TRUE, TRUE, TRUE), false},
        {"rock", Options(FALSE, TRUE, FALSE, FALSE, TRUE, TRUE), true},
        {"128", Options(FALSE, FALSE, TRUE, FALSE, TRUE, TRUE), true},
        {"MP3", Options(FALSE, FALSE, FALSE, TRUE, TRUE, TRUE), true},
        {"", Options(FALSE, FALSE, FALSE, FALSE, TRUE, TRUE), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, StationMatches(station, PrepareSearchText(c.text, c.options), c.options)) << c.text;
}

TEST(StationSearch, FindNextStartsAfterTheSelectionAndWrapsOnce)
{
    struct Case
    {
        int rows;
        int selected;
        std::vector<int> matching;
        int expected;
    };
    const Case cases[] = {
        {5, 4, {0}, 0},         // last row selected, the only match on row 0
        {5, -1, {0, 3}, 0},     // no selection: from row 0
        {5, 1, {0, 3}, 3},
        {5, 3, {3}, 3},         // the selected row itself, after the wrap
        {5, 9, {2}, 2},         // a selection beyond the rows
        {5, 2, {}, -1},
        {0, -1, {}, -1},
    };
    for (const Case& c : cases) {
        std::vector<int> tested;
        const int row = FindNextMatchingRow(c.rows, c.selected, [&](int r) {
            tested.push_back(r);
            return std::find(c.matching.begin(), c.matching.end(), r) != c.matching.end();
        });
        EXPECT_EQ(c.expected, row) << c.rows << "/" << c.selected;
        if (c.expected < 0) {
            EXPECT_EQ(static_cast<size_t>(c.rows), tested.size());
        }
    }
}

class StationSearchListTest : public RadioProfileTest
{
protected:
    StationSearchListTest() : m_list(m_folder / "Station.pls")
    {
        for (const char* title : {"Jazz Radio", "Rock Antenna", "Classic FM"}) {
            StationFields fields = StationFields::ForAddress(CString("http://127.0.0.1:9/") + title[0]);
            fields.m_strTitle = title;
            fields.m_dwFavorites = 1;
            m_list.AddStation(fields, TRUE, FALSE);
        }
        m_list.GetAt(2)->m_dwFavorites |= kSearchResultsBit;
    }

    std::vector<bool> Marked()
    {
        std::vector<bool> marked;
        for (int i = 0; i < m_list.GetCount(); ++i) {
            marked.push_back((m_list.GetAt(i)->m_dwFavorites & kSearchResultsBit) != 0);
            EXPECT_EQ(1u, m_list.GetAt(i)->m_dwFavorites & 1);
        }
        return marked;
    }

    testsupport::TempFolder m_folder;
    CStationList m_list;
};

TEST_F(StationSearchListTest, ListAllMarksExactlyTheMatchingStations)
{
    const StationSearchOptions all = Options(TRUE, TRUE, TRUE, TRUE, TRUE, TRUE);
    EXPECT_EQ(1, MarkSearchResults(m_list, "ROCK", all));
    EXPECT_EQ((std::vector<bool>{false, true, false}), Marked());
    EXPECT_EQ(3, MarkSearchResults(m_list, "", all));
    EXPECT_EQ((std::vector<bool>{true, true, true}), Marked());
    EXPECT_EQ(0, MarkSearchResults(m_list, "", Options(FALSE, FALSE, FALSE, FALSE, TRUE, TRUE)));
    EXPECT_EQ((std::vector<bool>{false, false, false}), Marked());
}

TEST(StationSearchPlacement, OnlyAPlacementThatMeetsTheScreenIsApplied)
{
    const CRect screen(0, 0, 1280, 1024);
    struct Case
    {
        RECT normal;
        bool expected;
    };
    const Case cases[] = {
        {{100, 100, 400, 300}, true},
        {{1200, 900, 1500, 1200}, true},
        {{1400, 100, 1800, 400}, false},  // a second monitor no longer attached
        {{-500, -400, -10, -10}, false},
    };
    for (const Case& c : cases) {
        WINDOWPLACEMENT placement = KorInitWindowPlacement();
        placement.rcNormalPosition = c.normal;
        EXPECT_EQ(c.expected, KorPlacementOnScreen(placement, screen)) << c.normal.left;
    }
}

TEST_F(RadioProfileTest, SearchPlacementIsSavedAndReadBack)
{
    WINDOWPLACEMENT saved = KorInitWindowPlacement();
    EXPECT_EQ(sizeof(WINDOWPLACEMENT), saved.length);
    EXPECT_EQ(0xBAADF00Du, saved.flags);
    saved.showCmd = SW_SHOWNORMAL;
    saved.flags = 0;
    saved.ptMaxPosition = {-1, -2};
    saved.rcNormalPosition = {10, 20, 310, 220};
    KorSaveWindowPlacement("PosDlgSearchStation", saved);
    EXPECT_EQ(310u, m_app.GetProfileInt("PosDlgSearchStation", "wp.right", 0));
    EXPECT_EQ(20u, m_app.GetProfileInt("PosDlgSearchStation", "wp.top", 0));

    WINDOWPLACEMENT read = KorInitWindowPlacement();
    KorLoadWindowPlacement("PosDlgSearchStation", read);
    EXPECT_EQ(0, memcmp(&saved, &read, sizeof(saved)));
}
