/*
 * Checks how the track files of an audio CD become a table of contents. The tests put TrackNN.cda
 * files into a temporary folder, let ReadCdaTableOfContents turn them into positions, and compare
 * the outcome with the positions or the disc ID computed from them. A position is minute, second
 * and frame at 75 frames a second, and a list that was read has one entry more than there are
 * tracks, for the lead-out. The last test reaches the same files through a mapped drive and
 * CDiscTableOfContents.
 */
#include "ConvertDVD/DiscTableOfContents.h"

#include "support/DiscImages.h"
#include "support/MappedDrive.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::TempFolder;

namespace {

// Track files for tracks starting at the given disc frames (lead-in
// included) and ending at the lead-out.
void WriteTracks(const TempFolder& folder, const std::vector<unsigned>& startFrames, unsigned leadOut)
{
    // The files hold starts without the lead-in of 150 frames, hence the subtraction; a start
    // below 150 would wrap. A track ends where the next begins: {150, 300, 450} with the lead-out
    // at 600 gives three tracks of 150 frames. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    for (size_t i = 0; i < startFrames.size(); ++i) {
        const unsigned end = i + 1 < startFrames.size() ? startFrames[i + 1] : leadOut;
        char name[16];
        std::snprintf(name, sizeof(name), "Track%02u.cda", static_cast<unsigned>(i + 1));
        ASSERT_TRUE(testsupport::WriteFileBytes(
            folder / name,
            testsupport::MakeCdaFile(static_cast<unsigned>(i + 1), startFrames[i] - 150, end - startFrames[i])));
    }
}

std::string Text(const std::vector<CCDDBTrackPosition>& positions)
{
    // The numbers are not padded and a space follows each position, the last one too: frame 625
    // gives "0:8:25 ".
    std::string text;
    for (const CCDDBTrackPosition& p : positions)
        text += std::to_string(p.minute) + ":" + std::to_string(p.second) + ":" + std::to_string(p.frame) + " ";
    return text;
}

}  // namespace

TEST(CdaTableOfContents, KnownDiscsGiveTheirPublishedIds)
{
    // Ten starts, from 2 s to 2432 s, each 17 frames past the second. The ID counts whole seconds,
    // so these frames drop out: 2730 - 2 = 2728 = 0xaa8 is the middle of 0x6e0aa80a. The low byte
    // is the track count, the high byte the digit sum of the starts: 2 + 8 * 11 + 20 = 110 = 0x6e.
    std::vector<unsigned> ten;
    for (unsigned s = 2; s < 2700; s += 270)
        ten.push_back(s * 75 + 17);
    // Starts 36 s apart. Their digit sums add up to more than a byte holds, so this case needs the
    // sum taken modulo 255.
    std::vector<unsigned> many;
    for (unsigned i = 0; i < 99; ++i)
        many.push_back((2 + i * 36) * 75);
    const struct
    {
        const char* name;
        std::vector<unsigned> starts;
        unsigned leadOut;
        DWORD id;
    } cases[] = {
        {"one track of 30 s", {150}, 32 * 75, 0x02001e01},
        {"ten tracks to 45:30", ten, 2730 * 75 + 40, 0x6e0aa80a},
        {"99 tracks", many, 3640 * 75, 0x6f0e3663},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteTracks(folder, c.starts, c.leadOut);
        std::vector<CCDDBTrackPosition> positions;
        ASSERT_EQ(CdaTable::Read, ReadCdaTableOfContents(folder.Path(), positions));
        ASSERT_EQ(c.starts.size() + 1, positions.size());
        EXPECT_EQ(c.id, CCDDB::ComputeDiscId(positions));
    }
}

// The lengths 150, 225 and 100 add up behind the 150 frames of lead-in to 150, 300, 525 and 625.
// The folder is given with a trailing backslash here and without one in the other tests; both
// forms must work.
TEST(CdaTableOfContents, StartsCountTheLeadInAndTheLeadOutFollowsTheLastTrack)
{
    TempFolder folder;
    testsupport::WriteCdImage(folder.Path(), {150, 225, 100});
    std::vector<CCDDBTrackPosition> positions;
    ASSERT_EQ(CdaTable::Read, ReadCdaTableOfContents(folder.Path() + CString("\\"), positions));
    EXPECT_EQ("0:2:0 0:4:0 0:7:0 0:8:25 ", Text(positions));
}

