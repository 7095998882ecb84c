// The pickers' rules without windows: the proposed file name, folder texts
// without their trailing backslash and what a validation says of a path.
#include "KorFileOrFolderRules.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Runs three window-free rules of the file and folder pickers over tables of cases: completing a
// file name, trimming a folder text and choosing a validation message. The first two only compare
// texts, so their paths need not exist. The validation test asks about the disk and therefore
// makes a file in a temporary folder first.
TEST(KorFileOrFolderRules, TheProposedNameGetsTheDefaultExtensionOnlyWhenItHasNone)
{
    // Only a dot in the last part of the path counts as an extension: "my.music" is a folder, so
    // "song" below it still gets ".mp3", while "song.wav" keeps its own.
    const struct
    {
        LPCSTR text;
        LPCSTR defaultExt;
        LPCSTR proposed;
    } cases[] = {
        {"C:\\out\\song", ".mp3", "C:\\out\\song.mp3"},
        // Without a default extension the name stays as it is (no stray "x").
        {"C:\\out\\song", "", "C:\\out\\song"},
        {"C:\\out\\song.wav", ".mp3", "C:\\out\\song.wav"},
        {"C:\\my.music\\song", ".mp3", "C:\\my.music\\song.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.proposed), KorProposedFileName(c.text, c.defaultExt)) << c.text << " + " << c.defaultExt;
}

TEST(KorFileOrFolderRules, FoldersLoseTheirTrailingBackslashButADriveRootKeepsIt)
{
    // A root needs its backslash, since "C:" alone means the current folder of that drive.
    // Elsewhere all trailing ones go, so two are removed as well as one.
    const struct
    {
        LPCSTR folder;
        LPCSTR shown;
    } cases[] = {
        {"C:\\", "C:\\"},
        {"D:\\Music\\", "D:\\Music"},
        {"D:\\Music\\\\", "D:\\Music"},
        {"D:\\Music", "D:\\Music"},
        {"\\\\server\\share\\", "\\\\server\\share"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.shown), KorFolderWithoutTrailingBackslash(c.folder)) << c.folder;
}

TEST(KorFileOrFolderRules, ValidationMessagesForFilesAndFolders)
{
    testsupport::TempFolder temp;
    const CString file = temp / "song.mp3";
    ASSERT_TRUE(testsupport::WriteFileBytes(file, "ID3"));
    const CString folder = temp.Path();
    // Only the path is built; no file of this name is written.
    const CString missing = temp / "missing.mp3";
    const struct
    {
        bool bFolder;
        DWORD flags;
        CString text;
        // The string resource to show, or 0 when there is no objection. Without flags even a path
        // that does not exist gives 0. A path of the wrong kind, such as a folder where a file
        // must exist, counts as invalid, and with both file flags an existing file still asks
        // about replacing it.
        UINT message;
    } cases[] = {
        {false, 0, missing, 0},
        {false, 0, file, 0},
        {true, 0, missing, 0},
        {false, KOR_FILE_MUST_EXIST, file, 0},
        {false, KOR_FILE_MUST_EXIST, folder, IDS_KOR_INVALID_FILENAME},
        {false, KOR_FILE_MUST_EXIST, missing, IDS_KOR_INVALID_FILENAME},
        {false, KOR_FILE_OVERWRITE_PROMPT, file, IDS_KOR_REPLACE_FILE},
        {false, KOR_FILE_OVERWRITE_PROMPT, missing, 0},
        {false, KOR_FILE_OVERWRITE_PROMPT | KOR_FILE_MUST_EXIST, file, IDS_KOR_REPLACE_FILE},
        {true, KOR_FOLDER_MUST_EXIST, folder, 0},
        {true, KOR_FOLDER_MUST_EXIST, folder + "\\", 0},
        {true, KOR_FOLDER_MUST_EXIST, "C:\\", 0},
        {true, KOR_FOLDER_MUST_EXIST, missing, IDS_KOR_INVALID_FOLDER},
        {true, KOR_FOLDER_MUST_EXIST, file, IDS_KOR_INVALID_FOLDER},
        {true, KOR_FOLDER_MUST_EXIST, "", IDS_KOR_INVALID_FOLDER},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.message, KorPathValidationMessage(c.bFolder, c.flags, c.text))
            << (c.bFolder ? "folder " : "file ") << c.flags << " " << static_cast<LPCSTR>(c.text);
}

}  // namespace
