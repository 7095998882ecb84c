/*
 * Checks the records that describe an audio job: an item with its source and time span, a job with
 * its items, settings and tags, and the encoder configuration of fixed size. No disc is read and
 * no encoder started. The tests look at the values a record starts with, at what adding, copying
 * or loading does to it, and at how it returns to its first state. A job keeps totalLength in step
 * with its items, with -1 standing for an empty list.
 */
#include "DSLibAvEncConfig.h"
#include "DSLibDvdAudioJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Times count units of 100 ns, so a second is ten million of them.
const LONGLONG kSecond = 10000000;

DSLibDvdAudioItem Segment(LONGLONG begin, LONGLONG end)
{
    DSLibDvdAudioItem item;
    item.begin = begin;
    item.end = end;
    return item;
}

}  // namespace

TEST(DSLibDvdAudioItem, StartsResetAndCopiesEveryField)
{
    DSLibDvdAudioItem item;
    EXPECT_TRUE(item.sourcePath.empty());
    EXPECT_EQ(GUID_NULL, item.sourceKind);
    EXPECT_EQ(1, item.cd);
    EXPECT_EQ(0, item.refused);
    EXPECT_EQ(-1, item.title);
    EXPECT_EQ(-1, item.secondNumber);
    EXPECT_EQ(-1, item.audioIndex);
    EXPECT_EQ(0, item.streamId);
    EXPECT_EQ(-1, item.begin);
    EXPECT_EQ(-1, item.end);
    EXPECT_EQ(-1, item.codecInfo.kind);
    EXPECT_EQ(-1, item.codecInfo.index);
    // With no indexes in the list the result is -1.
    EXPECT_EQ(-1, item.GetFirstIndex());

    item.sourcePath = "D:\\VIDEO_TS";
    item.sourceKind = DSLIB_SOURCE_DVD_VIDEO;
    item.indexes = {4, 2};
    item.secondIndexes = {9};
    item.title = 3;
    wcscpy(item.codecInfo.name, L"Codec");
    DSLibDvdAudioItem copy(item);
    // The copy must own its lists: clearing this one may not take away the copy's 4, which is
    // first in the list though not the smallest.
    item.indexes.clear();
    EXPECT_EQ("D:\\VIDEO_TS", copy.sourcePath);
    EXPECT_EQ(DSLIB_SOURCE_DVD_VIDEO, copy.sourceKind);
    EXPECT_EQ(4, copy.GetFirstIndex());
    EXPECT_EQ(std::vector<LONG>{9}, copy.secondIndexes);
    EXPECT_EQ(3, copy.title);
    EXPECT_STREQ(L"Codec", copy.codecInfo.name);

    copy.Reset();
    EXPECT_TRUE(copy.sourcePath.empty());
    EXPECT_TRUE(copy.secondIndexes.empty());
    EXPECT_EQ(-1, copy.title);
    EXPECT_STREQ(L"", copy.codecInfo.name);
}

TEST(DSLibDvdAudioJob, SumsTheSpansOfItsItems)
{
    DSLibDvdAudioJob job;
    EXPECT_EQ(-1, job.totalLength);
    job.AddItem(Segment(0, 10 * kSecond));
    job.AddItem(Segment(20 * kSecond, 25 * kSecond));
    // 10 s and 5 s make 15 s. The initial -1 only marks the empty list and is not added in, or
    // this would be 149999999.
    EXPECT_EQ(150000000, job.totalLength);
    // Such an item is accepted and counts as -2 s, which takes the total from 15 s down to 13 s.
    EXPECT_EQ(S_OK, job.AddItem(Segment(30 * kSecond, 28 * kSecond))) << "an end before the begin";
    EXPECT_EQ(130000000, job.totalLength);

    EXPECT_EQ(S_OK, job.ClearItems());
    EXPECT_EQ(-1, job.totalLength);
    EXPECT_EQ(nullptr, job.GetItem(0));
}

TEST(DSLibDvdAudioJob, GivesItemsOnlyInsideTheList)
{
    DSLibDvdAudioJob job;
    job.AddItem(Segment(0, 1));
    job.AddItem(Segment(5, 9));
    ASSERT_NE(nullptr, job.GetItem(1));
    EXPECT_EQ(5, job.GetItem(1)->begin);
    // The first index past the end, the one before the start and the lowest LONG all give null.
    for (LONG index : {2L, -1L, LONG_MIN})
        EXPECT_EQ(nullptr, job.GetItem(index)) << index;
}

