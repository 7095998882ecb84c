// The pieces of the ICY (SHOUTcast/Icecast) protocol over HTTP: the station
// address, the answer's status and headers, and the in-stream metadata that
// interleaves the audio every "icy-metaint" bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct HttpUrl
{
    std::string host;
    unsigned short port = 80;
    std::string target = "/";  // path and query
};

// "http://host[:port][/path]"; false for any other scheme or a bad port.
bool ParseHttpUrl(const std::string& text, HttpUrl& url);
// A redirection's Location, absolute or relative to the current address.
bool ResolveLocation(const HttpUrl& current, const std::string& location, HttpUrl& url);
// The request that asks for the stream with its in-stream titles.
std::string BuildIcyRequest(const HttpUrl& url, const std::string& clientName);

struct IcyAnswer
{
    std::string protocol;  // "ICY", "HTTP/1.0", "HTTP/1.1"
    int status = 0;
    std::string reason;
    std::map<std::string, std::string> headers;  // names in lower case, the first of each name

    std::string Header(const std::string& lowerName) const;
};

// The size of the answer's head (status line and headers up to the empty
// line) when it is complete in the bytes; 0 while more are needed.
size_t FindIcyAnswerEnd(const std::string& bytes);
// Parses a complete head; false when the status line is not one.
bool ParseIcyAnswer(const std::string& head, IcyAnswer& answer);

// Separates audio and metadata blocks of a stream with a metadata interval
// (0: no metadata, everything is audio).
class CIcyDemuxer
{
public:
    struct Piece
    {
        bool metadata = false;
        std::string bytes;
    };

    explicit CIcyDemuxer(size_t metaInterval) : m_interval(metaInterval), m_audioLeft(metaInterval) {}
    // The pieces of the bytes in stream order (a metadata block once whole,
    // without its padding; an empty block too).
    void Feed(const uint8_t* data, size_t size, std::vector<Piece>& pieces);

private:
    size_t m_interval;
    size_t m_audioLeft;
    size_t m_metaLeft = 0;
    bool m_inLength = false;
    std::string m_meta;
};

// The text of StreamTitle='...'; in a metadata block; found tells whether
// the block names a title at all.
std::string ExtractStreamTitle(const std::string& metadata, bool* found);
