/*
 * Checks the stored form of the record list byte by byte, then feeds damaged versions of it to the
 * load. The stream holds a marker and a count, followed by a marker, a size and the contents for
 * each record. After any failed load the list must be empty, even if it held records before.
 */
#include "ArchiveBytes.h"

#include <ConvertInfo.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The cause expected for a wrong size or a negative count, as distinct from the library's own
// endOfFile.
const int kBadRecord = 42;
// Four little-endian values: marker 40816, count 1, marker 40816 again and size 180 (hex B4).
const char kHeaderHex[] = "70 9F 00 00 01 00 00 00 70 9F 00 00 B4 00 00 00";

DSLibAvEncConfig PatternRecord(BYTE first)
{
    DSLibAvEncConfig record;
    // Only the data is filled, and sums above 255 wrap round to 0. Different first values keep the
    // records distinguishable.
    for (size_t i = 0; i < sizeof(record.data); ++i)
        record.data[i] = static_cast<BYTE>(first + i);
    return record;
}

std::string RecordBytes(const DSLibAvEncConfig& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof(record));
}

// One stored record that claims the size given: a version 1 and at most 200 bytes.
std::string OneRecordOfSize(long size)
{
    // The claimed size and the bytes present can differ: a claim of 0x7FFFFFFF is backed by 200
    // bytes, and for 0 or -1 just the four bytes of the version follow.
    const long present = size < 200 ? size : 200;
    std::string record = Dword(1) + std::string(static_cast<size_t>(present > 4 ? present - 4 : 0), '\x5A');
    return Dword(40816) + Dword(1) + Dword(40816) + Dword(size) + record;
}

}  // namespace

TEST(AvEncConfListArchive, StoresMarkersSizesAndTheRecords)
{
    CAvEncConfList list;
    list.records.push_back(PatternRecord(0));
    const std::string bytes = StoreBytes([&](CArchive& ar) { list.Serialize(ar); });
    ASSERT_EQ(16u + 180u, bytes.size());
    EXPECT_EQ(kHeaderHex, Hex(bytes.substr(0, 16)));
    // The version, 1, comes from the record's own default; the pattern starts right after it.
    EXPECT_EQ(Hex(Bytes("01 00 00 00 00 01 02 03")), Hex(bytes.substr(16, 8)));
    EXPECT_EQ(RecordBytes(PatternRecord(0)), bytes.substr(16));
}

TEST(AvEncConfListArchive, LoadReplacesTheRecords)
{
    CAvEncConfList stored;
    stored.records = {PatternRecord(1), PatternRecord(7)};
    const std::string bytes = StoreBytes([&](CArchive& ar) { stored.Serialize(ar); });

    CAvEncConfList loaded;
    // This record must be gone after the load, which replaces the list and does not append to it.
    loaded.records.push_back(PatternRecord(99));
    ASSERT_EQ(-1, LoadCause(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    ASSERT_EQ(2u, loaded.records.size());
    EXPECT_EQ(RecordBytes(PatternRecord(1)), RecordBytes(loaded.records[0]));
    EXPECT_EQ(RecordBytes(PatternRecord(7)), RecordBytes(loaded.records[1]));
}

TEST(AvEncConfListArchive, ARecordOfAnotherSizeFailsTheLoadAndLeavesNoRecord)
{
    // The media library takes only whole records; above 180 nothing is read.
    const struct
    {
        long size;
        int cause;
    } cases[] = {{180, -1},        {100, kBadRecord}, {181, kBadRecord}, {0x7FFFFFFF, kBadRecord},
                 {-1, kBadRecord}, {0, kBadRecord}};
    for (const auto& c : cases) {
        CAvEncConfList list;
        list.records.push_back(PatternRecord(99));
        EXPECT_EQ(c.cause, LoadCause(OneRecordOfSize(c.size), [&](CArchive& ar) { list.Serialize(ar); })) << c.size;
        // Only the exact size of 180 leaves a record. In the other cases the one put in beforehand
        // disappears too.
        EXPECT_EQ(c.cause == -1 ? 1u : 0u, list.records.size()) << c.size;
    }
}

TEST(AvEncConfListArchive, CountsThatCannotBeRightFailTheLoad)
{
    // One complete record of 8 + 180 bytes. Cutting it to 100 leaves 92 bytes of contents, so the
    // load runs out of data in the middle.
    const std::string record = Dword(40816) + Dword(180) + RecordBytes(PatternRecord(0));
    const struct
    {
        const char* what;
        std::string bytes;
        int cause;
    } cases[] = {
        {"negative", Dword(40816) + Dword(-1) + record, kBadRecord},
        {"beyond the records", Dword(40816) + Dword(0x7FFFFFFF) + record, CArchiveException::endOfFile},
        {"record cut", Dword(40816) + Dword(1) + record.substr(0, 100), CArchiveException::endOfFile},
        {"no count", Dword(40816), CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        CAvEncConfList list;
        EXPECT_EQ(c.cause, LoadCause(c.bytes, [&](CArchive& ar) { list.Serialize(ar); })) << c.what;
        // With the count that is too large, the first record can be read in full, yet it must not
        // remain once the next one is missing.
        EXPECT_TRUE(list.records.empty()) << c.what;
    }
}
