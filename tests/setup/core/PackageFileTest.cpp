/*
 * Checks the package copy that HeldPackage puts into a new folder, holds against changes and
 * removes together with that folder. Every test works in a temporary folder of its own. They fill
 * the copy from bytes or from another file, stop it between pieces, and give it names and folders
 * that it has to refuse.
 */
#include "support/TempFolder.h"

#include "PackageFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The path up to its last backslash, without it. A path that has none comes back whole.
std::string Folder(const std::string& path)
{
    return path.substr(0, path.find_last_of('\\'));
}

TEST(SetupPackageFile, WrittenIntoAFolderOfItsOwnAndHeld)
{
    testsupport::TempFolder temp;
    // Ends in a backslash here, while other tests pass the folder without one; Write takes both.
    std::string base = std::string(temp.Path().GetString()) + "\\";
    std::string bytes = "package bytes\r\n\0 and more";
    HeldPackage first, second;
    ASSERT_EQ(0u, first.Write(base, "bravik.msi", bytes));
    // Same folder and same name as the first: each copy must still get a folder of its own, or the
    // second would meet the held file.
    ASSERT_EQ(0u, second.Write(base, "bravik.msi", bytes));

    EXPECT_NE(Folder(first.Path()), Folder(second.Path()));
    EXPECT_EQ(base, Folder(first.Path()).substr(0, base.size()));
    // 11 is the length of "\bravik.msi": the backslash and ten characters.
    EXPECT_EQ("\\bravik.msi", first.Path().substr(first.Path().size() - 11));
    EXPECT_EQ(bytes, testsupport::ReadFileBytes(first.Path().c_str()));

    // Nobody changes, renames or deletes it while it is held; reading works.
    HANDLE writer = CreateFileA(first.Path().c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    // The attempt itself shares reading, writing and deleting, so the refusal must come from the
    // handle that HeldPackage keeps.
    EXPECT_EQ(INVALID_HANDLE_VALUE, writer);
    EXPECT_FALSE(DeleteFileA(first.Path().c_str()));
    EXPECT_FALSE(MoveFileA(first.Path().c_str(), (base + "moved.msi").c_str()));
    // Shares reading only, so this open would fail if the held handle still had write access.
    HANDLE reader = CreateFileA(first.Path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, reader);
    CloseHandle(reader);

    // Copied first, because Remove empties Path().
    std::string path = first.Path();
    first.Remove();
    EXPECT_FALSE(testsupport::FileExistsAt(path.c_str()));
    EXPECT_FALSE(testsupport::FolderExistsAt(Folder(path).c_str()));
    EXPECT_EQ("", first.Path());
}

TEST(SetupPackageFile, RemovedWhenTheObjectGoes)
{
    testsupport::TempFolder temp;
    std::string path;
    {
        // The block ends the object's life, and its destructor has to remove both file and folder.
        // The path is kept outside for the check.
        HeldPackage package;
        ASSERT_EQ(0u, package.Write(temp.Path().GetString(), "p.msi", "x"));
        path = package.Path();
        EXPECT_TRUE(testsupport::FileExistsAt(path.c_str()));
    }
    EXPECT_FALSE(testsupport::FolderExistsAt(Folder(path).c_str()));
}

TEST(SetupPackageFile, CopyOfAnotherFile)
{
    testsupport::TempFolder temp;
    std::string source = (temp / "download.tmp").GetString();
    ASSERT_TRUE(testsupport::WriteFileBytes(source.c_str(), "downloaded"));
    HeldPackage package;
    ASSERT_EQ(0u, package.CopyFrom(temp.Path().GetString(), "bravik.msi", source));
    EXPECT_EQ("downloaded", testsupport::ReadFileBytes(package.Path().c_str()));
    // The source can change; the held copy cannot.
    ASSERT_TRUE(testsupport::WriteFileBytes(source.c_str(), "swapped"));
    EXPECT_EQ("downloaded", testsupport::ReadFileBytes(package.Path().c_str()));
    // A source that does not exist gives the system's own error, also on an object that already
    // holds a copy.
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND),
              package.CopyFrom(temp.Path().GetString(), "x.msi", (temp / "missing").GetString()));
}

// The files and folders in folder.
int EntriesIn(const std::string& folder)
{
    int count = 0;
    WIN32_FIND_DATAA found;
    // A folder that cannot be searched counts as 0 entries, the same as an empty one.
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do
        count += strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

// The callback runs once for each piece, in the writing and again in the check, and its false
// answer stops the work with ERROR_INSTALL_USEREXIT.
TEST(SetupPackageFile, WrittenAndCheckedInPiecesThatCanStopIt)
{
    testsupport::TempFolder temp;
    // Two and a half pieces, so the last one is shorter than the others. Its final byte differs,
    // which shows up a tail that is lost or filled from an earlier piece.
    std::string bytes(5 * kPieceSize / 2, 'p');
    bytes.back() = 'q';
    HeldPackage whole;
    int pieces = 0;
    ASSERT_EQ(0u, whole.Write(temp.Path().GetString(), "p.msi", bytes, [&] { return ++pieces > 0; }));
    EXPECT_EQ(6, pieces);  // three written, three checked
    EXPECT_EQ(bytes, testsupport::ReadFileBytes(whole.Path().c_str()));

    // Stopped in the write or in the check: nothing is left.
    for (int stopAt : {1, 4}) {
        HeldPackage stopped;
        // stopAt 1 refuses the first piece written. stopAt 4 lets three pieces be written and
        // refuses the first one checked.
        pieces = 0;
        EXPECT_EQ(static_cast<DWORD>(ERROR_INSTALL_USEREXIT),
                  stopped.Write(temp.Path().GetString(), "p.msi", bytes, [&] { return ++pieces < stopAt; }))
            << stopAt;
        // After a refusal the callback must not be called again.
        EXPECT_EQ(stopAt, pieces);
        EXPECT_EQ("", stopped.Path());
    }
    // The finished copy goes first, so whatever is still counted would be left over from the
    // stopped ones.
    whole.Remove();
    EXPECT_EQ(0, EntriesIn(temp.Path().GetString()));
}

TEST(SetupPackageFile, RefusedNamesAndPaths)
{
    testsupport::TempFolder temp;
    std::string base = temp.Path().GetString();
    // With the backslash this folder has kMaxPackagePath + 1 characters, so it is too long before
    // any name is added. It does not exist either, but the length is what must be reported.
    std::string deep = base + "\\" + std::string(kMaxPackagePath - base.size(), 'd');
    struct Case
    {
        std::string folder;
        std::string name;
        DWORD error;
    } cases[] = {
        {deep, "bravik.msi", ERROR_FILENAME_EXCED_RANGE},
        {base, std::string(kMaxPackagePath, 'n'), ERROR_FILENAME_EXCED_RANGE},
        {base, "..\\up.msi", ERROR_INVALID_NAME},
        {base, "", ERROR_INVALID_NAME},
        {"", "bravik.msi", ERROR_PATH_NOT_FOUND},  // no temporary folder: not the current one
    };
    for (const Case& c : cases) {
        HeldPackage package;
        // One row's name is kMaxPackagePath characters long, so the message shows only the first
        // 20.
        EXPECT_EQ(c.error, package.Write(c.folder, c.name, "x")) << c.name.substr(0, 20);
        EXPECT_EQ("", package.Path());
    }
}

}  // namespace
