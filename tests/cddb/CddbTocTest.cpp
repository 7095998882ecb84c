#include "CDDB.h"

#include <gtest/gtest.h>

namespace {

// The extraction work backs the seam with the source's track starts.
class FixedToc : public ICDDBTableOfContents
{
public:
    bool ReadToc(const char* drive, std::vector<CCDDBTrackPosition>& positions, DWORD& error) override
    {
        lastDrive = drive ? drive : "(default)";
        positions = {{0, 2, 0}, {4, 32, 0}, {45, 30, 10}};
        error = failWith;
        if (failWith)
            positions.resize(1);  // a half-read table must not reach the caller
        return failWith == 0;
    }

    DWORD failWith = 0;
    std::string lastDrive;
};

TEST(CddbToc, DiscIdFromTheSeam)
{
    FixedToc toc;
    CCDDB cddb(&toc);
    DWORD id = 0;
    ASSERT_TRUE(cddb.GetDriveDiscId("D:", id));
    EXPECT_EQ("D:", toc.lastDrive);
    // Digit sums 2 and 2+7+2 = 11; playing time 2728 s; two tracks.
    EXPECT_EQ(0x0d0aa802u, id);
    EXPECT_EQ(0u, cddb.LastError());
}

TEST(CddbToc, FailureKeepsTheDeviceError)
{
    FixedToc toc;
    toc.failWith = 263;
    CCDDB cddb(&toc);
    std::vector<CCDDBTrackPosition> positions{{1, 2, 3}};
    EXPECT_FALSE(cddb.ReadToc(nullptr, positions));
    EXPECT_EQ("(default)", toc.lastDrive);
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(263u, cddb.LastError());
    DWORD id = 77;
    EXPECT_FALSE(cddb.GetDriveDiscId(nullptr, id));
    EXPECT_EQ(77u, id);
}

TEST(CddbToc, MciWithoutADiscFails)
{
    // This machine has no audio CD: the MCI device reports an error, nothing else.
    CCDDB cddb;
    std::vector<CCDDBTrackPosition> positions{{1, 2, 3}};
    EXPECT_FALSE(cddb.ReadToc(nullptr, positions));
    EXPECT_TRUE(positions.empty());
    EXPECT_NE(0u, cddb.LastError());
}

}  // namespace
