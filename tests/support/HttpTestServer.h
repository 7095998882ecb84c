// A small HTTP/1.0 and 1.1 server on 127.0.0.1 for network tests.
//
//   testsupport::HttpTestServer server;            // listens on a free port
//   server.SetRoute("/list", 200, "one\ntwo\n", {{"Content-Type", "text/plain"}});
//   CString url = server.Url("/list?x=1");         // http://127.0.0.1:<port>/list?x=1
//   ... the code under test requests url ...
//   server.Requests()[0].Header("User-Agent")
//
// Every connection gets its own thread and carries one request: each answer
// is sent with "Connection: close" and the connection is closed after it.
// A request goes to the route of its exact path with query, else to the
// route of its path without query, else it is answered 404. Routes may be
// changed while the server runs. The destructor stops waits and pauses,
// closes the connections and joins every thread.
#pragma once

#include <afx.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest
{
    std::string method;   // "GET"
    std::string target;   // the path with its query: "/list?x=1"
    std::string version;  // "HTTP/1.1"
    HttpHeaders headers;  // in the order received
    std::string body;     // read by Content-Length

    std::string Path() const;   // the target without its query
    std::string Query() const;  // after '?', "" without one
    // The first header of that name (any case); "" when missing.
    std::string Header(const std::string& name) const;
};

struct HttpResponse
{
    int status = 200;
    std::string reason;   // "" takes the usual text for the status
    HttpHeaders headers;  // sent as given, after the status line
    std::string body;     // bytes; not sent for HEAD requests

    // Content-Length is added unless a header of that name is given or this
    // is false; without it the body ends when the connection closes (as a
    // radio stream does). A chunked body is sent as given: add the
    // Transfer-Encoding header, encode the body and set this false.
    bool sendContentLength = true;
    // Closes the connection after reading the request, without a byte of answer.
    bool closeWithoutAnswer = false;
    // Waits this long after the request before answering.
    DWORD delayMs = 0;
    // Sends the body in pieces of chunkSize bytes with a pause of
    // chunkPauseMs between them; 0 sends it at once.
    size_t chunkSize = 0;
    DWORD chunkPauseMs = 0;
};

class HttpTestServer
{
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    // Binds 127.0.0.1 on a free port and starts listening; throws
    // std::runtime_error when that fails.
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    unsigned short Port() const { return m_port; }
    // "http://127.0.0.1:<port>" + pathAndQuery (which starts with '/').
    CString Url(const char* pathAndQuery) const;

    void SetRoute(const std::string& target, const HttpResponse& response);
    void SetRoute(const std::string& target, int status, const std::string& body, const HttpHeaders& headers = {});
    // The handler runs on the connection's thread.
    void SetHandler(const std::string& target, Handler handler);

    // Every request received so far, in the order they were read.
    std::vector<HttpRequest> Requests() const;
    size_t RequestCount() const;

private:
    struct Connection;

    void AcceptLoop();
    void Serve(SOCKET s);
    bool ReadRequest(SOCKET s, HttpRequest& request);
    bool Send(SOCKET s, const char* data, size_t size);
    HttpResponse Answer(const HttpRequest& request);
    // Sleeps unless the server stops first; false when it stopped.
    bool Pause(DWORD ms);
    // Waits until the socket can be read; false when the server stops.
    bool WaitReadable(SOCKET s);
    void JoinFinished(bool all);

    SOCKET m_listen = INVALID_SOCKET;
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;

    mutable std::mutex m_mutex;
    std::condition_variable m_stopSignal;
    std::map<std::string, Handler> m_routes;
    std::vector<HttpRequest> m_requests;
    std::vector<std::unique_ptr<Connection>> m_connections;
};

}  // namespace testsupport
