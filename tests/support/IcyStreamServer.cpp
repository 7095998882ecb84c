/*
 * Plays an internet-radio station on a loopback socket. The constructor starts to listen and
 * launches the accept thread, which gives every connection it takes on a thread of its own; there
 * Serve reads the request head and copies the next plan, and Answer sends it at the planned pace.
 * The plans, their counter, the request log and the connection list share m_mutex. Finished
 * connections stay in the list until the destructor joins their threads.
 */
#include "support/IcyStreamServer.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace testsupport {

namespace {

const DWORD kTickMs = 20;

// The metadata block of a title: its length byte and the text padded to 16 bytes.
std::string MetadataBlock(const std::string& title)
{
    if (title.empty())
        return std::string(1, '\0');
    // The title "A - One" makes 13 + 7 + 15 = 35 characters, padded with zeros to 48, so the
    // length byte is 3: it counts units of 16 bytes.
    std::string text = "StreamTitle='" + title + "';StreamUrl='';";
    text.resize((text.size() + 15) / 16 * 16, '\0');
    return std::string(1, static_cast<char>(text.size() / 16)) + text;
}

// Needs Winsock started by the caller. Port 0 in the zeroed address lets the system choose a free
// port, which getsockname reads back. On failure the port argument keeps its old value.
SOCKET ListenOnLoopback(unsigned short& port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof(addr);
    if (s == INVALID_SOCKET || bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        listen(s, SOMAXCONN) != 0 || getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (s != INVALID_SOCKET)
            closesocket(s);
        return INVALID_SOCKET;
    }
    port = ntohs(addr.sin_port);
    return s;
}

}  // namespace

struct IcyStreamServer::Connection
{
    SOCKET socket = INVALID_SOCKET;
    std::thread thread;
};

IcyStreamPlan IcyStreamPlan::Mp3(const std::string& frames)
{
    IcyStreamPlan plan;
    plan.headers = {{"content-type", "audio/mpeg"},
                    {"icy-name", "Loopback FM"},
                    {"icy-genre", "Test"},
                    {"icy-br", "128"}};
    plan.audio = frames;
    return plan;
}

IcyStreamPlan IcyStreamPlan::Refusal(const std::string& statusLine)
{
    IcyStreamPlan plan;
    plan.statusLine = statusLine;
    return plan;
}

IcyStreamServer::IcyStreamServer()
{
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        throw std::runtime_error("WSAStartup failed");
    m_listen = ListenOnLoopback(m_port);
    if (m_listen == INVALID_SOCKET) {
        WSACleanup();
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_acceptThread = std::thread(&IcyStreamServer::AcceptLoop, this);
}

// The order matters. Shutting the sockets down makes blocked recv and send calls return. The lock
// is released before the joins, because the connection threads take it once more to close their
// sockets. The accept thread ends first, since it adds to the list that is then walked without the
// lock.
IcyStreamServer::~IcyStreamServer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        for (const auto& c : m_connections)
            if (c->socket != INVALID_SOCKET)
                shutdown(c->socket, SD_BOTH);
    }
    m_stopSignal.notify_all();
    m_acceptThread.join();
    closesocket(m_listen);
    for (const auto& c : m_connections)
        c->thread.join();
    WSACleanup();
}

CString IcyStreamServer::Url(const char* path) const
{
    CString url;
    url.Format("http://127.0.0.1:%u%s", static_cast<unsigned>(m_port), path);
    return url;
}

void IcyStreamServer::SetPlans(std::vector<IcyStreamPlan> plans)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_plans = std::move(plans);
    m_served = 0;
}

std::vector<std::string> IcyStreamServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Sleeps in steps of at most kTickMs and looks at the peer before every step, so a hang-up is
// noticed after about 20 ms even in a long pause.
bool IcyStreamServer::Pause(SOCKET s, DWORD ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (PeerClosed(s))
            return false;
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return true;
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto step = std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(kTickMs));
        if (m_stopSignal.wait_for(lock, step, [this] { return m_stopping.load(); }))
            return false;
    }
}

// The zero timeout makes select a mere poll. A readable socket holds either more bytes, which are
// dropped, or the end of the connection, where recv gives 0 or an error.
bool IcyStreamServer::PeerClosed(SOCKET s)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval now = {0, 0};
    if (select(0, &readable, nullptr, nullptr, &now) != 1)
        return false;
    char discarded[256];
    return recv(s, discarded, sizeof(discarded), 0) <= 0;
}

