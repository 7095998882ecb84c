// Downloads from a loopback server into the URL cache, and the package
// download that ends in a checked, held copy.
#include "support/HttpTestServer.h"
#include "support/TempFolder.h"

#include "DownloadUrl.h"
#include "MessageBoxWatcher.h"
#include "PackageDownload.h"
#include "PackageFile.h"
#include "SetupIds.h"
#include "SetupNetFiles.h"
#include "SetupProgressUi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using testsupport::HttpResponse;
using testsupport::HttpTestServer;
using testsupport::ReadFileBytes;

namespace {

// Runs real downloads from a local HTTP server and checks what reaches the disk, the progress bar
// and the user. The base fixture gives each test its own server and a real progress window,
// created after COM is initialised and destroyed before COM is closed. Its tests call
// DownloadToCache and look at the cache file. The derived fixture adds a temporary folder and a
// signed setup program for DownloadPackage, whose result is either a held copy of the package or
// an exit code with a message box.
class Download : public testing::Test
{
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        ASSERT_TRUE(m_progress.Create(GetModuleHandleA(nullptr), nullptr, "Download test"));
    }
    void TearDown() override
    {
        m_progress.Destroy();
        CoUninitialize();
    }

    std::string Url(const char* path) const { return std::string(m_server.Url(path)); }

    HttpTestServer m_server;
    SetupProgressUi m_progress;
};

std::string Bytes(size_t size)
{
    std::string bytes(size, '\0');
    // Adding i / 256 makes neighbouring 256-byte blocks differ: byte 0 is 0, byte 256 is 1792 + 1,
    // whose low byte is 1. A block lost or repeated thus shows in the comparison.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 256);
    return bytes;
}

TEST_F(Download, BringsThePackageIntoTheCacheAndFillsTheBar)
{
    std::string body = Bytes(100000);
    m_server.SetRoute("/pub/bravik.msi", 200, body);
    std::string cacheFile;
    ASSERT_EQ(DownloadResult::Done, DownloadToCache(m_progress, Url("/pub/bravik.msi"), cacheFile));
    EXPECT_EQ(body, ReadFileBytes(cacheFile.c_str()));
    EXPECT_EQ(body.size(), m_progress.Total());
    EXPECT_EQ(body.size(), m_progress.Advanced());
    // The URL cache lasts beyond the test, so the entry is taken out again.
    RemoveFromUrlCache(Url("/pub/bravik.msi"));
}

TEST_F(Download, FailsOnAMissingFile)
{
    std::string cacheFile;
    EXPECT_EQ(DownloadResult::Failed, DownloadToCache(m_progress, Url("/pub/missing.msi"), cacheFile));
    EXPECT_TRUE(cacheFile.empty());
}

