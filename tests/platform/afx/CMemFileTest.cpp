/*
 * Checks a memory file as a growing file and as a wrapper around a caller's buffer. The tests
 * follow length and position through writes, seeks and resizing, and then who holds the buffer
 * after a detach.
 */
#include <afx.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace {

std::string ReadAll(CFile& file)
{
    // Reads from the start whatever the current position, and leaves the position at the end.
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    UINT n = bytes.empty() ? 0 : file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes.substr(0, n);
}

}  // namespace

TEST(CMemFile, GrowsWhileWritingAndSeeksLikeAFile)
{
    CMemFile file(4);
    file.Write("hello world", 11);
    EXPECT_EQ(11u, file.GetLength());
    EXPECT_EQ(11u, file.GetPosition());

    char buf[16] = {};
    file.SeekToBegin();
    ASSERT_EQ(5u, file.Read(buf, 5));
    EXPECT_EQ("hello", std::string(buf, 5));
    EXPECT_EQ(6u, file.Seek(-5, CFile::end));
    ASSERT_EQ(5u, file.Read(buf, sizeof(buf)));
    EXPECT_EQ("world", std::string(buf, 5));
    EXPECT_EQ(0u, file.Read(buf, sizeof(buf)));

    // Writing after a seek past the end leaves zeros in the gap.
    file.Seek(2, CFile::current);
    // The position was 11 and moved to 13, so the write makes the length 14, with zeros at 11 and
    // 12.
    file.Write("!", 1);
    EXPECT_EQ(std::string("hello world\0\0!", 14), ReadAll(file));

    try {
        file.Seek(-1, CFile::begin);
        ADD_FAILURE() << "seek before the start";
    } catch (CFileException* e) {
        EXPECT_EQ(CFileException::badSeek, e->m_cause);
        e->Delete();
    }
}

TEST(CMemFile, SetLengthCutsAndExtends)
{
    CMemFile file;
    file.Write("abcdef", 6);
    file.SetLength(3);
    // Cutting pulls the position back from 6 to the new end.
    EXPECT_EQ(3u, file.GetPosition());
    EXPECT_EQ("abc", ReadAll(file));
    // The regained bytes must be zero; the old d and e may not reappear.
    file.SetLength(5);
    EXPECT_EQ(std::string("abc\0\0", 5), ReadAll(file));
}

TEST(CMemFile, AttachedBufferWithoutGrowthHasAFixedLength)
{
    BYTE buf[4] = {1, 2, 3, 4};
    // With no growth size the four bytes count as contents at once.
    CMemFile file(buf, sizeof(buf));
    EXPECT_EQ(4u, file.GetLength());
    file.Write("\x09", 1);
    EXPECT_EQ(9, buf[0]);

    file.SeekToEnd();
    try {
        file.Write("x", 1);
        ADD_FAILURE() << "wrote past a fixed buffer";
    } catch (CMemoryException* e) {
        e->Delete();
    }
    EXPECT_EQ(buf, file.Detach());
    EXPECT_EQ(0u, file.GetLength());
}

TEST(CMemFile, DetachHandsOverTheGrownBuffer)
{
    BYTE* start = static_cast<BYTE*>(malloc(2));
    CMemFile file;
    // With a growth size the buffer is mere room, so the length starts at 0. It must come from
    // malloc, as the file may reallocate it.
    file.Attach(start, 2, 16);
    EXPECT_EQ(0u, file.GetLength());
    std::string text(40, 'q');
    file.Write(text.data(), static_cast<UINT>(text.size()));
    EXPECT_EQ(40u, file.GetLength());

    BYTE* buffer = file.Detach();
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(text, std::string(reinterpret_cast<char*>(buffer), 40));
    // Growing from 2 to 40 bytes may have moved the block, so the detached pointer is freed and
    // not start.
    free(buffer);
    EXPECT_EQ(0u, file.GetLength());
}
