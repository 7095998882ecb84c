/*
 * Fetches URLs from a small HTTP server inside the test process and checks what the session, file
 * and exception wrappers report. A test sets up routes, opens a URL through a session, then reads
 * status, headers and body from the returned file, which the caller owns. Some tests also look at
 * the requests the server recorded. Refused and dropped connections, slow answers, bodies without
 * a length and local file URLs are covered too. Failures of the library arrive as exception
 * pointers that the catcher must delete.
 */
#include <afxinet.h>
#include <afxwin.h>
#include <gtest/gtest.h>

#include "support/HttpTestServer.h"
#include "support/TempFolder.h"

#include <memory>
#include <shlwapi.h>
#include <string>

using testsupport::HttpResponse;
using testsupport::HttpTestServer;

namespace {

// Reload and no-cache-write make a request reach the server instead of being answered from an
// earlier run's cache. Binary transfer leaves the bytes unconverted.
const DWORD kFreshBinary = INTERNET_FLAG_TRANSFER_BINARY | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
// No proxy settings of the machine may send the loopback requests elsewhere.
const DWORD kDirect = INTERNET_OPEN_TYPE_DIRECT;

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Unsigned
// overflow wraps by definition, and the byte comes from the middle bits because the low bits of
// such a generator repeat quickly.
std::string PseudoRandomBytes(size_t size)
{
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Zero bytes mean the end; a short block does not. Just the n bytes read are appended, since the
// rest of the buffer may hold data of an earlier block.
std::string ReadAll(CStdioFile& file, UINT block)
{
    std::string data;
    std::string buf(block, '\0');
    for (;;) {
        UINT n = file.Read(&buf[0], block);
        if (n == 0)
            return data;
        data.append(buf, 0, n);
    }
}

// The error of the CInternetException that f throws; 0 when it throws none.
template <typename F>
DWORD InternetErrorOf(F f, CString* message = nullptr)
{
    try {
        f();
    } catch (CInternetException* e) {
        // The code is copied out first because Delete destroys the exception object.
        DWORD error = e->m_dwError;
        char text[512] = "";
        if (message != nullptr && e->GetErrorMessage(text, sizeof(text)))
            *message = text;
        e->Delete();
        return error;
    }
    return 0;
}

// A loopback port on which nothing listens.
unsigned short ClosedPort()
{
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Port 0 lets the system choose a free port, and getsockname then tells which. The socket is
    // bound but never listens, so a connection to that port is refused.
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof(addr);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    closesocket(s);
    WSACleanup();
    return ntohs(addr.sin_port);
}

}  // namespace

TEST(CInternetSession, OpenUrlReadsTheServedBodyInBlocks)
{
    HttpTestServer server;
    const std::string body = PseudoRandomBytes(100000);
    server.SetRoute("/data.bin", 200, body, {{"Content-Type", "application/octet-stream"}});

    CInternetSession session("Bravik Test Agent", 1, kDirect);
    std::unique_ptr<CStdioFile> file(session.OpenURL(server.Url("/data.bin"), 1, kFreshBinary));
    ASSERT_TRUE(file->IsKindOf(RUNTIME_CLASS(CHttpFile)));
    CHttpFile* http = static_cast<CHttpFile*>(file.get());

    DWORD status = 0;
    EXPECT_TRUE(http->QueryInfoStatusCode(status));
    EXPECT_EQ(200u, status);
    CString type;
    EXPECT_TRUE(http->QueryInfo(HTTP_QUERY_CONTENT_TYPE, type));
    EXPECT_STREQ("application/octet-stream", type);
    DWORD length = 0;
    EXPECT_TRUE(http->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length));
    EXPECT_EQ(body.size(), length);
    EXPECT_STREQ("GET", http->GetVerb());
    EXPECT_STREQ("/data.bin", http->GetObject());
    EXPECT_STREQ(server.Url("/data.bin"), http->GetFileURL());