TEST_F(Download, StopsASlowBodyWhenCancelIsPressed)
{
    HttpResponse slow;
    slow.body = Bytes(64 * 1024);
    slow.chunkSize = 1024;
    slow.chunkPauseMs = 200;  // about 13 s for the whole body
    m_server.SetRoute("/slow.msi", slow);

    // The Cancel button is pressed from outside once data flows, as a user would.
    std::atomic<bool> done{false};
    HWND button = GetDlgItem(m_progress.GetWindow(), IDC_PROGRESS_CANCEL);
    ASSERT_NE(nullptr, button);
    std::thread user([&] {
        // done ends this wait when the download returns before any data was counted; without it
        // the join below would hang.
        while (!done && m_progress.Advanced() == 0)
            Sleep(20);
        // A posted click is handled only when the thread that owns the window, the one running the
        // download, fetches its messages. The test therefore also shows that DownloadToCache keeps
        // the window's messages moving.
        PostMessageA(button, BM_CLICK, 0, 0);
    });
    auto start = std::chrono::steady_clock::now();
    std::string cacheFile;
    DownloadResult result = DownloadToCache(m_progress, Url("/slow.msi"), cacheFile);
    done = true;
    user.join();
    EXPECT_EQ(DownloadResult::Cancelled, result);
    EXPECT_TRUE(m_progress.IsCancelled());
    // The whole body takes 64 chunks of 200 ms, 12.8 s, so a download that heeded the click only
    // at its end would miss this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

class PackageDownload : public Download
{
protected:
    // The closing backslash matters to the folder comparisons, which use the same form.
    std::string TempPath() const { return std::string(m_temp.Path()) + "\\"; }

    testsupport::TempFolder m_temp;
    // setup itself, signed by signer A.
    std::string m_setup = SignedProgram("verify_mode_standin", 'A');
};

TEST_F(PackageDownload, HoldsTheCheckedCopyInAFolderOfItsOwn)
{
    std::string signedPackage = ReadFileBytes(SignedProgram("engine_update_31", 'A').c_str());
    m_server.SetRoute("/pub/bravik.msi", 200, signedPackage);
    HeldPackage package;
    MessageBoxWatcher boxes;
    ASSERT_EQ(0u, DownloadPackage(m_progress, m_setup.c_str(), TempPath().c_str(), Url("/pub").c_str(), "bravik.msi",
                                  package));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(signedPackage, ReadFileBytes(package.Path().c_str()));
    // Cut just after the last backslash. The folder must differ from the temporary folder yet
    // begin with its path, so it lies inside it.
    std::string folder = package.Path().substr(0, package.Path().rfind('\\') + 1);
    EXPECT_NE(TempPath(), folder);
    EXPECT_EQ(0u, folder.find(TempPath()));

    // Nobody changes or removes the copy while setup holds it; the engine can read it.
    HANDLE writer = CreateFileA(package.Path().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    // The writer shares both reading and writing, so its own share mode is not what makes the open
    // fail.
    EXPECT_EQ(INVALID_HANDLE_VALUE, writer);
    EXPECT_FALSE(DeleteFileA(package.Path().c_str()));
    // Sharing only FILE_SHARE_READ, this open would fail if setup still held the file with write
    // access.
    HANDLE reader = CreateFileA(package.Path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, reader);
    CloseHandle(reader);

    // Copied before Remove, so the checks do not depend on what Path() gives afterwards.
    std::string path = package.Path();
    package.Remove();
    EXPECT_FALSE(testsupport::FileExistsAt(path.c_str()));
    EXPECT_FALSE(testsupport::FolderExistsAt(folder.c_str()));
}

TEST_F(PackageDownload, EndsWithTheStatusAndMessageOfEachFailure)
{
    // The same program as in the test above but without a signature, so the file arrives and only
    // the check of it fails.
    m_server.SetRoute("/pub/unsigned.msi", 200, ReadFileBytes(BuiltProgram("engine_update_31").c_str()));
    struct Case
    {
        const char* name;
        DWORD expected;
        UINT message;
    } cases[] = {
        {"unsigned.msi", 4, IDS_NOT_TRUSTED},
        {"missing.msi", 2, IDS_PACKAGE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldPackage package;
        MessageBoxWatcher boxes;
        EXPECT_EQ(c.expected, DownloadPackage(m_progress, m_setup.c_str(), TempPath().c_str(), Url("/pub").c_str(),
                                              c.name, package));
        EXPECT_TRUE(package.Path().empty());
        // The message names the address asked for, not a local path.
        std::string expected = SetupStringWithInsert(c.message, Url("/pub/") + c.name);
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_EQ(expected, boxes.Texts()[0]);
    }
    // Nothing is left in the temporary folder.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((TempPath() + "*").c_str(), &found);
    // Both cases used this folder, so the count also covers the copy that was downloaded and then
    // refused. The "." and ".." entries of an empty folder do not count.
    int entries = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do
            entries += strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0;
        while (FindNextFileA(search, &found));
        FindClose(search);
    }
    EXPECT_EQ(0, entries);
}

TEST_F(PackageDownload, ACancelBeforeTheDownloadEndsWith1602)
{
    // The file is there to be had, so the request count of 0 comes from the cancel alone.
    m_server.SetRoute("/pub/bravik.msi", 200, "x");
    m_progress.Cancel();
    HeldPackage package;
    MessageBoxWatcher boxes;
    EXPECT_EQ(1602u, DownloadPackage(m_progress, m_setup.c_str(), TempPath().c_str(), Url("/pub").c_str(), "bravik.msi",
                                     package));
    EXPECT_EQ(0u, m_server.RequestCount());
    Sleep(100);
    ASSERT_EQ(1u, boxes.Texts().size());
}

}  // namespace
