/*
 * Checks an ordered list of key and value strings: setting a key again overwrites its value where
 * it stands, a new key goes to the end, and keys match by exact case. Reads go through fixed-size
 * caller buffers, so long texts are cut. Most tests compare the complete list in order through
 * TagsOf, which also exposes an entry shared between copies.
 */
#include "DSLibMediaComment.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct Tag
{
    std::string key;
    std::string value;
};

// Walks the indexes from 0 to the count, with buffers of exactly the sizes that GetAt expects.
std::vector<Tag> TagsOf(CDSLibMediaComment& comment)
{
    LONG count = 0;
    EXPECT_EQ(S_OK, comment.GetCount(&count));
    std::vector<Tag> tags;
    for (LONG i = 0; i < count; ++i) {
        char key[CDSLibMediaComment::kKeyBufferSize];
        char value[CDSLibMediaComment::kValueBufferSize];
        EXPECT_EQ(S_OK, comment.GetAt(key, i, value));
        tags.push_back({key, value});
    }
    return tags;
}

// Needed by the vector comparison inside EXPECT_EQ; argument-dependent lookup finds it because it
// shares the namespace of Tag.
bool operator==(const Tag& a, const Tag& b)
{
    return a.key == b.key && a.value == b.value;
}

// GoogleTest picks this up by the same lookup and prints key=value instead of raw bytes when a
// comparison fails.
void PrintTo(const Tag& tag, std::ostream* out)
{
    *out << tag.key << "=" << tag.value;
}

}  // namespace

TEST(DSLibMediaComment, ReplacesAnExistingKeyInPlaceAndTellsCaseApart)
{
    CDSLibMediaComment comment;
    EXPECT_EQ(S_OK, comment.SetComment("Artist", "First"));
    EXPECT_EQ(S_OK, comment.SetComment("Title", "Song"));
    EXPECT_EQ(S_OK, comment.SetComment("artist", "Lower"));
    EXPECT_EQ(S_OK, comment.SetComment("Artist", "Second"));
    // The second Artist lands in entry 0 instead of a fourth entry, and the lower-case artist
    // stays separate.
    EXPECT_EQ((std::vector<Tag>{{"Artist", "Second"}, {"Title", "Song"}, {"artist", "Lower"}}), TagsOf(comment));

    EXPECT_EQ(S_OK, comment.Clear());
    EXPECT_TRUE(TagsOf(comment).empty());
}

TEST(DSLibMediaComment, CutsKeysAndValuesToTheirBuffers)
{
    CDSLibMediaComment comment;
    const std::string longKey(40, 'k');
    const std::string longValue(200, 'v');
    ASSERT_EQ(S_OK, comment.SetComment(longKey.c_str(), longValue.c_str()));

    // Guard bytes after each buffer show that nothing is written past it.
    char key[CDSLibMediaComment::kKeyBufferSize + 1];
    char value[CDSLibMediaComment::kValueBufferSize + 1];
    key[20] = '#';
    value[160] = '#';
    ASSERT_EQ(S_OK, comment.GetAt(key, 0, value));
    // 19 characters and the terminator fill the 20-byte key buffer; 159 and the terminator fill
    // the 160 bytes of the value.
    EXPECT_EQ(std::string(19, 'k'), key);
    EXPECT_EQ(std::string(159, 'v'), value);
    EXPECT_EQ('#', key[20]);
    EXPECT_EQ('#', value[160]);
}

TEST(DSLibMediaComment, RefusesNullArgumentsAndIndexesOutsideTheEntries)
{
    CDSLibMediaComment comment;
    char key[CDSLibMediaComment::kKeyBufferSize];
    char value[CDSLibMediaComment::kValueBufferSize];
    EXPECT_EQ(E_POINTER, comment.SetComment(nullptr, "v"));
    EXPECT_EQ(E_POINTER, comment.SetComment("k", nullptr));
    EXPECT_EQ(E_POINTER, comment.GetCount(nullptr));
    ASSERT_EQ(S_OK, comment.SetComment("k", "v"));
    EXPECT_EQ(E_POINTER, comment.GetAt(nullptr, 0, value));
    EXPECT_EQ(E_POINTER, comment.GetAt(key, 0, nullptr));
    // With one entry stored, 1 equals the count and is already outside.
    for (LONG index : {1L, -1L, LONG_MIN})
        EXPECT_EQ(E_FAIL, comment.GetAt(key, index, value)) << index;
}

TEST(DSLibMediaComment, CopiesAreIndependent)
{
    CDSLibMediaComment original;
    original.SetComment("Artist", "A");
    CDSLibMediaComment copy(original);
    copy.SetComment("Title", "T");
    CDSLibMediaComment assigned;
    assigned.SetComment("Old", "gone");
    assigned = copy;
    // Changed after both copies were taken, so shared storage would show up in them. Old must be
    // gone too, because assignment replaces the entries and does not merge them.
    original.SetComment("Artist", "changed");

    EXPECT_EQ((std::vector<Tag>{{"Artist", "changed"}}), TagsOf(original));
    EXPECT_EQ((std::vector<Tag>{{"Artist", "A"}, {"Title", "T"}}), TagsOf(copy));
    EXPECT_EQ((std::vector<Tag>{{"Artist", "A"}, {"Title", "T"}}), TagsOf(assigned));
}

TEST(DSLibMediaComment, KeepsEveryKeySetFromSeveralThreads)
{
    CDSLibMediaComment comment;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&comment, t] {
            // i % 50 makes a thread write its 50 keys four times over, and the thread number keeps
            // the keys of different threads apart. 4 * 50 = 200 entries must remain; a lost insert
            // or a doubled key would change the count.
            for (int i = 0; i < 200; ++i) {
                const std::string key = std::to_string(t) + "-" + std::to_string(i % 50);
                comment.SetComment(key.c_str(), "v");
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    LONG count = 0;
    EXPECT_EQ(S_OK, comment.GetCount(&count));
    EXPECT_EQ(200, count);
}
