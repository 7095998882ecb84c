/*
 * Checks how a disc id is put together from track starts and lead-out: digit sum of the start
 * seconds modulo 255 in the top byte, playing time in the middle two, track count in the lowest.
 */
#include "CDDB.h"

#include <gtest/gtest.h>

namespace {

std::vector<CCDDBTrackPosition> Starts(std::initializer_list<int> seconds, int leadOut)
{
    std::vector<CCDDBTrackPosition> positions;
    for (const int s : seconds)
        positions.push_back({s / 60, s % 60, 17});  // frames never count
    // The last position is the lead-out and not a track.
    positions.push_back({leadOut / 60, leadOut % 60, 40});
    return positions;
}

TEST(CddbDiscId, KnownTablesOfContents)
{
    std::vector<int> many;
    for (int i = 0; i < 99; ++i)
        many.push_back(2 + i * 36);
    std::vector<CCDDBTrackPosition> manyPositions;
    for (const int s : many)
        manyPositions.push_back({s / 60, s % 60, 0});
    manyPositions.push_back({60, 40, 0});

    // For the ten tracks the digit sums are 2, eight times 11 and 20, together 110 = 0x6e; 2730 -
    // 2 = 2728 = 0x0aa8 seconds; ten tracks = 0x0a.
    const struct
    {
        const char* name;
        std::vector<CCDDBTrackPosition> positions;
        DWORD id;
    } cases[] = {
        {"one track of 30 s", Starts({2}, 32), 0x02001e01},
        {"ten tracks to 45:30", Starts({2, 272, 542, 812, 1082, 1352, 1622, 1892, 2162, 2432}, 45 * 60 + 30),
         0x6e0aa80a},
        {"99 tracks, digit sum over 255", manyPositions, 0x6f0e3663},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.id, CCDDB::ComputeDiscId(c.positions)) << c.name;
}

TEST(CddbDiscId, PlayingTimeAndTrackCountFromTheEdgeCase)
{
    // First track at 00:02:00, lead-out at 45:30:10, ten tracks.
    auto positions = Starts({2, 300, 600, 900, 1200, 1500, 1800, 2100, 2400, 2700}, 2730);
    positions.back().frame = 10;
    const DWORD id = CCDDB::ComputeDiscId(positions);
    EXPECT_EQ(2728u, (id >> 8) & 0xFFFF);
    EXPECT_EQ(10u, id & 0xFF);
}

TEST(CddbDiscId, NoTracksGivesZero)
{
    EXPECT_EQ(0u, CCDDB::ComputeDiscId({}));
    // A lone lead-out is no track either.
    EXPECT_EQ(0u, CCDDB::ComputeDiscId({{0, 2, 0}}));
}

}  // namespace
