// The file-list block: its bytes, and the names read from the blocks of this
// and other programs, with names outside the ANSI code page.
#include "DragDropTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace std::string_literals;

namespace {

// Builds file-list blocks with helpers that lay them out in different ways and checks both
// directions: the bytes that the program's own block holds, and the names that
// KorReadFileListBlock gets back. Names and BlockBytes turn an MFC array and a global memory block
// into standard types, so that whole results compare in one expectation. The foreign-name tests
// share a fixture that makes a real file, because a short path exists only for a file on disk.
// Each test frees the blocks it made.
std::vector<CString> Names(const CStringArray& array)
{
    return std::vector<CString>(array.GetData(), array.GetData() + array.GetSize());
}

std::string BlockBytes(HGLOBAL hBlock)
{
    // The size is given explicitly because the block is full of zero bytes, at which a plain C
    // string would stop.
    std::string bytes(static_cast<const char*>(GlobalLock(hBlock)), GlobalSize(hBlock));
    GlobalUnlock(hBlock);
    return bytes;
}

std::string Utf16Bytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

struct BlockCase
{
    std::vector<CString> paths;
    std::wstring names;
};

TEST(KorFileListBlock, HoldsTheHeaderThenEachNameWideWithItsNulThenOneMore)
{
    // Names at offset 20, drop point 0,0, client area, wide names.
    const std::string header = "\x14\0\0\0"
                               "\0\0\0\0\0\0\0\0"
                               "\0\0\0\0"
                               "\x01\0\0\0"s;
    // An empty list still has its closing nul. With names, the last one is followed by two: its
    // own and the one that ends the list.
    const BlockCase cases[] = {
        {{}, L"\0"s},
        {{"C:\\a.mp3"}, L"C:\\a.mp3\0\0"s},
        {{"C:\\a", "D:\\music\\b c.wav", "E:\\"}, L"C:\\a\0D:\\music\\b c.wav\0E:\\\0\0"s},
        {{"C:\\caf\xE9.mp3"}, L"C:\\caf\u00E9.mp3\0\0"s},
    };
    for (const auto& c : cases) {
        HGLOBAL hBlock = OwnFileListBlock(c.paths);
        ASSERT_NE(nullptr, hBlock);
        const std::string expected = header + Utf16Bytes(c.names);
        const std::string bytes = BlockBytes(hBlock);
        // GlobalSize may report more than was asked for, so only the leading bytes are compared.
        ASSERT_GE(bytes.size(), expected.size());
        EXPECT_EQ(expected, bytes.substr(0, expected.size())) << c.paths.size() << " paths";
        GlobalFree(hBlock);
    }
}

struct ReadCase
{
    const char* what;
    // A function rather than a handle, so that a block is allocated only when its case runs and is
    // freed in the same round.
    std::function<HGLOBAL()> block;
    BOOL read;
    std::vector<CString> names;
};

TEST(KorFileListBlock, ReadsTheNamesOfOwnWideAndAnsiBlocks)
{
    const std::vector<CString> expected = {"C:\\a.mp3", "D:\\caf\xE9\\b c.wav"};
    const ReadCase cases[] = {
        {"own", [&] { return OwnFileListBlock(expected); }, TRUE, expected},
        {"wide",
         [] {
             return WideFileListBlock({L"C:\\a.mp3", L"D:\\caf\u00E9\\b c.wav"});
         },
         TRUE, expected},
        {"ansi",
         [] {
             return AnsiFileListBlock({"C:\\a.mp3", "D:\\caf\xE9\\b c.wav"});
         },
         TRUE, expected},
        {"shorter than its header", [] { return GlobalAlloc(GHND, 8); }, FALSE, {}},
    };
    for (const auto& c : cases) {
        HGLOBAL hBlock = c.block();
        CStringArray names;
        // The old entry must be gone after a read, and also after a refused one: the 8-byte block,
        // smaller than the 20-byte header, expects an empty list.
        names.Add("stale");
        EXPECT_EQ(c.read, KorReadFileListBlock(hBlock, names)) << c.what;
        EXPECT_EQ(c.names, Names(names)) << c.what;
        GlobalFree(hBlock);
    }
}

// A file whose name the ANSI code page cannot hold (Wine gives it a short name).
class ForeignName : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(file.made) << "the name must lie outside the ANSI code page"; }

    // Must stand before the file, whose initialiser uses it; members are made in the order of
    // their declaration.
    testsupport::TempFolder folder;
    ForeignFile file{folder, L"\u0416\u03A9\u65E5 track.txt"};
    const std::wstring& path = file.path;
};

TEST_F(ForeignName, ComesAsItsShortPathWhichOpensTheSameFile)
{
    HGLOBAL hBlock = WideFileListBlock({path});
    CStringArray names;
    ASSERT_TRUE(KorReadFileListBlock(hBlock, names));
    GlobalFree(hBlock);
    ASSERT_EQ(1, names.GetSize());
    // A question mark is what a conversion to the code page puts in place of a character it cannot
    // hold.
    EXPECT_EQ(-1, names[0].Find('?')) << names[0].GetString();
    WCHAR shortPath[MAX_PATH];
    ASSERT_NE(0u, GetShortPathNameW(path.c_str(), shortPath, MAX_PATH));
    EXPECT_EQ(std::wstring(shortPath), Wide(names[0]));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(names[0]));
}

TEST_F(ForeignName, WithoutAShortPathRefusesTheWholeList)
{
    // Never created, so it has no short path. The first path alone could be read, yet it must not
    // come back as half a list.
    const std::wstring missing = Wide(folder.Path()) + L"\\\u0416\u03A9\u65E5 gone.txt";
    HGLOBAL hBlock = WideFileListBlock({path, missing});
    CStringArray names;
    EXPECT_FALSE(KorReadFileListBlock(hBlock, names));
    EXPECT_EQ(0, names.GetSize());
    GlobalFree(hBlock);
}

}  // namespace
