/*
 * Checks who owns a media type's format block and how far the block is read. MakeWaveType builds a
 * PCM type whose block holds a known byte pattern, so the tests can tell copied bytes from zeroed
 * and untouched ones. The same type then serves for copying and moving, for reading the block as a
 * record, for pattern matching and for copies in task memory.
 */
#include "DShowMediaType.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// blockSize must not exceed 64, the size of the local block. Byte i is 0xA0 + i, so the values run
// from 0xA0 to 0xDF and none is zero or 0x55.
CMediaType MakeWaveType(ULONG blockSize)
{
    BYTE block[64];
    for (ULONG i = 0; i < sizeof(block); ++i)
        block[i] = static_cast<BYTE>(0xA0 + i);
    CMediaType type;
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_PCM;
    type.SetFormat(FORMAT_WaveFormatEx, block, blockSize);
    return type;
}

}  // namespace

TEST(MediaType, CopiesOwnTheirFormatBlock)
{
    CMediaType original = MakeWaveType(18);
    CMediaType copy(original);
    EXPECT_NE(original.pbFormat, copy.pbFormat);
    ASSERT_EQ(18u, copy.cbFormat);
    EXPECT_EQ(0, memcmp(original.pbFormat, copy.pbFormat, 18));

    CMediaType assigned;
    assigned = copy;
    copy.Clear();
    EXPECT_EQ(nullptr, copy.pbFormat);
    ASSERT_EQ(18u, assigned.cbFormat);
    EXPECT_EQ(0, memcmp(original.pbFormat, assigned.pbFormat, 18));

    CMediaType moved(std::move(assigned));
    // The move takes the block over and leaves the source empty, so that only one of the two frees
    // it.
    EXPECT_EQ(nullptr, assigned.pbFormat);
    EXPECT_EQ(0u, assigned.cbFormat);
    EXPECT_EQ(18u, moved.cbFormat);
}

TEST(MediaType, FormatBlocksAreReadOnlyWithinTheirSize)
{
    // WAVEFORMATEX has 18 bytes. A block of 14 fills the first 14 and the last 4 become zero; a
    // block of 40 is cut at 18.
    struct Case
    {
        ULONG blockSize;
        ULONG copied;
    } cases[] = {{14, 14}, {16, 16}, {18, 18}, {40, 18}};
    for (const Case& c : cases) {
        const CMediaType type = MakeWaveType(c.blockSize);
        struct
        {
            WAVEFORMATEX format;
            BYTE guard[8];
        } target;
        std::memset(&target, 0x55, sizeof(target));
        EXPECT_EQ(c.copied, CopyFormatPrefix(type, FORMAT_WaveFormatEx, target.format)) << c.blockSize;
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&target.format);
        for (ULONG i = 0; i < sizeof(WAVEFORMATEX); ++i)
            EXPECT_EQ(i < c.copied ? static_cast<BYTE>(0xA0 + i) : 0, bytes[i]) << c.blockSize << " byte " << i;
        for (BYTE guard : target.guard)
            EXPECT_EQ(0x55, guard) << "written past the record, block " << c.blockSize;
        // A direct view of the block as a record is given only when the whole record is there, so
        // blocks of 14 and 16 give null.
        EXPECT_EQ(c.blockSize >= sizeof(WAVEFORMATEX),
                  FormatBlockAs<WAVEFORMATEX>(type, FORMAT_WaveFormatEx) != nullptr);
    }
    WAVEFORMATEX other;
    // The size would fit, but the format GUID is another one, so nothing is copied.
    EXPECT_EQ(0u, CopyFormatPrefix(MakeWaveType(18), FORMAT_VideoInfo, other));
}

TEST(MediaType, PatternsMatchOnTheGuidsTheySet)
{
    const CMediaType wave = MakeWaveType(18);
    // GUID_NULL in the pattern stands for any value. The GUIDs that are set must all be equal, so
    // the right major type with another subtype fails.
    struct Case
    {
        GUID major, subtype, format;
        bool matches;
    } cases[] = {
        {GUID_NULL, GUID_NULL, GUID_NULL, true},
        {MEDIATYPE_Audio, GUID_NULL, GUID_NULL, true},
        {MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, true},
        {MEDIATYPE_Video, GUID_NULL, GUID_NULL, false},
        {MEDIATYPE_Audio, MEDIASUBTYPE_MPEG1AudioPayload, GUID_NULL, false},
        {GUID_NULL, GUID_NULL, FORMAT_VideoInfo, false},
    };
    for (const Case& c : cases) {
        AM_MEDIA_TYPE pattern = {};
        pattern.majortype = c.major;
        pattern.subtype = c.subtype;
        pattern.formattype = c.format;
        EXPECT_EQ(c.matches, MediaTypeMatchesPattern(wave, pattern)) << &c - cases;
    }
}

TEST(MediaType, TaskMemoryCopiesRoundTrip)
{
    const CMediaType wave = MakeWaveType(18);
    AM_MEDIA_TYPE* copy = CreateMediaType(&wave);
    ASSERT_TRUE(copy != nullptr);
    EXPECT_EQ(MEDIATYPE_Audio, copy->majortype);
    ASSERT_EQ(18u, copy->cbFormat);
    EXPECT_EQ(0, memcmp(wave.pbFormat, copy->pbFormat, 18));
    DeleteMediaType(copy);
    DeleteMediaType(nullptr);
}
