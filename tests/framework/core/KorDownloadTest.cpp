/*
 * Downloads from local test servers and checks both the returned value and what is left on disk. A
 * test typically sets a route on the fixture's server, downloads it to the fixture's target path
 * and reads the file back. Success must leave the exact body there, while failure must leave no
 * new target and no ".part" file beside it. Limits on time and size can be passed in; without them
 * the defaults apply.
 */
#include "KORFileTool.h"
#include "support/HttpTestServer.h"
#include "support/IcyStreamServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using testsupport::ReadFileBytes;

namespace {

// Google Test builds a new fixture for each test, so routes, recorded requests and files do not
// carry over.
class DownloadTest : public testing::Test
{
protected:
    CString Target() const { return m_folder / "download.bin"; }
    testsupport::HttpTestServer m_server;
    testsupport::TempFolder m_folder;
};

// The pattern runs through all 256 byte values before it repeats, starting 3, 10, 17. Zero bytes
// and line ends are among them, so a download that stops at a zero or converts line ends would not
// match.
std::string Bytes(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i * 7 + 3);
    return s;
}

}  // namespace

TEST_F(DownloadTest, WholeBodyIsWritten)
{
    std::string body = Bytes(5000);
    m_server.SetRoute("/file", 200, body);
    EXPECT_TRUE(CKORFileTool::DownloadUrlToFile(m_server.Url("/file"), Target()));
    EXPECT_EQ(body, ReadFileBytes(Target()));
    ASSERT_EQ(1u, m_server.Requests().size());
    EXPECT_NE("", m_server.Requests()[0].Header("Pragma"));
}

TEST_F(DownloadTest, ErrorStatusFailsAndKeepsTheOldFile)
{
    // The old content is written once for all four statuses, so a failed download that touched the
    // file would show in its own round and the later ones.
    testsupport::WriteFileBytes(Target(), "previous");
    for (int status : {400, 404, 500, 503}) {
        m_server.SetRoute("/missing", status, "<html>error page</html>");
        EXPECT_FALSE(CKORFileTool::DownloadUrlToFile(m_server.Url("/missing"), Target())) << status;
        EXPECT_EQ("previous", ReadFileBytes(Target())) << status;
    }
    EXPECT_FALSE(testsupport::FileExistsAt(Target() + ".part"));
}

TEST_F(DownloadTest, NotFoundTitleInTheFirstBlockFails)
{
    // A page that says it was not found counts as a failure even when the status is 200.
    m_server.SetRoute("/soft404", 200, "<HTML><HEAD><TITLE>404 Not Found</TITLE></HEAD></HTML>");
    EXPECT_FALSE(CKORFileTool::DownloadUrlToFile(m_server.Url("/soft404"), Target()));
    EXPECT_FALSE(testsupport::FileExistsAt(Target()));

    // The 600 spaces push the title beyond the part that is examined, so the body is taken as
    // ordinary data and written whole.
    std::string late = std::string(600, ' ') + "<TITLE>404 Not Found</TITLE>";
    m_server.SetRoute("/late", 200, late);
    EXPECT_TRUE(CKORFileTool::DownloadUrlToFile(m_server.Url("/late"), Target()));
    EXPECT_EQ(late, ReadFileBytes(Target()));
}

TEST_F(DownloadTest, UnreachableServerFails)
{
    CString closedUrl;
    {
        // The server lives only inside this block, and its address is used after it has gone.
        testsupport::HttpTestServer gone;
        closedUrl = gone.Url("/x");
    }
    EXPECT_FALSE(CKORFileTool::DownloadUrlToFile(closedUrl, Target()));
    EXPECT_FALSE(testsupport::FileExistsAt(Target()));
}

namespace {

// Short limits, so that a fault shows as a failed call rather than a hang.
KorDownloadLimits QuickLimits(ULONGLONG maxBytes = 4 * 1024 * 1024)
{
    KorDownloadLimits limits;
    limits.timeoutMs = 1000;
    limits.maxBytes = maxBytes;
    return limits;
}

}  // namespace

TEST_F(DownloadTest, SilentServerEndsTheDownload)
{
    // The first response stays silent before it answers. The second sends 1000 of its 4000 bytes
    // and then pauses, so part of a body has already arrived when the limit strikes. Both silences
    // last 120 seconds against a limit of one.
    testsupport::HttpResponse silentBeforeAnswer;
    silentBeforeAnswer.body = "[playlist]\n";
    silentBeforeAnswer.delayMs = 120000;
    testsupport::HttpResponse silentInBody;
    silentInBody.body = Bytes(4000);
    silentInBody.sendContentLength = false;
    silentInBody.chunkSize = 1000;
    silentInBody.chunkPauseMs = 120000;
    for (const auto& response : {silentBeforeAnswer, silentInBody}) {
        m_server.SetRoute("/silent", response);
        EXPECT_FALSE(CKORFileTool::DownloadUrlToFile(m_server.Url("/silent"), Target(), QuickLimits()));
        EXPECT_FALSE(testsupport::FileExistsAt(Target()));
        EXPECT_FALSE(testsupport::FileExistsAt(Target() + ".part"));
    }
}

TEST_F(DownloadTest, BodyBeyondTheLimitIsRefusedAndRemoved)
{
    struct Case
    {
        size_t size;
        bool contentLength;
        BOOL expected;
    };
    // The limit itself is allowed: 10000 bytes pass and 10001 fail. Without a Content-Length the
    // size is not announced, so the excess can only be noticed by counting the bytes as they
    // arrive.
    for (const Case& c :
         {Case{10000, true, TRUE}, Case{10001, true, FALSE}, Case{10001, false, FALSE}, Case{200000, false, FALSE}}) {
        testsupport::HttpResponse response;
        response.body = Bytes(c.size);
        response.sendContentLength = c.contentLength;
        m_server.SetRoute("/big", response);
        // The first case leaves a complete file, which would otherwise be mistaken for a result of
        // the next one.
        DeleteFileA(Target());
        EXPECT_EQ(c.expected, CKORFileTool::DownloadUrlToFile(m_server.Url("/big"), Target(), QuickLimits(10000)))
            << c.size;
        EXPECT_EQ(c.expected != FALSE, testsupport::FileExistsAt(Target())) << c.size;
        EXPECT_FALSE(testsupport::FileExistsAt(Target() + ".part")) << c.size;
    }
}

TEST_F(DownloadTest, DefaultLimitRefusesAHugeBody)
{
    testsupport::HttpResponse response;
    // The size is taken from the default limits, so the test follows when the default changes.
    response.body = Bytes(KorDownloadLimits().maxBytes + 1);
    response.sendContentLength = false;
    m_server.SetRoute("/huge", response);
    EXPECT_FALSE(CKORFileTool::DownloadUrlToFile(m_server.Url("/huge"), Target()));
    EXPECT_FALSE(testsupport::FileExistsAt(Target()));
    EXPECT_FALSE(testsupport::FileExistsAt(Target() + ".part"));
}

TEST_F(DownloadTest, RefusedConnectionFails)
{
    CString url;
    // The port has no listener, so the connection itself is turned down before any request is
    // sent.
    url.Format("http://127.0.0.1:%u/x.pls", testsupport::UnusedLoopbackPort());
    EXPECT_FALSE(CKORFileTool::DownloadUrlToFile(url, Target(), QuickLimits()));
    EXPECT_FALSE(testsupport::FileExistsAt(Target()));
}
