// The capacity that a recorder's "disc.ini" gives its disc: read as 64 bits,
// and a disc that claims what no disc holds cannot be read or written.
#include "LibraryFixture.h"

#include <cstring>
#include <string>

using namespace CutlaneLib;
using testsupport::FileExistsAt;

// Gives the tests a small tree and a blank disc whose capacity is any text they choose.
class DiscCapacity : public LibraryFixture
{
protected:
    // A tree of one small file.
    uint32_t MakeTree()
    {
        const CString file = m_folder / "notes.txt";
        EXPECT_TRUE(testsupport::WriteFileBytes(file, "notes\n"));
        uint32_t tree = 0;
        // The handle passes to the caller, who closes it. One tree serves all the cases, as
        // neither a write nor a refusal uses it up.
        EXPECT_EQ(EN_SUCCESS, Ordinal<TreeCreateFn>(ORD_TREE_CREATE)(&tree, m_errorText, sizeof(m_errorText),
                                                                     &m_systemError, Collect, this, 1, 0, 0, 1));
        EXPECT_EQ(EN_SUCCESS, TREE_CALL(Ordinal<TreeAddItemFn>(ORD_TREE_ADD_ITEM), tree, file, "notes.txt", 2, nullptr))
            << m_errorText;
        return tree;
    }

    void PutCapacity(const char* text)
    {
        // PutDisc takes the capacity as a number, so texts such as "700MB" or a value beyond 64
        // bits are put into disc.ini after it, in place of its 0.
        PutDisc(0, MEDIA_BD_R, "blank", false, 0);
        ASSERT_TRUE(WritePrivateProfileStringA("Disc", "Capacity", text, RecorderFolder(0) + "\\disc.ini"));
    }
};

TEST_F(DiscCapacity, ADiscHoldsWhatItsCapacitySaysAndNoMoreThanTheLargestDisc)
{
    constexpr long long kRefused = -1;
    // A block has 2048 bytes, so 737280000 gives 360000. 4294967296 is 2^32, which 32 bits would
    // read as 0. 128001769472 is the largest accepted; one byte more is refused. 8796093022208
    // bytes are 2^32 blocks, too many for a 32-bit block count. The long row of zeros ends in an
    // accepted number and is refused all the same.
    const struct
    {
        const char* capacity;
        long long blocks;  // of the disc, or kRefused
    } cases[] = {
        {"737280000", 360000},
        {"4294967296", 2097152},
        {"128001769472", 62500864},
        {"128001769473", kRefused},
        {"8796093022208", kRefused},
        {"18446744073709551615", kRefused},
        {"18446744073709551616", kRefused},
        {"-1", kRefused},
        {"700MB", kRefused},
        {"", kRefused},
        {"0000000000000000000000000000000000000000000000000000000000000000000737280000", kRefused},
    };
    uint32_t tree = MakeTree();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        PutCapacity(c.capacity);
        // An accepted case leaves its image behind, which would fail the check of a refused one
        // after it.
        DeleteFileA(RecorderFolder(0) + "\\disc.iso");
        uint32_t drive = OpenDrive(0);
        DiscInformation disc = {};
        TrackInformation track = {};
        const int32_t discEn = DRIVE_CALL(Ordinal<GetDiscInformationFn>(ORD_GET_DISC_INFORMATION), drive, &disc);
        const int32_t trackEn = DRIVE_CALL(Ordinal<GetTrackInformationFn>(ORD_GET_TRACK_INFORMATION), drive, 1, &track);
        const int32_t writeEn = DRIVE_CALL(Ordinal<WriteTreeFn>(ORD_WRITE_TRACK_AT_ONCE), drive, tree, 1, 0, 0, 1, 5);
        if (c.blocks == kRefused) {
            EXPECT_EQ(EN_INVALID_RESPONSE, discEn);
            EXPECT_EQ(EN_INVALID_RESPONSE, trackEn);
            EXPECT_EQ(EN_INVALID_RESPONSE, writeEn);
            // The text is that of the last call, the write.
            EXPECT_STREQ("The disc reports a capacity that no disc holds", m_errorText);
            EXPECT_FALSE(FileExistsAt(RecorderFolder(0) + "\\disc.iso"));
        } else {
            EXPECT_EQ(EN_SUCCESS, discEn);
            EXPECT_EQ(EN_SUCCESS, trackEn);
            uint32_t capacity = 0;
            uint32_t free = 0;
            // The fields lie in a plain byte array, so they are copied out rather than read
            // through a cast pointer.
            memcpy(&capacity, disc.bytes + DiscInformation::CAPACITY_BLOCKS, 4);
            memcpy(&free, track.bytes + TrackInformation::FREE_BLOCKS, 4);
            EXPECT_EQ(c.blocks, capacity);
            // On a blank disc all blocks are still free.
            EXPECT_EQ(c.blocks, free);
            EXPECT_EQ(EN_SUCCESS, writeEn) << m_errorText;
            EXPECT_TRUE(FileExistsAt(RecorderFolder(0) + "\\disc.iso"));
        }
        CloseDrive(drive);
    }
    Ordinal<CloseFn>(ORD_CLOSE)(&tree);
}