// Missing means that no track file could be read, Refused that the files were read but describe no
// possible disc. The track at 449000 starts in range, but 449000 + 150 + 850 = 450000 frames is
// 100:00:00, one frame too far.
TEST(CdaTableOfContents, FoldersWithoutAUsableDisc)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        CdaTable result;
    } cases[] = {
        {"no track files", {}, CdaTable::Missing},
        {"not a track file", {{"Track01.cda", std::string(44, 'x')}}, CdaTable::Missing},
        {"a track file cut short",
         {{"Track01.cda", testsupport::MakeCdaFile(1, 0, 75).substr(0, 40)}},
         CdaTable::Missing},
        {"a track of no length", {{"Track01.cda", testsupport::MakeCdaFile(1, 0, 0)}}, CdaTable::Refused},
        {"a track beyond 99:59:74",
         {{"Track01.cda", testsupport::MakeCdaFile(1, 0, 75)},
          {"Track02.cda", testsupport::MakeCdaFile(2, 449000, 850)}},
         CdaTable::Refused},
        {"a track of 4 G sectors",
         {{"Track01.cda", testsupport::MakeCdaFile(1, 0xFFFFFF00u, 0xFFFFFFFFu)}},
         CdaTable::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        for (const auto& [name, bytes] : c.files)
            ASSERT_TRUE(testsupport::WriteFileBytes(folder / name.c_str(), bytes));
        // Starts with one entry, so the empty list below shows that a failed read clears what the
        // caller passed in.
        std::vector<CCDDBTrackPosition> positions(1);
        EXPECT_EQ(c.result, ReadCdaTableOfContents(folder.Path(), positions));
        EXPECT_TRUE(positions.empty());
    }
}

// Only the order of the starts counts, so a gap between two tracks is accepted. The negative
// length must be caught before 32-bit sums wrap: 150 + 150 + 0xFFFFFF00 would become 44, which
// looks like an ordinary frame.
TEST(CdaTableOfContents, TrackStartsMustAscend)
{
    struct Track
    {
        unsigned start;
        unsigned sectors;
    };
    const struct
    {
        const char* name;
        std::vector<Track> tracks;
        CdaTable result;
    } cases[] = {
        {"ascending", {{0, 150}, {150, 225}, {375, 300}}, CdaTable::Read},
        {"ascending with a gap", {{0, 150}, {1000, 75}}, CdaTable::Read},
        {"equal starts", {{0, 150}, {150, 225}, {150, 300}}, CdaTable::Refused},
        {"descending", {{1000, 150}, {150, 225}, {0, 75}}, CdaTable::Refused},
        {"the last track before the first", {{3000, 150}, {3150, 75}, {10, 75}}, CdaTable::Refused},
        {"a negative length", {{0, 150}, {150, 0xFFFFFF00u}}, CdaTable::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        for (size_t i = 0; i < c.tracks.size(); ++i) {
            char name[16];
            std::snprintf(name, sizeof(name), "Track%02u.cda", static_cast<unsigned>(i + 1));
            ASSERT_TRUE(testsupport::WriteFileBytes(
                folder / name,
                testsupport::MakeCdaFile(static_cast<unsigned>(i + 1), c.tracks[i].start, c.tracks[i].sectors)));
        }
        std::vector<CCDDBTrackPosition> positions(1);
        EXPECT_EQ(c.result, ReadCdaTableOfContents(folder.Path(), positions));
        EXPECT_EQ(c.result == CdaTable::Read ? c.tracks.size() + 1 : 0u, positions.size());
    }
}

// With track 2 gone, track 3 is ignored although its file is still there, and the lead-out is the
// end of track 1, frame 300 or 0:4:0.
TEST(CdaTableOfContents, TracksEndAtTheFirstMissingNumber)
{
    TempFolder folder;
    WriteTracks(folder, {150, 300, 450}, 600);
    ASSERT_TRUE(DeleteFileA(folder / "Track02.cda"));
    std::vector<CCDDBTrackPosition> positions;
    ASSERT_EQ(CdaTable::Read, ReadCdaTableOfContents(folder.Path(), positions));
    EXPECT_EQ("0:2:0 0:4:0 ", Text(positions));
}

TEST(DiscTableOfContents, ADriveWithoutMciIsReadFromItsTrackFiles)
{
    TempFolder disc;
    testsupport::WriteCdImage(disc.Path(), {150, 225});
    testsupport::MappedDrive drive(disc.Path());
    ASSERT_TRUE(drive.IsMapped());
    CDiscTableOfContents toc;
    std::vector<CCDDBTrackPosition> positions;
    // Set to a failure first, so the 0 expected below must come from ReadToc; the blank drive is
    // tested the other way round, from 0.
    DWORD error = 1;
    ASSERT_TRUE(toc.ReadToc(drive.Letter() + ":", positions, error));
    EXPECT_EQ("0:2:0 0:4:0 0:7:0 ", Text(positions));
    EXPECT_EQ(0u, error);

    TempFolder empty;
    testsupport::MappedDrive blank(empty.Path());
    ASSERT_TRUE(blank.IsMapped());
    error = 0;
    EXPECT_FALSE(toc.ReadToc(blank.Letter() + ":", positions, error));
    EXPECT_NE(0u, error) << "the device's error stays";
    EXPECT_FALSE(toc.ReadToc(nullptr, positions, error)) << "no drive, no track files";
}
