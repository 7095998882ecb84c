// The radio source's protocol pieces: station addresses, redirections, the
// answer's head, the in-stream metadata and its titles.
#include "IcyProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct UrlCase
{
    const char* text;
    bool valid;
    const char* host;
    unsigned short port;
    const char* target;
};

const UrlCase kUrlCases[] = {
    {"http://radio.example/live", true, "radio.example", 80, "/live"},
    {"HTTP://Radio.Example:8000", true, "Radio.Example", 8000, "/"},
    {"http://radio.example?id=3", true, "radio.example", 80, "/?id=3"},
    {"http://user:secret@radio.example:8001/a/b?x=1", true, "radio.example", 8001, "/a/b?x=1"},
    {"http://127.0.0.1:65535/", true, "127.0.0.1", 65535, "/"},
    {"http://radio.example:0/", false},
    {"http://radio.example:65536/", false},
    {"http://radio.example:/", false},
    {"http://radio.example:80a/", false},
    {"http://radio.example:000080/", false},
    {"http://", false},
    {"http:///live", false},
    {"http://radio example/", false},
    {"http://radio.example/a b", false},
    {"http://radio.example/a\r\nHost: other", false},
    {"https://radio.example/", false},
    {"mms://radio.example/", false},
    {"radio.example/live", false},
    {"", false},
};

void ExpectUrl(const UrlCase& c, bool valid, const HttpUrl& url)
{
    SCOPED_TRACE(c.text);
    ASSERT_EQ(c.valid, valid);
    if (!c.valid)
        return;
    EXPECT_EQ(c.host, url.host);
    EXPECT_EQ(c.port, url.port);
    EXPECT_EQ(c.target, url.target);
}

TEST(IcyProtocol, ParsesStationAddresses)
{
    for (const UrlCase& c : kUrlCases) {
        HttpUrl url;
        url.host = "unchanged";
        const bool valid = ParseHttpUrl(c.text, url);
        ExpectUrl(c, valid, url);
        if (!valid) {
            EXPECT_EQ("unchanged", url.host) << c.text;
        }
    }
}

TEST(IcyProtocol, ResolvesARedirectionAgainstTheCurrentAddress)
{
    HttpUrl current;
    ASSERT_TRUE(ParseHttpUrl("http://radio.example:8000/radio/main?x=1", current));
    const UrlCase cases[] = {
        {"/live", true, "radio.example", 8000, "/live"},
        {"  /live\t", true, "radio.example", 8000, "/live"},
        {"live.mp3", true, "radio.example", 8000, "/radio/live.mp3"},
        {"?x=2", true, "radio.example", 8000, "/radio/main?x=2"},
        {"//relay.example:8002/s", true, "relay.example", 8002, "/s"},
        {"http://relay.example/s", true, "relay.example", 80, "/s"},
        {"https://relay.example/s", false},
        {"ftp://relay.example/s", false},
        {"/a b", false},
        {"", false},
        {"   ", false},
    };
    for (const UrlCase& c : cases) {
        HttpUrl url;
        const bool valid = ResolveLocation(current, c.text, url);
        ExpectUrl(c, valid, url);
    }
}

TEST(IcyProtocol, AsksForTheStreamWithItsTitles)
{
    HttpUrl url;
    ASSERT_TRUE(ParseHttpUrl("http://radio.example:8000/live?x=1", url));
    EXPECT_EQ("GET /live?x=1 HTTP/1.0\r\nHost: radio.example:8000\r\nUser-Agent: Bravik\r\nAccept: */*\r\n"
              "Icy-MetaData: 1\r\nConnection: close\r\n\r\n",
              BuildIcyRequest(url, "Brav\r\nik"));
    ASSERT_TRUE(ParseHttpUrl("http://radio.example/", url));
    EXPECT_EQ(0u, BuildIcyRequest(url, "").find("GET / HTTP/1.0\r\nHost: radio.example\r\n"));
}

