// Query and read over one HTTP/1.0 connection per request.
#include "CDDB.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A lone dot on its own line closes a multi-line answer. The line breaks on both sides belong to
// the pattern, so a dot inside a title or at the end of a line does not match.
constexpr const char* Terminator = "\r\n.\r\n";
constexpr size_t Chunk = 4096;

// Winsock for the life of one request.
class WinsockSession
{
public:
    WinsockSession() { m_ok = WSAStartup(MAKEWORD(2, 2), &m_data) == 0; }
    ~WinsockSession()
    {
        // Winsock counts startups, so a cleanup without a successful startup would take away a
        // count that belongs to other code in the process.
        if (m_ok)
            WSACleanup();
    }
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
    bool Ok() const { return m_ok; }

private:
    WSADATA m_data{};
    bool m_ok = false;
};

// Owns one socket and closes it on each return path of Exchange. INVALID_SOCKET may be passed in,
// so the result of socket() can be wrapped before it is tested.
class Socket
{
public:
    explicit Socket(SOCKET s) : m_s(s) {}
    ~Socket()
    {
        if (m_s != INVALID_SOCKET)
            closesocket(m_s);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    SOCKET Get() const { return m_s; }

private:
    SOCKET m_s;
};

// The text after the header's blank line, or npos when it has not arrived.
size_t BodyStart(const std::string& answer)
{
    // The blank line that comes first ends the header, so a header with bare line feeds is not cut
    // at a later CRLF pair in the body. With one letter before a CRLF pair, crlf is 1 and the body
    // starts at 5.
    const size_t crlf = answer.find("\r\n\r\n");
    const size_t lf = answer.find("\n\n");
    if (crlf != std::string::npos && (lf == std::string::npos || crlf < lf))
        return crlf + 4;
    return lf == std::string::npos ? std::string::npos : lf + 2;
}

std::string Format(const char* format, unsigned long value)
{
    // The format must take exactly one unsigned long. The largest 32-bit value has ten digits, so
    // 16 bytes hold it with the closing null.
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool IsCategory(const std::string& category)
{
    if (category.empty())
        return false;
    // A plain char above 127 can be negative, which isalpha does not accept; hence the cast.
    for (const char c : category)
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return false;
    return true;
}

}  // namespace

std::string CCDDB::GetHelloCommand()
{
    // The words are joined by plus signs and go into the request line as they are, so an override
    // of GetUserName or GetHostName must return text without spaces or line breaks. The defaults
    // give hello=user+localhost+MfcCDDB+1.27&proto=5.
    char text[600];
    std::snprintf(text, sizeof text, "hello=%s+%s+%s+%s&proto=%d", GetUserName().c_str(), GetHostName().c_str(),
                  m_clientName, m_clientVersion, m_protocolLevel);
    return text;
}

// Neutral words: the user's and the computer's names stay private.
std::string CCDDB::GetUserName()
{
    return "user";
}

std::string CCDDB::GetHostName()
{
    return "localhost";
}

// Collects pieces until the terminator is found or, for a query, until the status shows that no
// list follows. On failure the text received so far goes to m_lastResponse and the reason to the
// thread's last error.
bool CCDDB::ReadResponse(SOCKET s, const char* terminator, std::string& buffer, size_t chunk, ResponseKind kind)
{
    buffer.clear();
    std::vector<char> piece(chunk);
    // A server that sends a byte at a time must still finish in time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_answerLimitMs);
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        // Each wait is the shorter of the time-out and what is left until the deadline. With 2000
        // and 10000 ms, a server that falls silent after 9500 ms gets only 500 ms more. A deadline
        // already passed gives 0, which skips select and counts as a time-out.
        const long waitMs = static_cast<long>(std::max<long long>(0, std::min<long long>(m_timeoutMs, left.count())));
        timeval wait{waitMs / 1000, (waitMs % 1000) * 1000};
        const int ready = waitMs > 0 ? select(0, &readable, nullptr, nullptr, &wait) : 0;
        if (ready <= 0) {
            m_lastResponse = buffer;
            SetLastError(ready == 0 ? WSAETIMEDOUT : WSAGetLastError());
            return false;
        }
        const int got = recv(s, piece.data(), static_cast<int>(piece.size()), 0);
        // Zero bytes mean that the server closed the connection before the terminator came, so the
        // answer counts as cut short.
        if (got <= 0) {
            m_lastResponse = buffer;
            SetLastError(got == 0 ? WSAECONNRESET : WSAGetLastError());
            return false;
        }
        // Tested before the append, so the buffer never grows past MaxAnswer; an answer of exactly
        // 65536 bytes still fits.
        if (buffer.size() + static_cast<size_t>(got) > MaxAnswer) {
            m_lastResponse = buffer;
            SetLastError(WSAEMSGSIZE);
            return false;
        }
        buffer.append(piece.data(), static_cast<size_t>(got));
        // Only the statuses 210 to 219 announce a list closed by the dot line. Other answers have
        // no such line, and waiting for it would end in a time-out or a closed connection.
        if (kind == ResponseKind::Query) {
            const size_t body = BodyStart(buffer);
            // A status split over two pieces is waited for, not taken as -1.
            if (body != std::string::npos && buffer.size() >= body + 3) {
                const int status = std::atoi(buffer.substr(body, 3).c_str());
                if (status < 210 || status > 219)
                    return true;
            }
        }
        // The whole buffer is searched, not just the new piece, because the five bytes of the
        // terminator can be split over two pieces.
        const size_t end = buffer.find(terminator);
        if (end != std::string::npos) {
            buffer.erase(end);
            return true;
        }
    }
}