    // 997 does not divide 100000: after 100 full blocks 300 bytes remain, so a short last read is
    // covered.
    std::string got = ReadAll(*file, 997);
    EXPECT_EQ(body.size(), got.size());
    // Compared inside EXPECT_TRUE so that a failure does not print the whole binary body.
    EXPECT_TRUE(got == body);
    file->Close();
    // Closing clears the handle while the object itself lives on in the unique_ptr.
    EXPECT_EQ(nullptr, static_cast<HINTERNET>(*http));
}

TEST(CInternetSession, StatusCodesOfErrorAnswersAreReadable)
{
    HttpTestServer server;
    server.SetRoute("/ok", 200, "fine");
    server.SetRoute("/fail", 500, "broken");
    CInternetSession session(nullptr, 1, kDirect);
    const struct
    {
        const char* path;
        DWORD status;
        const char* body;
    } cases[] = {{"/ok", 200, "fine"}, {"/missing", 404, "Not Found"}, {"/fail", 500, "broken"}};
    for (const auto& c : cases) {
        std::unique_ptr<CStdioFile> file(session.OpenURL(server.Url(c.path), 1, kFreshBinary));
        auto* http = dynamic_cast<CHttpFile*>(file.get());
        ASSERT_NE(nullptr, http) << c.path;
        DWORD status = 0;
        EXPECT_TRUE(http->QueryInfoStatusCode(status));
        EXPECT_EQ(c.status, status) << c.path;
        EXPECT_EQ(c.body, ReadAll(*file, 4096)) << c.path;
    }
}

TEST(CInternetSession, RequestCarriesTheAgentTheQueryAndExtraHeaders)
{
    HttpTestServer server;
    server.SetRoute("/cddb", 200, "ok");
    CInternetSession session("Bravik/1.0", 1, kDirect);
    // The length passed below leaves out the terminating zero, which does not belong in the
    // request.
    const char headers[] = "X-Bravik-Test: yes\r\n";
    std::unique_ptr<CStdioFile> file(
        session.OpenURL(server.Url("/cddb?cmd=query+1&hello=x"), 1, kFreshBinary, headers, sizeof(headers) - 1));
    ReadAll(*file, 100);

    auto requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("GET", requests[0].method);
    // The plus sign and the query travel unchanged. The route was set for the bare path, which
    // matches with any query.
    EXPECT_EQ("/cddb?cmd=query+1&hello=x", requests[0].target);
    EXPECT_EQ("/cddb", requests[0].Path());
    EXPECT_EQ("cmd=query+1&hello=x", requests[0].Query());
    // Asked for in lower case here and in mixed case elsewhere: header names do not depend on
    // case.
    EXPECT_EQ("Bravik/1.0", requests[0].Header("user-agent"));
    EXPECT_EQ("yes", requests[0].Header("X-Bravik-Test"));
    EXPECT_STREQ("/cddb?cmd=query+1&hello=x", static_cast<CHttpFile*>(file.get())->GetObject());
}

TEST(CInternetSession, ServerRoutesByExactTargetBeforePathAndCallsHandlers)
{
    HttpTestServer server;
    // Both routes fit /q?exact=1, and the exact target wins. Any other query, or none, goes to the
    // handler, whose 201 tells the two apart.
    server.SetRoute("/q?exact=1", 200, "exact");
    server.SetHandler("/q", [](const testsupport::HttpRequest& request) {
        HttpResponse response;
        response.status = 201;
        response.body = "query was " + request.Query();
        return response;
    });
    CInternetSession session(nullptr, 1, kDirect);
    const struct
    {
        const char* target;
        DWORD status;
        const char* body;
    } cases[] = {{"/q?exact=1", 200, "exact"}, {"/q?other=2", 201, "query was other=2"}, {"/q", 201, "query was "}};
    for (const auto& c : cases) {
        std::unique_ptr<CStdioFile> file(session.OpenURL(server.Url(c.target), 1, kFreshBinary));
        DWORD status = 0;
        static_cast<CHttpFile*>(file.get())->QueryInfoStatusCode(status);
        EXPECT_EQ(c.status, status) << c.target;
        EXPECT_EQ(c.body, ReadAll(*file, 100)) << c.target;
    }
}

