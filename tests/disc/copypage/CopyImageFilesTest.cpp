/*
 * Checks the files that go with a disc image: the path of the description beside it, whether that
 * description can be written, and the removal of images made during a copy. The path test works on
 * strings alone, while the other two use real files in a temporary folder.
 */
#include "CopyImageFiles.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

TEST(CopyImageFiles, TheDescriptionLiesBesideTheImageAsTheEngineNamesIt)
{
    const struct
    {
        LPCSTR image;
        LPCSTR description;
    } cases[] = {
        {"C:\\Discs\\temp.xmd", "C:\\Discs\\temp.xmf"},
        {"C:\\Discs\\Backup.XMD", "C:\\Discs\\Backup.xmf"},
        {"C:\\Discs\\temp", "C:\\Discs\\temp.xmf"},
        {"C:\\Discs\\temp.iso", "C:\\Discs\\temp.iso.xmf"},
        {"C:\\Discs\\temp.xmdx", "C:\\Discs\\temp.xmdx.xmf"},
        {"C:\\Discs\\temp.xmd.bak", "C:\\Discs\\temp.xmd.bak.xmf"},
        {"C:\\Old.xmd\\temp", "C:\\Old.xmd\\temp.xmf"},
    };
    // Only a final ".xmd", in either case, is replaced; after any other ending ".xmf" is added. A
    // dot in a folder name does not count.
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.description), CopyImageCompanionPath(c.image)) << c.image;
    EXPECT_EQ(CString("C:\\Users\\me\\Documents\\temp.xmd"), DefaultCopyImagePath("C:\\Users\\me\\Documents"));
}

TEST(CopyImageFiles, TheDescriptionCanBeWrittenUnlessItIsHeldOpen)
{
    testsupport::TempFolder folder;
    const CString image = folder / "disc.xmd";
    EXPECT_TRUE(CanWriteImageDescription(image));
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "disc.xmf", "description"));
    EXPECT_TRUE(CanWriteImageDescription(image));
    // Share mode 0 makes every other attempt to open the file fail while this handle is open.
    HANDLE held = CreateFileA(folder / "disc.xmf", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(CanWriteImageDescription(image));
    CloseHandle(held);
    // Asking must not empty or change a description that already exists.
    EXPECT_EQ("description", testsupport::ReadFileBytes(folder / "disc.xmf"));
}

TEST(CopyImageFiles, OnlyTheImagesMadeAreDeletedWithTheirDescriptions)
{
    testsupport::TempFolder folder;
    for (LPCSTR name : {"made.xmd", "made.xmf", "mine.xmd", "mine.xmf"})
        ASSERT_TRUE(testsupport::WriteFileBytes(folder / name, name));
    {
        CopyMadeImages made;
        made.Add(folder / "made.xmd");
        // Adding an image twice is allowed. The files go when the object is destroyed at the end
        // of this block.
        made.Add(folder / "made.xmd");
    }
    EXPECT_FALSE(testsupport::FileExistsAt(folder / "made.xmd"));
    EXPECT_FALSE(testsupport::FileExistsAt(folder / "made.xmf"));
    EXPECT_TRUE(testsupport::FileExistsAt(folder / "mine.xmd"));
    EXPECT_TRUE(testsupport::FileExistsAt(folder / "mine.xmf"));
}
