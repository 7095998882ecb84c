/*
 * A small HTTP server on the loopback address that answers from a table of handlers and remembers
 * each request it has read. One thread accepts connections and gives each its own thread, which
 * reads a single request, finds the handler, sends the answer and ends. The mutex guards routes,
 * requests and the list of connections, and is not held while a handler runs or the network is
 * used. Waits for data poll the stopping flag and pauses wait on the stop signal, so the
 * destructor can end and join the threads.
 */
#include "support/HttpTestServer.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>

namespace testsupport {

namespace {

// Bounds a request whose header never ends.
const size_t kMaxHeaderBytes = 1 << 20;
const DWORD kPollMs = 50;
// How long a finished connection waits for the client to close its side.
const DWORD kLingerMs = 2000;

// With equal lengths checked first, a name does not match one that it merely begins.
bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && _strnicmp(a.c_str(), b.c_str(), a.size()) == 0;
}

std::string Trim(const std::string& s)
{
    size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

const char* ReasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Lets a response bring its own Content-Length or Connection header in place of the one Serve
// would add.
bool HasHeader(const HttpHeaders& headers, const char* name)
{
    return std::any_of(headers.begin(), headers.end(),
                       [name](const std::pair<std::string, std::string>& h) { return EqualNoCase(h.first, name); });
}

}  // namespace

// What one client needs. The thread sets done as its last step; the socket is closed later in
// JoinFinished, after the join, so its handle cannot be reused while the thread or the destructor
// may still use it.
struct HttpTestServer::Connection
{
    SOCKET socket = INVALID_SOCKET;
    std::thread thread;
    std::atomic<bool> done{false};
};

std::string HttpRequest::Path() const
{
    // Without a '?' find answers npos and the whole target is taken; "/a?b=1" gives "/a".
    return target.substr(0, target.find('?'));
}

std::string HttpRequest::Query() const
{
    size_t q = target.find('?');
    return q == std::string::npos ? std::string() : target.substr(q + 1);
}

std::string HttpRequest::Header(const std::string& name) const
{
    // The first header of that name wins, and a missing one looks the same as an empty one.
    for (const auto& h : headers)
        if (EqualNoCase(h.first, name))
            return h.second;
    return std::string();
}

HttpTestServer::HttpTestServer()
{
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        throw std::runtime_error("WSAStartup failed");

    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below; servers
    // running side by side thus do not collide.
    addr.sin_port = 0;
    int len = sizeof(addr);
    if (m_listen == INVALID_SOCKET || bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        listen(m_listen, SOMAXCONN) != 0 || getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // The destructor does not run when a constructor throws, so socket and Winsock are given
        // back here.
        if (m_listen != INVALID_SOCKET)
            closesocket(m_listen);
        WSACleanup();
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_port = ntohs(addr.sin_port);
    // Started last, since the thread uses the listening socket at once.
    m_acceptThread = std::thread(&HttpTestServer::AcceptLoop, this);
}

HttpTestServer::~HttpTestServer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex so that a thread in Pause cannot test the flag, miss the
        // notification and then sleep its full time.
        m_stopping = true;
        // Unblocks connections that wait in send().
        for (const auto& c : m_connections)
            shutdown(c->socket, SD_BOTH);
    }
    m_stopSignal.notify_all();
    // Once this thread has ended no connection can be added, so the listening socket can be closed
    // and the list emptied for good.
    m_acceptThread.join();
    closesocket(m_listen);
    JoinFinished(true);
    WSACleanup();
}

CString HttpTestServer::Url(const char* pathAndQuery) const
{
    CString url;
    url.Format("http://127.0.0.1:%u%s", static_cast<unsigned>(m_port), pathAndQuery);
    return url;
}

void HttpTestServer::SetRoute(const std::string& target, const HttpResponse& response)
{
    SetHandler(target, [response](const HttpRequest&) { return response; });
}