TEST(CInternetSession, ReadStringSplitsLinesAndDropsCarriageReturns)
{
    HttpTestServer server;
    std::string longLine(10000, 'x');
    // Mixes both line endings, an empty line, a very long line and a last line without an ending.
    server.SetRoute("/list.m3u", 200, "#EXTM3U\r\nfirst.mp3\n\r\n" + longLine + "\nlast");
    CInternetSession session(nullptr, 1, kDirect);
    std::unique_ptr<CStdioFile> file(session.OpenURL(server.Url("/list.m3u"), 1, kFreshBinary));

    CString line;
    ASSERT_TRUE(file->ReadString(line));
    EXPECT_STREQ("#EXTM3U", line);
    char buf[64];
    // The buffer version keeps the newline, while the CString version drops it.
    EXPECT_STREQ("first.mp3\n", file->ReadString(buf, sizeof(buf)));
    ASSERT_TRUE(file->ReadString(line));
    // An empty line still returns TRUE with empty text; FALSE is kept for the end of the data.
    EXPECT_STREQ("", line);
    ASSERT_TRUE(file->ReadString(line));
    EXPECT_EQ(10000, line.GetLength());
    // Three bytes hold two characters and the terminator, so "last" is split: ReadString gives
    // "la" and Read must deliver "st".
    char rest[3];
    EXPECT_STREQ("la", file->ReadString(rest, sizeof(rest)));
    EXPECT_EQ(2u, file->Read(rest, sizeof(rest))) << "Read must take the buffered bytes first";
    EXPECT_EQ("st", std::string(rest, 2));
    EXPECT_FALSE(file->ReadString(line));
    EXPECT_EQ(nullptr, file->ReadString(buf, sizeof(buf)));
}

TEST(CInternetSession, RefusedConnectionThrowsInternetException)
{
    CInternetSession session(nullptr, 1, kDirect);
    CString url;
    url.Format("http://127.0.0.1:%u/x", static_cast<unsigned>(ClosedPort()));
    CString message;
    // The delete matters if the connection unexpectedly succeeds: the file would otherwise leak,
    // and the result 0 fails the check.
    DWORD error = InternetErrorOf([&] { delete session.OpenURL(url, 1, kFreshBinary); }, &message);
    EXPECT_NE(0u, error);
    EXPECT_EQ(static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT), error);
    EXPECT_FALSE(message.IsEmpty());
}

TEST(CInternetSession, ConnectionClosedWithoutAnswerGivesNoStatus)
{
    HttpTestServer server;
    HttpResponse drop;
    drop.closeWithoutAnswer = true;
    server.SetRoute("/drop", drop);
    CInternetSession session(nullptr, 1, kDirect);
    // Windows fails the request; Wine's WinINet opens it with no status and no data.
    DWORD error = InternetErrorOf([&] {
        std::unique_ptr<CStdioFile> file(session.OpenURL(server.Url("/drop"), 1, kFreshBinary));
        DWORD status = 0;
        static_cast<CHttpFile*>(file.get())->QueryInfoStatusCode(status);
        EXPECT_EQ(0u, status);
        EXPECT_EQ("", ReadAll(*file, 100));
    });
    EXPECT_TRUE(error == 0 || error == ERROR_HTTP_INVALID_SERVER_RESPONSE || error == ERROR_INTERNET_CONNECTION_RESET)
        << error;
    // The dropped request was not sent a second time.
    EXPECT_EQ(1u, server.RequestCount());
}

TEST(CInternetSession, DelayedAnswerArrivesAfterTheDelay)
{
    HttpTestServer server;
    HttpResponse slow;
    slow.delayMs = 400;
    slow.body = "late";
    server.SetRoute("/slow", slow);

    CInternetSession session(nullptr, 1, kDirect);
    DWORD start = GetTickCount();
    std::unique_ptr<CStdioFile> file(session.OpenURL(server.Url("/slow"), 1, kFreshBinary));
    EXPECT_EQ("late", ReadAll(*file, 100));
    // The limit is below the 400 ms delay because GetTickCount moves in steps of several
    // milliseconds. The unsigned difference stays right even if the counter wraps.
    EXPECT_GE(GetTickCount() - start, 350u);
}