void IcyStreamServer::AcceptLoop()
{
    while (!m_stopping) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_listen, &readable);
        timeval wait = {0, 50000};
        if (select(0, &readable, nullptr, nullptr, &wait) != 1)
            continue;
        SOCKET s = accept(m_listen, nullptr, nullptr);
        if (s == INVALID_SOCKET)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        // A connection accepted after the destructor went through the list would miss its
        // shutdown, and the join could then block; hence the second look at the flag under the
        // lock.
        if (m_stopping) {
            closesocket(s);
            return;
        }
        auto connection = std::make_unique<Connection>();
        connection->socket = s;
        ++m_open;
        // The socket is closed under the lock, so that the destructor never
        // shuts down a handle that another socket may have taken meanwhile.
        connection->thread = std::thread([this, s, c = connection.get()] {
            Serve(s);
            {
                std::lock_guard<std::mutex> closing(m_mutex);
                closesocket(s);
                c->socket = INVALID_SOCKET;
            }
            --m_open;
        });
        m_connections.push_back(std::move(connection));
    }
}

void IcyStreamServer::Serve(SOCKET s)
{
    std::string request;
    char buffer[4096];
    // The head can arrive in several pieces, so they are gathered until the blank line is there.
    while (request.find("\r\n\r\n") == std::string::npos) {
        const int n = recv(s, buffer, sizeof(buffer), 0);
        if (n <= 0)
            return;
        request.append(buffer, static_cast<size_t>(n));
    }
    IcyStreamPlan plan;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request.substr(0, request.find("\r\n\r\n") + 4));
        if (m_plans.empty())
            return;
        // With two plans the connections get indexes 0, 1, 1 and so on. The copy lets SetPlans
        // replace the list while this answer is still running.
        plan = m_plans[std::min(m_served++, m_plans.size() - 1)];
    }
    if (plan.answerDelayMs && !Pause(s, plan.answerDelayMs))
        return;
    if (!plan.closeWithoutAnswer)
        Answer(s, plan);
}

bool IcyStreamServer::SendAll(SOCKET s, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const int n = send(s, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

void IcyStreamServer::Answer(SOCKET s, const IcyStreamPlan& plan)
{
    std::string head = plan.statusLine + "\r\n";
    for (const auto& header : plan.headers)
        head += header.first + ": " + header.second + "\r\n";
    if (plan.metaInterval)
        head += "icy-metaint: " + std::to_string(plan.metaInterval) + "\r\n";
    if (!SendAll(s, head + "\r\n") || plan.audio.empty())
        return;

    const auto start = std::chrono::steady_clock::now();
    size_t sent = 0;
    size_t sinceMeta = 0;
    std::string lastTitle;
    for (;;) {
        if (plan.endAfterBytes && sent >= plan.endAfterBytes) {
            if (plan.stallAtEnd)
                while (Pause(s, 1000)) {
                }
            return;
        }
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // At 16000 bytes a second, 8000 may go out at once and 24000 in total after one second.
        // Counting from the start of the stream lets later pieces make up for a late wake-up.
        size_t allowed = plan.bytesPerSecond / 2 + static_cast<size_t>(elapsed) * plan.bytesPerSecond / 1000;
        if (plan.endAfterBytes)
            allowed = std::min(allowed, plan.endAfterBytes);
        if (sent >= allowed) {
            if (!Pause(s, kTickMs))
                return;
            continue;
        }
        size_t take = std::min<size_t>(allowed - sent, 4096);
        // The piece is cut at the interval, so that the metadata block falls exactly after
        // metaInterval audio bytes.
        if (plan.metaInterval)
            take = std::min(take, plan.metaInterval - sinceMeta);
        std::string piece;
        for (size_t i = 0; i < take; ++i)
            piece += plan.audio[(sent + i) % plan.audio.size()];
        sent += take;
        sinceMeta += take;
        if (plan.metaInterval && sinceMeta == plan.metaInterval) {
            sinceMeta = 0;
            std::string title;
            if (!plan.titles.empty()) {
                // With titleBytes 32000 and a block every 16000 bytes, the index is 0 at 16000, 1
                // at 32000 and 48000, and 2 at 64000, which wraps to the first of two titles. A
                // titleBytes of 0 stays with the first title.
                const size_t index = plan.titleBytes ? sent / plan.titleBytes : 0;
                title = plan.titles[index % plan.titles.size()];
            }
            piece += title == lastTitle ? std::string(1, '\0') : MetadataBlock(title);
            lastTitle = title;
        }
        if (!SendAll(s, piece))
            return;
        m_audioSent += take;
    }
}

// Listens for a moment to learn a free port and closes it again, so nothing reserves the port
// afterwards. Gives 0 when listening fails.
unsigned short UnusedLoopbackPort()
{
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    unsigned short port = 0;
    const SOCKET s = ListenOnLoopback(port);
    if (s != INVALID_SOCKET)
        closesocket(s);
    WSACleanup();
    return port;
}

}  // namespace testsupport
