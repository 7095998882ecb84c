/*
 * Covers both directions of the exchange with a station: it splits and resolves addresses, writes
 * the request text, parses the head of the answer and then separates titles from audio in the
 * body. An address goes from ParseHttpUrl to BuildIcyRequest, and a redirection passes through
 * ResolveLocation to give the next HttpUrl. FindIcyAnswerEnd tells when enough bytes have come for
 * ParseIcyAnswer; what follows the head belongs to CIcyDemuxer, whose metadata pieces suit
 * ExtractStreamTitle. Only the demuxer keeps state between calls; the parsing functions leave
 * their output untouched when they return false.
 */
#include "IcyProtocol.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool ParseHttpUrl(const std::string& text, HttpUrl& url)
{
    const std::string scheme = "http://";
    if (text.size() <= scheme.size() || Lower(text.substr(0, scheme.size())) != scheme)
        return false;
    // With "host:8000?id=1" after the scheme, the authority is "host:8000" and the target becomes
    // "/?id=1", because a request line needs a path before the query.
    const std::string rest = text.substr(scheme.size());
    const size_t slash = rest.find_first_of("/?");
    std::string authority = rest.substr(0, slash);
    HttpUrl result;
    result.target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (result.target[0] == '?')
        result.target.insert(0, "/");
    // A user name and password before the last '@' are dropped and not sent.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);
    const size_t colon = authority.rfind(':');
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        // At most five digits reach strtol, so the value cannot overflow before the range check.
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const long value = std::strtol(port.c_str(), nullptr, 10);
        if (value < 1 || value > 65535)
            return false;
        result.port = static_cast<unsigned short>(value);
        authority.erase(colon);
    }
    // Host and target are copied unchanged into the request, where a blank or line break would
    // split the request line or add a header.
    if (authority.empty() || authority.find_first_of(" \t\r\n") != std::string::npos ||
        result.target.find_first_of(" \t\r\n") != std::string::npos)
        return false;
    result.host = authority;
    url = result;
    return true;
}

bool ResolveLocation(const HttpUrl& current, const std::string& location, HttpUrl& url)
{
    const std::string target = Trim(location);
    if (target.empty() || target.find_first_of(" \t\r\n") != std::string::npos)
        return false;
    // This must come before the test for a single '/', which would take the host for a path on the
    // current server.
    if (target.compare(0, 2, "//") == 0)
        return ParseHttpUrl("http:" + target, url);
    // A colon before the path names a scheme.
    if (target.find(':') < target.find_first_of("/?"))
        return ParseHttpUrl(target, url);
    // The copy is made before url is assigned, so url may be the same object as current. From
    // "/radio/live?x=1" the path is "/radio/live": "low" then gives "/radio/low" and "?y=2" gives
    // "/radio/live?y=2", both with the current host and port.
    const std::string path = current.target.substr(0, current.target.find('?'));
    url = current;
    if (target[0] == '/')
        url.target = target;
    else if (target[0] == '?')
        url.target = path + target;
    else
        url.target = path.substr(0, path.rfind('/') + 1) + target;
    return true;
}

std::string BuildIcyRequest(const HttpUrl& url, const std::string& clientName)
{
    std::string host = url.host;
    if (url.port != 80)
        host += ":" + std::to_string(url.port);
    std::string agent;
    // A line break in the name would end the header early and turn the rest into a header of its
    // own.
    for (char c : clientName)
        if (c != '\r' && c != '\n')
            agent += c;
    // An HTTP/1.0 request rules out chunked transfer coding in the answer; CIcyDemuxer has no
    // handling for chunk sizes.
    return "GET " + url.target + " HTTP/1.0\r\n" + "Host: " + host + "\r\n" + "User-Agent: " + agent + "\r\n" +
           "Accept: */*\r\n" + "Icy-MetaData: 1\r\n" + "Connection: close\r\n\r\n";
}