TEST(DSLibDvdAudioJob, ResetsItsSettingsAndCopiesTagsAndItems)
{
    DSLibDvdAudioJob job;
    EXPECT_EQ(-1, job.bitrate);
    EXPECT_EQ(-1, job.channels);
    EXPECT_EQ(-1, job.sampleRate);
    EXPECT_EQ(0, job.vbr);
    EXPECT_EQ(1000, job.vbrQuality);
    EXPECT_EQ(0, job.outputSize);

    ASSERT_EQ(S_OK, DSLibAssignStringChecked(job.destination, "C:\\out\\a.mp3"));
    job.bitrate = 192;
    job.channels = 2;
    job.sampleRate = 44100;
    job.tags.SetComment("Artist", "A");
    job.AddItem(Segment(0, kSecond));
    // {8F1C0B52-1D77-4E0B-9A3D-5C6E7F809102} as four words in memory order.
    const GUID format = {0x8F1C0B52, 0x1D77, 0x4E0B, {0x9A, 0x3D, 0x5C, 0x6E, 0x7F, 0x80, 0x91, 0x02}};
    // On a little-endian machine the second word is 0x4E0B1D77, as the two 16-bit fields share it
    // with the first one in the low half. SetOutputFormat has to put the words back in the same
    // order.
    DWORD words[4];
    std::memcpy(words, &format, sizeof(words));
    EXPECT_EQ(S_OK, job.SetOutputFormat(words[0], words[1], words[2], words[3]));
    EXPECT_EQ(format, job.outputFormat);

    DSLibDvdAudioJob copy;
    // Assigned in a separate statement so that the assignment operator is tested and not the copy
    // constructor.
    copy = job;
    LONG bitrate = 0, channels = 0, sampleRate = 0;
    EXPECT_EQ(S_OK, copy.GetAudioParams(&bitrate, &channels, &sampleRate));
    EXPECT_EQ(192, bitrate);
    EXPECT_EQ(2, channels);
    EXPECT_EQ(44100, sampleRate);
    // A caller may pass null for values it does not want.
    EXPECT_EQ(S_OK, copy.GetAudioParams(nullptr, nullptr, nullptr));
    LONG tags = 0;
    copy.tags.GetCount(&tags);
    EXPECT_EQ(1, tags);
    EXPECT_EQ(1u, copy.items.size());
    EXPECT_EQ("C:\\out\\a.mp3", copy.destination);

    job.Reset();
    EXPECT_TRUE(job.destination.empty());
    EXPECT_EQ(GUID_NULL, job.outputFormat);
    EXPECT_EQ(-1, job.bitrate);
    EXPECT_EQ(-1, job.totalLength);
    job.tags.GetCount(&tags);
    EXPECT_EQ(0, tags);
    copy.tags.GetCount(&tags);
    EXPECT_EQ(1, tags) << "the copy keeps its own tags";
}

TEST(DSLibAssignString, ReplacesTheTextAndRefusesNullWhenChecked)
{
    std::string text = "old";
    DSLibAssignString(text, nullptr);
    EXPECT_TRUE(text.empty());
    DSLibAssignString(text, "new");
    EXPECT_EQ("new", text);
    // The checked form refuses null and keeps the old text, where the unchecked one above empties
    // it.
    EXPECT_EQ(E_POINTER, DSLibAssignStringChecked(text, nullptr));
    EXPECT_EQ("new", text);
}

TEST(DSLibLoadAvEncConfig, TakesOnlyARecordOfExactlyItsSize)
{
    struct Case
    {
        size_t size;
        LONG storedVersion;
        HRESULT result;
    };
    // 180 bytes load whatever the version, here 7. One byte less gives E_FAIL with version 1 but
    // E_INVALIDARG with version 5, and 3 bytes do not even hold the whole 4-byte version.
    const Case cases[] = {
        {180, 7, S_OK},         {179, 1, E_FAIL},     {179, 5, E_INVALIDARG},
        {181, 2, E_INVALIDARG}, {3, 1, E_INVALIDARG}, {0, 1, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        // Larger than the longest size tried, 181, so no case describes bytes outside the array.
        BYTE stored[200];
        std::memset(stored, 0xAB, sizeof(stored));
        std::memcpy(stored, &c.storedVersion, sizeof(LONG));
        DSLibAvEncConfig config;
        // Filled with a pattern first, so a failed load passes only if it puts the defaults back;
        // leaving the record alone would not do.
        config.version = 0x55555555;
        std::fill(std::begin(config.data), std::end(config.data), BYTE(0x55));
        EXPECT_EQ(c.result, DSLibLoadAvEncConfig(&config, stored, c.size)) << c.size;
        if (c.result == S_OK) {
            EXPECT_EQ(0, std::memcmp(&config, stored, sizeof(config)));
            continue;
        }
        const DSLibAvEncConfig reset;
        EXPECT_EQ(1, reset.version);
        EXPECT_EQ(0, std::memcmp(&config, &reset, sizeof(config))) << c.size;
    }
}