TEST(CInternetSession, OptionsOfTheSessionHandle)
{
    CInternetSession session("Bravik/2.0", 1, kDirect);
    CString agent;
    EXPECT_TRUE(session.QueryOption(INTERNET_OPTION_USER_AGENT, agent));
    EXPECT_STREQ("Bravik/2.0", agent);

    // Reading the value back shows that it reached the session handle.
    EXPECT_TRUE(session.SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, 700));
    DWORD timeout = 0;
    EXPECT_TRUE(session.QueryOption(INTERNET_OPTION_CONNECT_TIMEOUT, timeout));
    EXPECT_EQ(700u, timeout);

    session.Close();
    EXPECT_EQ(nullptr, static_cast<HINTERNET>(session));
}

TEST(CInternetSession, AgentDefaultsToTheApplicationName)
{
    HttpTestServer server;
    server.SetRoute("/", 200, "home");
    // Must exist before the session, which takes the application's name when its agent is null.
    CWinApp app("Bravik Agent Test");
    CInternetSession session(nullptr, 1, kDirect);
    std::unique_ptr<CStdioFile> file(session.OpenURL(server.Url("/"), 1, kFreshBinary));
    EXPECT_EQ("home", ReadAll(*file, 100));
    ASSERT_EQ(1u, server.RequestCount());
    EXPECT_EQ("Bravik Agent Test", server.Requests()[0].Header("User-Agent"));
}

TEST(CInternetSession, StreamedBodyWithoutLengthArrivesWhole)
{
    HttpTestServer server;
    HttpResponse stream;
    stream.body = PseudoRandomBytes(20000);
    // Without a length the client learns the end of the body from the connection closing. 20000
    // bytes in pieces of 3000 make six full ones and one of 2000, so a reader that stops at a
    // pause would come up short.
    stream.sendContentLength = false;
    stream.chunkSize = 3000;
    stream.chunkPauseMs = 30;
    server.SetRoute("/radio", stream);

    CInternetSession session(nullptr, 1, kDirect);
    std::unique_ptr<CStdioFile> file(session.OpenURL(server.Url("/radio"), 1, kFreshBinary));
    EXPECT_TRUE(ReadAll(*file, 8192) == stream.body);
}

TEST(CInternetSession, FileUrlOpensALocalFile)
{
    testsupport::TempFolder folder;
    CString path = folder / "list.txt";
    ASSERT_TRUE(testsupport::WriteFileBytes(path, "local data"));
    // Escaping can turn one character of the path into three, such as a space into %20.
    char url[MAX_PATH * 3];
    DWORD size = sizeof(url);
    ASSERT_EQ(S_OK, UrlCreateFromPathA(path, url, &size, 0));

    CInternetSession session(nullptr, 1, kDirect);
    std::unique_ptr<CStdioFile> file(session.OpenURL(url, 1, INTERNET_FLAG_TRANSFER_BINARY));
    // A file URL yields an ordinary file object, so code must check the class before it casts to
    // an HTTP file.
    EXPECT_FALSE(file->IsKindOf(RUNTIME_CLASS(CInternetFile)));
    EXPECT_EQ("local data", ReadAll(*file, 100));
}

TEST(CInternetException, MessageComesFromWinInet)
{
    CInternetException e(ERROR_INTERNET_NAME_NOT_RESOLVED);
    char text[512] = "";
    EXPECT_TRUE(e.GetErrorMessage(text, sizeof(text)));
    EXPECT_NE('\0', text[0]);

    // AfxThrowInternetException takes the error from GetLastError when it is given none, so no
    // other system call may come between. The 42 is the context value, handed through unchanged.
    SetLastError(ERROR_INTERNET_TIMEOUT);
    try {
        AfxThrowInternetException(42);
    } catch (CInternetException* thrown) {
        EXPECT_EQ(42u, thrown->m_dwContext);
        EXPECT_EQ(static_cast<DWORD>(ERROR_INTERNET_TIMEOUT), thrown->m_dwError);
        thrown->Delete();
    }
}
