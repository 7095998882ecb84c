/*
 * Checks the file helpers on real files and folders, mostly inside a temporary folder that each
 * test makes for itself. Path splitting is tested first and is used again later to take generated
 * names apart. The choice of a temporary folder takes its drive check as a function argument, so a
 * network drive can be played without having one. Several tests build on state left by their
 * earlier calls, so the order of the steps within them matters.
 */
#include "KORFileTool.h"
#include "TraceCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <shlobj.h>

using testsupport::FileExistsAt;
using testsupport::FolderExistsAt;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

TEST(KorFileTool, PathPartsByMask)
{
    // The mask adds up the wanted parts: 1 is the drive, 2 the folder, 4 the name and 8 the
    // extension. So 3 gives "C:\Music\Best\" and 12 gives "song.live.mp3". The last point starts
    // the extension, which leaves "song.live" as the name, and forward slashes separate folders
    // too.
    struct Case
    {
        const char* path;
        int mask;
        const char* want;
    } cases[] = {
        {"C:\\Music\\Best\\song.live.mp3", 3, "C:\\Music\\Best\\"},
        {"C:\\Music\\Best\\song.live.mp3", 4, "song.live"},
        {"C:\\Music\\Best\\song.live.mp3", 7, "C:\\Music\\Best\\song.live"},
        {"C:\\Music\\Best\\song.live.mp3", 8, ".mp3"},
        {"C:\\Music\\Best\\song.live.mp3", 12, "song.live.mp3"},
        {"relative/dir/file", 3, "relative/dir/"},
        {"file", 12, "file"},
        {"C:noslash.txt", 1, "C:"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.want, CKORFileTool::GetFileNamePart(c.path, c.mask)) << c.path << " " << c.mask;
    // A null path is allowed and gives an empty text.
    EXPECT_STREQ("", CKORFileTool::GetFileNamePart(nullptr, 12));
    EXPECT_STREQ("song.mp3", KorGetFileNameWithExt("x:\\a\\song.mp3"));
}

TEST(KorFileTool, AnExistingFolderIsAllFolder)
{
    TempFolder folder;
    // By its text alone ".2024" would be an extension. Because the folder exists, the whole path
    // counts as folder and gets a closing backslash, so the result depends on the disk as well as
    // on the text.
    CString sub = folder / "album.2024";
    CreateDirectoryA(sub, nullptr);
    EXPECT_STREQ(sub + "\\", CKORFileTool::GetFileNamePart(sub, 3));
    EXPECT_STREQ("", CKORFileTool::GetFileNamePart(sub, 12));
}

TEST(KorFileTool, SizesAndTimes)
{
    TempFolder folder;
    CreateDirectoryA(folder / "sub", nullptr);
    WriteFileBytes(folder / "a.bin", std::string(100, 'a'));
    WriteFileBytes(folder / "sub\\b.bin", std::string(50, 'b'));
    EXPECT_EQ(100u, CKORFileTool::GetFileSize(folder / "a.bin"));
    // A missing file gives 0, which the caller cannot tell from an empty one.
    EXPECT_EQ(0u, CKORFileTool::GetFileSize(folder / "none.bin"));
    // FALSE counts the files directly in the folder, 100 bytes; TRUE adds those of the subfolder,
    // 100 + 50.
    EXPECT_EQ(100u, CKORFileTool::GetFolderSize(folder.Path(), FALSE));
    EXPECT_EQ(150u, CKORFileTool::GetFolderSize(folder.Path(), TRUE));
    EXPECT_EQ(150u, CKORFileTool::GetFolderSize(folder.Path() + "\\\\", TRUE));

    FILETIME written = CKORFileTool::GetFileLastWriteTime(folder / "a.bin");
    EXPECT_NE(0u, written.dwHighDateTime);
    // A missing file gives a time of zero in both halves.
    FILETIME none = CKORFileTool::GetFileLastWriteTime(folder / "none.bin");
    EXPECT_EQ(0u, none.dwHighDateTime | none.dwLowDateTime);
}

TEST(KorFileTool, SizeTextsCountStartedKilobytes)
{
    // The thousands separator depends on the locale, so the expected text is built by Windows.
    // 5000000 / 1024 is 4882 and a remainder, which makes 4883. GetNumberFormat also adds
    // decimals, and these are cut off at the locale's decimal sign.
    char grouped[64];
    GetNumberFormatA(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, "4883", nullptr, grouped, sizeof(grouped));
    CString big(grouped);
    char decimal[8];
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE, decimal, sizeof(decimal));
    big = big.Left(big.Find(decimal));

    struct Case
    {
        ULONGLONG size;
        // Any size above zero gives size / 1024 + 1, so exactly 1024 bytes already show as 2 KB
        // and 2048 as 3 KB, while zero stays 0 KB.
        CString want;
    } cases[] = {{0, "0 KB"}, {1, "1 KB"}, {1023, "1 KB"}, {1024, "2 KB"}, {5000000, big + " KB"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.want, CKORFileTool::FormatSizeKB(c.size)) << c.size;

    TempFolder folder;
    WriteFileBytes(folder / "x", std::string(2048, 'x'));
    EXPECT_STREQ("3 KB", CKORFileTool::GetFileSizeText(folder / "x"));
}

TEST(KorFileTool, RemoveDeletesEveryMatchingFile)
{
    TempFolder folder;
    WriteFileBytes(folder / "a.tmp", "1");
    WriteFileBytes(folder / "b.tmp", "2");
    WriteFileBytes(folder / "keep.txt", "3");
    EXPECT_TRUE(CKORFileTool::Remove(folder / "*.tmp"));
    EXPECT_FALSE(FileExistsAt(folder / "a.tmp"));
    EXPECT_FALSE(FileExistsAt(folder / "b.tmp"));
    EXPECT_TRUE(FileExistsAt(folder / "keep.txt"));
    // The matching files are gone by now, and a pattern without a match counts as failure.
    EXPECT_FALSE(CKORFileTool::Remove(folder / "*.tmp"));
}

TEST(KorFileTool, RemoveStopsAtAFileThatCannotBeDeleted)
{
    // The capture has to exist before Remove runs, or the trace line would be missed.
    TraceCapture trace;
    TempFolder folder;
    WriteFileBytes(folder / "locked.tmp", "1");
    // Share mode 0 keeps the file from being deleted, even by this process, until the handle is
    // closed.
    HANDLE h = CreateFileA(folder / "locked.tmp", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(CKORFileTool::Remove(folder / "*.tmp"));
    CloseHandle(h);
    EXPECT_NE(std::string::npos, trace.Text().find("CKORFileTool::Remove(")) << trace.Text();
}

TEST(KorFileTool, FolderChainsAreCreated)
{
    TempFolder folder;
    CString deep = folder / "a\\b\\c";
    EXPECT_TRUE(CKORFileTool::CreateFolderPath(deep));
    // The path is passed as a variable and must come back unchanged.
    EXPECT_STREQ(folder / "a\\b\\c", deep);
    EXPECT_TRUE(FolderExistsAt(deep));
    // A chain that already exists counts as success, so callers need not look first.
    EXPECT_TRUE(CKORFileTool::CreateFolderPath(deep));

    CString trailing = folder / "d\\e\\";
    EXPECT_TRUE(CKORFileTool::CreateFolderPath(trailing));
    EXPECT_TRUE(FolderExistsAt(folder / "d\\e"));

    EXPECT_TRUE(KorCreateDirectoryChain(folder / "x\\y\\z"));
    EXPECT_TRUE(FolderExistsAt(folder / "x\\y\\z"));
    EXPECT_TRUE(KorCreateDirectoryChain(folder / "x\\y\\z"));
    WriteFileBytes(folder / "file", "");
    // A file stands where a parent folder would be needed, so the chain cannot be made.
    EXPECT_FALSE(KorCreateDirectoryChain(folder / "file\\sub"));
    EXPECT_FALSE(KorCreateDirectoryChain(""));
}

TEST(KorFileTool, ShortAndLongForms)
{
    // Both names are too long for the 8.3 form. Whether they have short names depends on the
    // volume, so the expected path is asked from Windows and not written down.
    TempFolder folder;
    CString longName = folder / "A Rather Long Folder Name";
    CreateDirectoryA(longName, nullptr);
    CString file = longName + "\\Another long file name.text";
    WriteFileBytes(file, "x");

    CString shortPath = CKORFileTool::GetShortPath(file);
    char expected[MAX_PATH];
    GetShortPathNameA(file, expected, MAX_PATH);
    EXPECT_STREQ(expected, shortPath);
    EXPECT_STREQ(expected, CKORFileTool::BuildShortPath(file));
    EXPECT_STREQ(file, CKORFileTool::GetLongPath(shortPath));
    // For a missing path the two Get functions return an empty text, while BuildShortPath hands
    // the path back as it was.
    EXPECT_STREQ("", CKORFileTool::GetShortPath(folder / "missing"));
    EXPECT_STREQ("", CKORFileTool::GetLongPath(folder / "missing"));
    EXPECT_STREQ(folder / "missing\\x", CKORFileTool::BuildShortPath(folder / "missing\\x"));
}

namespace {
// These two stand in for the Windows drive check and must keep its signature and calling
// convention, since they are passed as function pointers.
UINT WINAPI RemoteDrive(LPCSTR)
{
    return DRIVE_REMOTE;
}
UINT WINAPI FixedDrive(LPCSTR)
{
    return DRIVE_FIXED;
}
}  // namespace

TEST(KorFileTool, TemporaryFolderRules)
{
    TempFolder folder;
    CString current = folder / "current";
    CreateDirectoryA(current, nullptr);
    CString temp = folder / "temp";

    // A missing temporary folder is created.
    EXPECT_STREQ(temp + "\\", KorFileToolRules::ChooseTempFolder(temp, "C:\\windows", current, FixedDrive));
    // The calls below rely on this folder being there now.
    EXPECT_TRUE(FolderExistsAt(temp));
    // The Windows folder itself is not used.
    EXPECT_STREQ(current + "\\", KorFileToolRules::ChooseTempFolder(temp, temp + "\\", current, FixedDrive));
    // A temporary folder on a network drive gives C:\tmp\.
    EXPECT_STREQ("C:\\tmp\\", KorFileToolRules::ChooseTempFolder(temp, "C:\\windows", current, RemoteDrive));
    // Neither there nor creatable: the current folder, or C:\tmp\ when a "C" lies there.
    WriteFileBytes(folder / "blocker", "");
    // The parent is a file, so this folder neither exists nor can be created.
    CString impossible = folder / "blocker\\temp";
    EXPECT_STREQ(current + "\\", KorFileToolRules::ChooseTempFolder(impossible, "C:\\windows", current, FixedDrive));
    // Adding this file changes the fallback from the current folder to C:\tmp\, so the check
    // before it must run first.
    WriteFileBytes(current + "\\C", "");
    EXPECT_STREQ("C:\\tmp\\", KorFileToolRules::ChooseTempFolder(impossible, "C:\\windows", current, FixedDrive));

    CString real = CKORFileTool::GetTempFolder();
    // The real folder differs between machines; the closing backslash is what callers can rely on
    // when they append a name.
    EXPECT_STREQ("\\", real.Right(1));
}

TEST(KorFileTool, TemporaryNamesAreReserved)
{
    // Each call leaves a file behind under the name it returns, which is how the third call is
    // kept from getting the first name again. A null extension gives ".tmp".
    CString first = CKORFileTool::GetTempFileName("wav");
    CString second = CKORFileTool::GetTempFileName(nullptr);
    CString third = CKORFileTool::GetTempFileName("wav");
    EXPECT_TRUE(FileExistsAt(first));
    EXPECT_TRUE(FileExistsAt(third));
    EXPECT_STRNE(first, third);
    EXPECT_STREQ(".tmp", second.Right(4));
    EXPECT_STREQ(CKORFileTool::GetTempFolder(), CKORFileTool::GetFileNamePart(first, 3));
    // Find returns the position, so 0 means the name begins with these letters.
    EXPECT_EQ(0, CKORFileTool::GetFileNamePart(first, 4).Find("CTT"));
    // The files lie in the real temporary folder and not in one of the test's own, so they are
    // deleted by hand.
    DeleteFileA(first);
    DeleteFileA(second);
    DeleteFileA(third);
}

TEST(KorFileTool, UniqueNamesCountOnFromTheFreeNumber)
{
    TempFolder folder;
    WriteFileBytes(folder / "song(3).mp3", "");
    WriteFileBytes(folder / "song(1).mp3", "");
    // The number in brackets is replaced, not extended: with 3 and 1 taken the result is
    // "song(2).mp3", neither "song(4).mp3" nor "song(3)(1).mp3".
    CString path = folder / "song(3).mp3";
    EXPECT_EQ(S_OK, CKORFileTool::MakeUniqueFileName(path, FALSE));
    EXPECT_STREQ(folder / "song(2).mp3", path);

    CString fresh = folder / "new.mp3";
    // A free name is returned as it is, without a number.
    EXPECT_EQ(S_OK, CKORFileTool::MakeUniqueFileName(fresh, FALSE));
    EXPECT_STREQ(folder / "new.mp3", fresh);

    // Remembered names count as taken even before the file exists.
    CString a = folder / "rec.mp3", b = folder / "REC.mp3";
    EXPECT_EQ(S_OK, CKORFileTool::MakeUniqueFileName(a, TRUE));
    EXPECT_STREQ(folder / "rec.mp3", a);
    // Neither file exists, but the first call remembered its name. The comparison ignores case, so
    // "REC" collides with "rec" and gets a number, while its own capitals are kept.
    EXPECT_EQ(S_OK, CKORFileTool::MakeUniqueFileName(b, TRUE));
    EXPECT_STREQ(folder / "REC(1).mp3", b);

    CString empty;
    EXPECT_EQ(E_INVALIDARG, CKORFileTool::MakeUniqueFileName(empty, FALSE));
}

TEST(KorFileTool, InvalidCharactersAreReplaced)
{
    CString text = "a/b|c:d*e?f<g>h\"i\\j";
    // The replacement works in place, so the second copy is taken before the first call.
    CString keepBackslash = text;
    CKORFileTool::ReplaceInvalidFileNameChars(text, TRUE, '_');
    EXPECT_STREQ("a_b_c_d_e_f_g_h_i_j", text);
    // FALSE leaves backslashes alone, so a text with folders in it keeps its structure.
    CKORFileTool::ReplaceInvalidFileNameChars(keepBackslash, FALSE, '-');
    EXPECT_STREQ("a-b-c-d-e-f-g-h-i\\j", keepBackslash);
}

TEST(KorFileTool, SpecialFolders)
{
    char path[MAX_PATH];
    EXPECT_EQ(S_OK, CKORFileTool::GetSpecialFolderPath(CSIDL_MYMUSIC, path));
    EXPECT_NE('\0', path[0]);
    // The create flag makes Windows create the folder if it is missing, so it can be expected to
    // exist afterwards.
    EXPECT_EQ(S_OK, CKORFileTool::GetSpecialFolderPath(CSIDL_APPDATA | CSIDL_FLAG_CREATE, path));
    EXPECT_TRUE(FolderExistsAt(path));
    // A folder number that is not known is reported as an invalid argument.
    EXPECT_EQ(E_INVALIDARG, CKORFileTool::GetSpecialFolderPath(0x7E, path));
}
