/*
 * Checks KorDecompressGzipFile by its return code and by the bytes it leaves in the destination: 0
 * for success, 512 when the source or the destination cannot be opened, 2048 when the data is
 * damaged or too long. The tests pack a text with zlib through WriteGzip, or write raw bytes, in a
 * temporary folder and read the destination back. After a 2048 the part unpacked so far has to
 * stay, and IsPrefixOf tells whether it is a true beginning of the text.
 */
#include "KorGzip.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {

// Text that does not compress to nothing: numbered lines with a
// pseudo-random tail, several reader blocks long.
std::string SampleContent()
{
    std::string text;
    // The fixed seed makes each call return the same text. A line takes 48 characters plus the
    // digits of its number, so the result ends less than one line past 200000.
    unsigned seed = 12345;
    for (int line = 0; text.size() < 200000; ++line) {
        text += "File" + std::to_string(line) + "=http://127.0.0.1/";
        for (int i = 0; i < 24; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += static_cast<char>('a' + (seed >> 16) % 26);
        }
        text += "\r\n";
    }
    return text;
}

// The ASSERT macros need a function returning void, and a failure leaves only this helper: the
// calling test goes on.
void WriteGzip(LPCSTR path, const std::string& content)
{
    gzFile out = gzopen(path, "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(gzwrite(out, content.data(), static_cast<unsigned>(content.size())), static_cast<int>(content.size()));
    // gzclose flushes the remaining data and writes the trailer, so the file is complete only when
    // it succeeds.
    ASSERT_EQ(gzclose(out), Z_OK);
}

// An empty part counts as a prefix too, so callers also check a minimum size.
bool IsPrefixOf(const std::string& part, const std::string& whole)
{
    return whole.compare(0, part.size(), part) == 0 && part.size() <= whole.size();
}

}  // namespace

TEST(KorGzip, UnpacksIntoTheDestinationReplacingItsContent)
{
    TempFolder folder;
    const std::string content = SampleContent();
    WriteGzip(folder / "list.pls.gz", content);
    ASSERT_LT(ReadFileBytes(folder / "list.pls.gz").size(), content.size());
    // The old destination is twice as long as the new content, so a tail that was not cut off
    // would show.
    ASSERT_TRUE(WriteFileBytes(folder / "list.pls", content + content));

    EXPECT_EQ(KorDecompressGzipFile(folder / "list.pls.gz", folder / "list.pls"), 0);
    EXPECT_TRUE(ReadFileBytes(folder / "list.pls") == content);
}

TEST(KorGzip, PlainSourcesAreCopiedUnchanged)
{
    TempFolder folder;
    // The second text needs its explicit length of 9 because of the zero byte inside. It begins
    // with 0x1f, the first byte of the gzip signature, but not with the second, 0x8b. The empty
    // text comes last, when copy.pls still holds the previous bytes and has to be emptied.
    const std::string plains[] = {"[playlist]\r\nNumberOfEntries=0\r\n", std::string("\x1f\x00 binary", 9), ""};
    for (const std::string& plain : plains) {
        ASSERT_TRUE(WriteFileBytes(folder / "plain.pls", plain));
        EXPECT_EQ(KorDecompressGzipFile(folder / "plain.pls", folder / "copy.pls"), 0);
        EXPECT_EQ(ReadFileBytes(folder / "copy.pls"), plain);
        EXPECT_TRUE(testsupport::FileExistsAt(folder / "copy.pls"));
    }
}

TEST(KorGzip, MissingSourceLeavesTheDestinationAsItWas)
{
    TempFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder / "list.pls", "keep me"));
    // The destination may be neither emptied nor created when the source is missing, so the source
    // has to be opened first.
    EXPECT_EQ(KorDecompressGzipFile(folder / "missing.gz", folder / "list.pls"), 512);
    EXPECT_EQ(ReadFileBytes(folder / "list.pls"), "keep me");

    EXPECT_EQ(KorDecompressGzipFile(folder / "missing.gz", folder / "new.pls"), 512);
    EXPECT_FALSE(testsupport::FileExistsAt(folder / "new.pls"));
}

