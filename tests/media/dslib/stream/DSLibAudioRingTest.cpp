/*
 * Fills the audio ring with short texts and reads it back, so that each letter shows which byte
 * survived and in what order. Allocate sets the room and empties the ring, Add overwrites the
 * oldest bytes, and Contents returns the rest, oldest first.
 */
#include "DSLibAudioRing.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

std::string Text(const std::vector<BYTE>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

void Add(CDSLibAudioRing& ring, const std::string& text)
{
    // Passes the characters without a terminating zero; an empty text becomes a sample of zero
    // bytes.
    ring.Add(reinterpret_cast<const BYTE*>(text.data()), text.size());
}

}  // namespace

TEST(AudioRing, KeepsTheMostRecentBytesOldestFirst)
{
    const struct
    {
        const char* name;
        // Added one after another to a ring of 8 bytes. "abcdef" and "ghij" make 10 bytes, so the
        // oldest two, "ab", are lost.
        std::vector<std::string> samples;
        const char* expected;
    } cases[] = {
        {"part full", {"abc"}, "abc"},
        {"nothing added", {}, ""},
        {"an empty sample", {"abc", ""}, "abc"},
        {"exactly full", {"abc", "defgh"}, "abcdefgh"},
        {"wrapped", {"abcdef", "ghij"}, "cdefghij"},
        {"wrapped twice", {"abcde", "fghij", "klmno", "pqrst"}, "mnopqrst"},
        {"wrapped to the start", {"abcde", "fghij", "klmnop"}, "ijklmnop"},
        {"a sample longer than the ring", {"ab", "cdefghijklm"}, "fghijklm"},
        {"after a sample longer than the ring", {"abcdefghijk", "xy"}, "fghijkxy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDSLibAudioRing ring;
        ASSERT_TRUE(ring.Allocate(8));
        for (const std::string& sample : c.samples)
            Add(ring, sample);
        EXPECT_EQ(c.expected, Text(ring.Contents()));
        EXPECT_EQ(8u, ring.Capacity());
    }
}

TEST(AudioRing, AllocatingEmptiesTheRing)
{
    CDSLibAudioRing ring;
    Add(ring, "abc");
    EXPECT_EQ("", Text(ring.Contents())) << "a ring without room keeps nothing";

    ASSERT_TRUE(ring.Allocate(4));
    Add(ring, "abcdef");
    ASSERT_TRUE(ring.Allocate(6));
    EXPECT_EQ("", Text(ring.Contents()));
    Add(ring, "xyz");
    EXPECT_EQ("xyz", Text(ring.Contents()));

    // A failed allocation does not keep the old buffer: the capacity drops to 0, "xyz" is gone,
    // and later samples are ignored.
    EXPECT_FALSE(ring.Allocate(static_cast<size_t>(std::numeric_limits<ptrdiff_t>::max() / 2)));
    EXPECT_EQ(0u, ring.Capacity());
    Add(ring, "abc");
    EXPECT_EQ("", Text(ring.Contents()));
}