std::string IcyAnswer::Header(const std::string& lowerName) const
{
    const auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

size_t FindIcyAnswerEnd(const std::string& bytes)
{
    // Both line-end styles are accepted and the earlier match wins, since audio after the head may
    // contain the other sequence by chance. The size includes the empty line: "ICY 200 OK" with
    // two CRLFs gives 10 + 4 = 14.
    const size_t crlf = bytes.find("\r\n\r\n");
    const size_t lf = bytes.find("\n\n");
    if (crlf == std::string::npos && lf == std::string::npos)
        return 0;
    if (lf == std::string::npos || (crlf != std::string::npos && crlf < lf))
        return crlf + 4;
    return lf + 2;
}

bool ParseIcyAnswer(const std::string& head, IcyAnswer& answer)
{
    IcyAnswer result;
    size_t pos = 0;
    bool first = true;
    while (pos < head.size()) {
        size_t end = head.find('\n', pos);
        if (end == std::string::npos)
            end = head.size();
        std::string line = head.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // "ICY 200 OK" gives protocol "ICY", status 200 and reason "OK". The length is tested
        // before the three digits are indexed, and a missing reason is allowed.
        if (first) {
            first = false;
            const size_t space = line.find(' ');
            if (space == std::string::npos)
                return false;
            result.protocol = line.substr(0, space);
            if (result.protocol != "ICY" && result.protocol.compare(0, 5, "HTTP/") != 0)
                return false;
            const std::string rest = Trim(line.substr(space + 1));
            if (rest.size() < 3 || !std::isdigit(static_cast<unsigned char>(rest[0])) ||
                !std::isdigit(static_cast<unsigned char>(rest[1])) ||
                !std::isdigit(static_cast<unsigned char>(rest[2])))
                return false;
            result.status = std::atoi(rest.substr(0, 3).c_str());
            result.reason = Trim(rest.substr(3));
            continue;
        }
        if (line.empty())
            break;
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // The first colon splits the line, so values may contain colons themselves. emplace keeps
        // the first of repeated names, and the lower-case keys are why Header needs a lower-case
        // name.
        result.headers.emplace(Lower(Trim(line.substr(0, colon))), Trim(line.substr(colon + 1)));
    }
    if (first)
        return false;
    answer = result;
    return true;
}

// Works as a state machine whose position survives between calls, so a read may end anywhere, even
// inside a metadata block. The cycle is m_interval audio bytes, one length byte, then the block.
void CIcyDemuxer::Feed(const uint8_t* data, size_t size, std::vector<Piece>& pieces)
{
    size_t pos = 0;
    while (pos < size) {
        if (m_interval == 0 || m_audioLeft > 0) {
            const size_t take = m_interval == 0 ? size - pos : std::min(m_audioLeft, size - pos);
            // Neighbouring audio runs join into one piece, including a run that continues the last
            // piece already in the caller's vector.
            if (pieces.empty() || pieces.back().metadata)
                pieces.push_back(Piece());
            pieces.back().bytes.append(reinterpret_cast<const char*>(data + pos), take);
            pos += take;
            if (m_interval != 0) {
                m_audioLeft -= take;
                m_inLength = m_audioLeft == 0;
            }
            continue;
        }
        if (m_inLength) {
            // The length byte counts units of 16 bytes: 3 announces 48 bytes, and the largest
            // block is 255 * 16 = 4080.
            m_metaLeft = static_cast<size_t>(data[pos++]) * 16;
            m_inLength = false;
            m_meta.clear();
        } else {
            const size_t take = std::min(m_metaLeft, size - pos);
            m_meta.append(reinterpret_cast<const char*>(data + pos), take);
            pos += take;
            m_metaLeft -= take;
        }
        // Tested right after the length byte too, so a zero length delivers its empty piece and
        // returns to audio without waiting for another byte.
        if (!m_inLength && m_metaLeft == 0) {
            const size_t end = m_meta.find('\0');
            if (end != std::string::npos)
                m_meta.erase(end);
            pieces.push_back(Piece{true, m_meta});
            m_audioLeft = m_interval;
        }
    }
}

std::string ExtractStreamTitle(const std::string& metadata, bool* found)
{
    const std::string key = "StreamTitle='";
    const size_t start = metadata.find(key);
    if (found)
        *found = start != std::string::npos;
    if (start == std::string::npos)
        return std::string();
    const size_t from = start + key.size();
    // Searching for the quote with its semicolon keeps apostrophes inside a title:
    // StreamTitle='Don't Stop'; yields Don't Stop. Without that ending the last quote closes the
    // title, unless it is the opening one, in which case the rest of the block is taken.
    size_t end = metadata.find("';", from);
    if (end == std::string::npos) {
        end = metadata.rfind('\'');
        if (end == std::string::npos || end < from)
            end = metadata.size();
    }
    return metadata.substr(from, end - from);
}