TEST(KorGzip, DestinationThatCannotBeCreatedGives512)
{
    TempFolder folder;
    WriteGzip(folder / "list.pls.gz", "[playlist]\r\n");
    EXPECT_EQ(KorDecompressGzipFile(folder / "list.pls.gz", folder / "no-such-folder\\list.pls"), 512);
}

TEST(KorGzip, CorruptDataGives2048AndKeepsWhatWasWritten)
{
    TempFolder folder;
    const std::string content = SampleContent();
    WriteGzip(folder / "list.pls.gz", content);
    std::string packed = ReadFileBytes(folder / "list.pls.gz");
    // A gzip member ends with four bytes of CRC and four of length, so size minus 8 is the first
    // CRC byte. The compressed data stays intact and the mismatch shows only at its end.
    packed[packed.size() - 8] ^= 0x55;  // the CRC of the trailer
    ASSERT_TRUE(WriteFileBytes(folder / "list.pls.gz", packed));

    EXPECT_EQ(KorDecompressGzipFile(folder / "list.pls.gz", folder / "list.pls"), 2048);
    const std::string written = ReadFileBytes(folder / "list.pls");
    EXPECT_GE(written.size(), 16384u);
    EXPECT_TRUE(IsPrefixOf(written, content));
}

TEST(KorGzip, TruncatedDataGives2048AndKeepsWhatCouldBeUnpacked)
{
    TempFolder folder;
    const std::string content = SampleContent();
    WriteGzip(folder / "list.pls.gz", content);
    const std::string packed = ReadFileBytes(folder / "list.pls.gz");
    ASSERT_TRUE(WriteFileBytes(folder / "list.pls.gz", packed.substr(0, packed.size() / 2)));

    EXPECT_EQ(KorDecompressGzipFile(folder / "list.pls.gz", folder / "list.pls"), 2048);
    const std::string written = ReadFileBytes(folder / "list.pls");
    EXPECT_GE(written.size(), 16384u);
    EXPECT_LT(written.size(), content.size());
    EXPECT_TRUE(IsPrefixOf(written, content));
}

TEST(KorGzip, OutputEndsAtTheLimit)
{
    TempFolder folder;
    const std::string most(static_cast<size_t>(KOR_GZIP_MAX_OUTPUT), 'a');
    const struct
    {
        std::string content;
        int result;
    } cases[] = {{most, 0}, {most + "a", 2048}};
    for (const auto& c : cases) {
        WriteGzip(folder / "list.pls.gz", c.content);
        // A run of one letter packs very small, so the limit has to be counted on the output and
        // not on the size of the source.
        ASSERT_LT(ReadFileBytes(folder / "list.pls.gz").size(), 65536u);
        ASSERT_TRUE(WriteFileBytes(folder / "plain.pls", c.content));
        for (const char* source : {"list.pls.gz", "plain.pls"}) {
            EXPECT_EQ(KorDecompressGzipFile(folder / source, folder / "list.pls"), c.result) << source;
            EXPECT_LE(ReadFileBytes(folder / "list.pls").size(), KOR_GZIP_MAX_OUTPUT) << source;
        }
    }
}

TEST(KorGzip, BytesAfterTheGzipDataAreDamageUnlessTheyAreAnotherMember)
{
    TempFolder folder;
    const std::string content = "[playlist]\r\nnumberofentries=1\r\nFile1=http://127.0.0.1/\r\n";
    WriteGzip(folder / "one.gz", content);
    const std::string packed = ReadFileBytes(folder / "one.gz");
    const struct
    {
        const char* name;
        std::string bytes;
        int result;
        std::string unpacked;
    } cases[] = {
        {"text", packed + "<html>", 2048, content},
        {"zero padding", packed + std::string(4, '\0'), 2048, content},
        {"second member", packed + packed, 0, content + content},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileBytes(folder / "list.pls.gz", c.bytes));
        EXPECT_EQ(KorDecompressGzipFile(folder / "list.pls.gz", folder / "list.pls"), c.result) << c.name;
        EXPECT_EQ(ReadFileBytes(folder / "list.pls"), c.unpacked) << c.name;
    }
}
