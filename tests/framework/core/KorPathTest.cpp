/*
 * Checks the path helpers, the program's own folder and texts, and the resolving of shell links.
 * The path functions change the CString passed to them and report success, so the first test runs
 * one path through all of them in turn. The shortcut test writes a real link file through COM and
 * then resolves it.
 */
#include "KorAppHelpers.h"
#include "KorPath.h"
#include "KorShortcut.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <shlobj.h>

TEST(KorPath, WrappersEditThePath)
{
    CString path = "C:\\music";
    EXPECT_TRUE(KorPathAppend(path, "album\\song.wav"));
    EXPECT_STREQ("C:\\music\\album\\song.wav", path);
    EXPECT_TRUE(KorPathRenameExtension(path, ".mp3"));
    EXPECT_STREQ("C:\\music\\album\\song.mp3", path);
    // The file name is kept and the folder in front of it replaced: song.mp3 moves from
    // C:\music\album to D:\out.
    EXPECT_TRUE(KorPathReplaceFileName(path, "D:\\out"));
    EXPECT_STREQ("D:\\out\\song.mp3", path);
    EXPECT_TRUE(KorPathRemoveFileSpec(path));
    EXPECT_STREQ("D:\\out", path);
    EXPECT_TRUE(KorPathStripToRoot(path));
    EXPECT_STREQ("D:\\", path);
}

TEST(KorAppHelpers, ProgramTextsFolderAndExistence)
{
    EXPECT_STREQ("KB", LoadModuleString(30017));
    EXPECT_STREQ("", LoadModuleString(12345));
    EXPECT_STREQ(testsupport::ProgramFolder(), GetExeFolder());
    EXPECT_STREQ("C:\\a\\", GetPathFolder("C:\\a\\b.txt"));
    // A folder counts as existing too, and a null path as missing.
    EXPECT_TRUE(FileExists(GetExeFolder()));
    EXPECT_FALSE(FileExists(GetExeFolder() + "missing.none"));
    EXPECT_FALSE(FileExists(nullptr));
}

TEST(KorShortcut, LinksResolveToTheirTarget)
{
    testsupport::TempFolder folder;
    CString target = folder / "target.txt";
    testsupport::WriteFileBytes(target, "t");
    CString link = folder / "link.lnk";

    CoInitialize(nullptr);
    IShellLinkA* shellLink = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                           reinterpret_cast<void**>(&shellLink))));
    shellLink->SetPath(target);
    IPersistFile* file = nullptr;
    shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    WCHAR wide[MAX_PATH];
    // IPersistFile takes wide paths only; the length -1 converts the terminating zero as well.
    MultiByteToWideChar(CP_ACP, 0, link, -1, wide, MAX_PATH);
    ASSERT_TRUE(SUCCEEDED(file->Save(wide, TRUE)));
    // Both interfaces have to be released before CoUninitialize.
    file->Release();
    shellLink->Release();
    CoUninitialize();

    // COM is already shut down for this test, so the function cannot rely on its caller having
    // started it. A path that is no link comes back unchanged; a missing or empty one gives an
    // empty text.
    EXPECT_STREQ(target, KorResolveShortcut(link));
    EXPECT_STREQ(target, KorResolveShortcut(target));
    EXPECT_STREQ("", KorResolveShortcut(folder / "missing.lnk"));
    EXPECT_STREQ("", KorResolveShortcut(""));
}