void HttpTestServer::SetRoute(const std::string& target, int status, const std::string& body,
                              const HttpHeaders& headers)
{
    HttpResponse response;
    response.status = status;
    response.body = body;
    response.headers = headers;
    SetRoute(target, response);
}

void HttpTestServer::SetHandler(const std::string& target, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces an earlier handler for the target; a request that already fetched the old one still
    // finishes with it.
    m_routes[target] = std::move(handler);
}

std::vector<HttpRequest> HttpTestServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

size_t HttpTestServer::RequestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

void HttpTestServer::AcceptLoop()
{
    while (WaitReadable(m_listen)) {
        SOCKET s = accept(m_listen, nullptr, nullptr);
        if (s == INVALID_SOCKET)
            continue;
        // Held by pointer, so the address given to the thread stays valid when entries of the list
        // move.
        auto connection = std::make_unique<Connection>();
        connection->socket = s;
        Connection* c = connection.get();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_connections.push_back(std::move(connection));
        }
        c->thread = std::thread([this, c] {
            Serve(c->socket);
            c->done = true;
        });
        // Clears away connections that have ended, so they do not pile up until the server goes.
        JoinFinished(false);
    }
}

void HttpTestServer::JoinFinished(bool all)
{
    std::vector<std::unique_ptr<Connection>> finished;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The predicate is true for connections to keep, which move to the front; the rest gather
        // behind firstFinished. With all set, none is kept.
        auto firstFinished = std::stable_partition(
            m_connections.begin(), m_connections.end(),
            [all](const std::unique_ptr<Connection>& c) { return !all && !(c->done && c->thread.joinable()); });
        std::move(firstFinished, m_connections.end(), std::back_inserter(finished));
        m_connections.erase(firstFinished, m_connections.end());
    }
    // Joined without the lock, because a connection still in Serve may need the mutex to finish.
    for (auto& c : finished) {
        if (c->thread.joinable())
            c->thread.join();
        closesocket(c->socket);
    }
}

void HttpTestServer::Serve(SOCKET s)
{
    HttpRequest request;
    if (!ReadRequest(s, request))
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stored before answering, so a client that has its answer finds the request in
        // Requests().
        m_requests.push_back(request);
    }
    HttpResponse response = Answer(request);
    if (response.closeWithoutAnswer) {
        shutdown(s, SD_BOTH);
        return;
    }
    if (response.delayMs > 0 && !Pause(response.delayMs))
        return;

    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                       (response.reason.empty() ? ReasonOf(response.status) : response.reason) + "\r\n";
    for (const auto& h : response.headers)
        head += h.first + ": " + h.second + "\r\n";
    // With sendContentLength off, the client can tell the end of the body only by the close of the
    // connection.
    if (response.sendContentLength && !HasHeader(response.headers, "Content-Length"))
        head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (!HasHeader(response.headers, "Connection"))
        head += "Connection: close\r\n";
    head += "\r\n";
    if (!Send(s, head.data(), head.size()))
        return;

    // A HEAD answer carries the same headers, with the length of the body, but not the body
    // itself.
    if (request.method != "HEAD") {
        // A size of 0 sends the body in one go. Ten bytes with a chunkSize of 4 go out as 4, 4 and
        // 2, with a pause before the second and the third; these are plain pieces, not HTTP's
        // chunked coding.
        const size_t piece = response.chunkSize > 0 ? response.chunkSize : response.body.size();
        for (size_t pos = 0; pos < response.body.size(); pos += piece) {
            if (pos > 0 && response.chunkPauseMs > 0 && !Pause(response.chunkPauseMs))
                return;
            if (!Send(s, response.body.data() + pos, std::min(piece, response.body.size() - pos)))
                return;
        }
    }

    // Close gracefully: end our side, then let the client close its own so
    // that no reset can cut off the answer.
    shutdown(s, SD_SEND);
    DWORD start = GetTickCount();
    // What the client still sends is read and dropped; recv answers 0 once it has closed its side.
    char sink[4096];
    while (GetTickCount() - start < kLingerMs && WaitReadable(s) && recv(s, sink, sizeof(sink), 0) > 0) {
    }
}