TEST(IcyProtocol, ReadsTheAnswerHead)
{
    struct Case
    {
        const char* bytes;
        size_t end;  // 0: incomplete
        bool valid;
        const char* protocol;
        int status;
        const char* reason;
        const char* contentType;
        const char* metaInterval;
    };
    const Case cases[] = {
        {"ICY 200 OK\r\nicy-metaint: 8192\r\nContent-Type: audio/mpeg\r\n\r\n\xFF\xFB", 59, true, "ICY", 200, "OK",
         "audio/mpeg", "8192"},
        {"HTTP/1.0 302 Found\nLocation: /live\n\nbody", 36, true, "HTTP/1.0", 302, "Found", "", ""},
        // Names in any case, blanks around names and values, the first of a name counts.
        {"HTTP/1.1 200\r\n  CONTENT-TYPE :  audio/x-wav \r\ncontent-type: audio/mpeg\r\nno colon\r\n\r\n", 84, true,
         "HTTP/1.1", 200, "", "audio/x-wav", ""},
        {"ICY 400 Server Full\r\n\r\n", 23, true, "ICY", 400, "Server Full", "", ""},
        {"ICY 200 OK\r\nicy-metaint: 8192\r\n", 0},
        {"ICY 200 OK\r\n\r", 0},
        {"", 0},
        {"SIP/2.0 200 OK\r\n\r\n", 18, false},
        {"ICY OK\r\n\r\n", 10, false},
        {"HTTP/1.0 20\r\n\r\n", 15, false},
        {"HTTP/1.0\r\n\r\n", 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string bytes = c.bytes;
        ASSERT_EQ(c.end, FindIcyAnswerEnd(bytes));
        if (c.end == 0)
            continue;
        IcyAnswer answer;
        ASSERT_EQ(c.valid, ParseIcyAnswer(bytes.substr(0, c.end), answer));
        if (!c.valid)
            continue;
        EXPECT_EQ(c.protocol, answer.protocol);
        EXPECT_EQ(c.status, answer.status);
        EXPECT_EQ(c.reason, answer.reason);
        EXPECT_EQ(c.contentType, answer.Header("content-type"));
        EXPECT_EQ(c.metaInterval, answer.Header("icy-metaint"));
    }
}

// The pieces of a stream fed in reads of the given size, with audio that
// follows audio in one piece.
std::vector<CIcyDemuxer::Piece> Demultiplex(size_t interval, const std::string& stream, size_t readSize)
{
    CIcyDemuxer demuxer(interval);
    std::vector<CIcyDemuxer::Piece> pieces;
    for (size_t pos = 0; pos < stream.size(); pos += readSize) {
        const std::string read = stream.substr(pos, readSize);
        demuxer.Feed(reinterpret_cast<const uint8_t*>(read.data()), read.size(), pieces);
    }
    return pieces;
}

std::string MetaBlock(const std::string& text)
{
    std::string padded = text;
    padded.resize((text.size() + 15) / 16 * 16, '\0');
    return std::string(1, static_cast<char>(padded.size() / 16)) + padded;
}

TEST(IcyProtocol, SeparatesMetadataBlocksFromTheAudioInReadsOfAnySize)
{
    const std::string title = "StreamTitle='Artist - Song';StreamUrl='';";
    // Audio every 5 bytes: a block of three lines, an empty block, a block of one line.
    const std::string stream = "aaaaa" + MetaBlock(title) + "bbbbb" + std::string(1, '\0') + "ccccc" +
                               MetaBlock("StreamTitle='';") + "dd";
    for (const size_t readSize : {size_t(1), size_t(2), size_t(3), size_t(16), size_t(17), stream.size()}) {
        SCOPED_TRACE(readSize);
        const std::vector<CIcyDemuxer::Piece> pieces = Demultiplex(5, stream, readSize);
        ASSERT_EQ(7u, pieces.size());
        const std::pair<bool, std::string> expected[] = {{false, "aaaaa"}, {true, title},    {false, "bbbbb"},
                                                         {true, ""},       {false, "ccccc"}, {true, "StreamTitle='';"},
                                                         {false, "dd"}};
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(expected[i].first, pieces[i].metadata) << i;
            EXPECT_EQ(expected[i].second, pieces[i].bytes) << i;
        }
    }
}

TEST(IcyProtocol, TakesEverythingAsAudioWithoutAMetadataInterval)
{
    const std::string stream = std::string("\x01StreamTitle='x';", 17) + std::string(3, '\0');
    const std::vector<CIcyDemuxer::Piece> pieces = Demultiplex(0, stream, 4);
    ASSERT_EQ(1u, pieces.size());
    EXPECT_FALSE(pieces[0].metadata);
    EXPECT_EQ(stream, pieces[0].bytes);
}

TEST(IcyProtocol, ExtractsTheStreamTitle)
{
    struct Case
    {
        const char* metadata;
        bool found;
        const char* title;
    };
    const Case cases[] = {
        {"StreamTitle='Artist - Song';StreamUrl='http://x';", true, "Artist - Song"},
        {"StreamUrl='';StreamTitle='Late';", true, "Late"},
        {"StreamTitle='';", true, ""},
        {"StreamTitle='Rock 'n' Roll';StreamUrl='';", true, "Rock 'n' Roll"},
        {"StreamTitle='No end", true, "No end"},
        {"StreamTitle='Quote but no semicolon'", true, "Quote but no semicolon"},
        {"StreamUrl='http://x';", false, ""},
        {"streamtitle='lower';", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metadata);
        bool found = !c.found;
        EXPECT_EQ(c.title, ExtractStreamTitle(c.metadata, &found));
        EXPECT_EQ(c.found, found);
    }
}

}  // namespace