bool CCDDB::Exchange(const CDDBSite& site, const std::string& request, ResponseKind kind, std::string& answer)
{
    // ReadToc leaves a device code in m_lastError. Clearing it keeps an old one from being taken
    // for the result of this request.
    m_lastError = 0;
    // Declared before the Socket below and so destroyed after it: the socket must be closed while
    // Winsock is still started.
    WinsockSession winsock;
    if (!winsock.Ok())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    const std::string port = Format("%lu", static_cast<unsigned long>(site.port));
    if (getaddrinfo(site.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
        SetLastError(WSAEINVAL);
        return false;
    }
    Socket s(socket(found->ai_family, found->ai_socktype, found->ai_protocol));
    const bool connected = s.Get() != INVALID_SOCKET &&
                           connect(s.Get(), found->ai_addr, static_cast<int>(found->ai_addrlen)) == 0;
    // Read at once, because freeaddrinfo and later the closing of the socket may change the
    // thread's error.
    const int connectError = WSAGetLastError();
    freeaddrinfo(found);
    if (!connected) {
        SetLastError(connectError);
        return false;
    }
    if (send(s.Get(), request.data(), static_cast<int>(request.size()), 0) != static_cast<int>(request.size()))
        return false;
    if (!ReadResponse(s.Get(), Terminator, answer, Chunk, kind)) {
        // A time-out keeps its own reason; anything else is an unusable answer.
        if (GetLastError() != WSAETIMEDOUT)
            SetLastError(WSAEPROTONOSUPPORT);
        return false;
    }
    return true;
}

bool CCDDB::Query(const CDDBSite& site, DWORD discId, const std::vector<CCDDBTrackPosition>& positions,
                  std::vector<CCDDBQueryResult>& matches)
{
    matches.clear();
    // The last entry is the lead-out, so one track needs two positions.
    if (positions.size() < 2) {
        SetLastError(WSAEINVAL);
        return false;
    }
    const size_t n = positions.size() - 1;
    std::string offsets;
    for (size_t i = 0; i < n; ++i) {
        const CCDDBTrackPosition& p = positions[i];
        // Offsets are sent as absolute frames: a track at 0:02:00 gives (0 * 60 + 2) * 75 = 150.
        offsets += (i ? "+" : "") +
                   Format("%lu", static_cast<unsigned long>((p.minute * 60 + p.second) * 75 + p.frame));
    }
    const CCDDBTrackPosition& leadOut = positions[n];
    // The last number is the lead-out in whole seconds with its frames dropped: 45:10:30 gives
    // 2710.
    const std::string request = "GET " + site.path + "?cmd=cddb+query+" + Format("%08lx", discId) + "+" +
                                Format("%lu", static_cast<unsigned long>(n)) + "+" + offsets + "+" +
                                Format("%lu", static_cast<unsigned long>(leadOut.minute * 60 + leadOut.second)) + "&" +
                                GetHelloCommand() + " HTTP/1.0\r\nHost: " + site.host + "\r\n\r\n";
    std::string answer;
    if (!Exchange(site, request, ResponseKind::Query, answer))
        return false;
    // Without a blank line the body is passed on empty; it then has no status, and
    // ParseQueryResponse rejects it.
    const size_t body = BodyStart(answer);
    return ParseQueryResponse(body == std::string::npos ? std::string() : answer.substr(body), matches);
}

bool CCDDB::Read(const CDDBSite& site, DWORD discId, const std::string& category, CDDBDiscRecord& record)
{
    // The category goes into the request line: one word of letters only.
    if (!IsCategory(category)) {
        m_lastError = 0;
        SetLastError(WSAEINVAL);
        return false;
    }
    const std::string request = "GET " + site.path + "?cmd=cddb+read+" + category + "+" + Format("%08lx", discId) +
                                "&" + GetHelloCommand() + " HTTP/1.0\r\nHost: " + site.host + "\r\n\r\n";
    std::string answer;
    if (!Exchange(site, request, ResponseKind::Read, answer))
        return false;
    // Kept with its header for LastResponse. ParseReadResponse clears it once the record is
    // accepted, so it stays only when the parse fails.
    m_lastResponse = answer;
    const size_t body = BodyStart(answer);
    if (!ParseReadResponse(body == std::string::npos ? std::string() : answer.substr(body), record))
        return false;
    // The DISCID line may name another id first, so the caller gets back the id it asked for.
    record.discId = discId;
    return true;
}