bool HttpTestServer::ReadRequest(SOCKET s, HttpRequest& request)
{
    std::string data;
    size_t headerEnd;
    // Searches all the data each time, so a blank line split over two reads is still found. A read
    // may also bring the start of the body.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        char buf[4096];
        if (data.size() > kMaxHeaderBytes || !WaitReadable(s))
            return false;
        int n = recv(s, buf, sizeof(buf), 0);
        if (n <= 0)
            return false;
        data.append(buf, static_cast<size_t>(n));
    }

    size_t lineEnd = data.find("\r\n");
    std::string line = data.substr(0, lineEnd);
    // "GET /a?b=1 HTTP/1.1" splits at its two spaces into method, target and version. Without a
    // second space the rest is the target and the version counts as HTTP/1.0.
    size_t sp1 = line.find(' ');
    size_t sp2 = line.find(' ', sp1 + 1);
    if (sp1 == std::string::npos)
        return false;
    request.method = line.substr(0, sp1);
    request.target = line.substr(sp1 + 1, sp2 == std::string::npos ? std::string::npos : sp2 - sp1 - 1);
    request.version = sp2 == std::string::npos ? "HTTP/1.0" : line.substr(sp2 + 1);

    // The last header ends where the blank line begins, so pos then lies past headerEnd and the
    // loop stops; the same holds at once for a request without headers.
    for (size_t pos = lineEnd + 2; pos < headerEnd;) {
        size_t end = data.find("\r\n", pos);
        std::string header = data.substr(pos, end - pos);
        size_t colon = header.find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(Trim(header.substr(0, colon)), Trim(header.substr(colon + 1)));
        pos = end + 2;
    }

    request.body = data.substr(headerEnd + 4);
    // A missing header reads as an empty string and so as 0, which means no body.
    const size_t length = strtoul(request.Header("Content-Length").c_str(), nullptr, 10);
    while (request.body.size() < length) {
        char buf[4096];
        if (!WaitReadable(s))
            return false;
        int n = recv(s, buf, sizeof(buf), 0);
        if (n <= 0)
            return false;
        request.body.append(buf, static_cast<size_t>(n));
    }
    // Cuts off whatever came after the announced length, as each connection serves one request.
    request.body.resize(length);
    return true;
}

bool HttpTestServer::Send(SOCKET s, const char* data, size_t size)
{
    while (size > 0) {
        // send takes an int and may accept less than it was offered, so the data goes in pieces of
        // at most 1 MiB and moves on by what was taken.
        int n = send(s, data, static_cast<int>(std::min<size_t>(size, 1 << 20)), 0);
        if (n <= 0 || m_stopping)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

HttpResponse HttpTestServer::Answer(const HttpRequest& request)
{
    // The handler is copied under the lock and called without it, so it may itself use SetRoute or
    // Requests; with the mutex held, that would deadlock.
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The full target comes first, so a route for "/a?b=1" wins over one for "/a", which
        // answers the other queries.
        auto it = m_routes.find(request.target);
        if (it == m_routes.end())
            it = m_routes.find(request.Path());
        if (it != m_routes.end())
            handler = it->second;
    }
    if (handler)
        return handler(request);
    HttpResponse notFound;
    notFound.status = 404;
    notFound.body = "Not Found";
    return notFound;
}

bool HttpTestServer::Pause(DWORD ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // True when the whole time has passed, false as soon as the server stops.
    return !m_stopSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping.load(); });
}

bool HttpTestServer::WaitReadable(SOCKET s)
{
    while (!m_stopping) {
        // select changes the set it is given, so it is filled anew for each round of 50 ms. A
        // closed connection counts as readable too, and the recv that follows then reports it.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval timeout = {0, static_cast<long>(kPollMs * 1000)};
        int n = select(0, &readable, nullptr, nullptr, &timeout);
        if (n < 0)
            return false;
        if (n > 0)
            return true;
    }
    return false;
}

}  // namespace testsupport
