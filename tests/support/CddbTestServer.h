// A CDDB server on 127.0.0.1 answering cddb.cgi queries and reads in one of
// several ways, over HttpTestServer.
//
//   testsupport::CddbTestServer server;
//   server.SetMode(testsupport::CddbTestServer::Mode::Inexact);
//   ... query 127.0.0.1:server.Port() at "/~cddb/cddb.cgi" ...
#pragma once

#include "support/HttpTestServer.h"

#include <atomic>
#include <string>

namespace testsupport {

class CddbTestServer
{
public:
    enum class Mode {
        Exact,            // query 200 with one match; read 210 with the record
        Inexact,          // query 211 with two matches and "."
        InexactInPieces,  // the same, two bytes at a time
        NoMatch,          // query 202
        ServerError,      // 500 to every command
        Stall,            // sends the first half, then nothing for 3 seconds
        Trickle,          // the record one byte every 20 ms, about ten seconds in all
        Large,            // a record of LargeTracks tracks sent in small pieces
        Oversized,        // a record of more than 64 KB
        ClosedEarly,      // the record without the final ".", then the connection closes
        LongTitle,        // as Exact, track 1 titled LongTitle() over two TTITLE0 lines
    };

    static constexpr const char* Path = "/~cddb/cddb.cgi";
    static constexpr unsigned long DiscId = 0x7a0aa90aUL;
    static constexpr int LargeTracks = 99;

    CddbTestServer();

    void SetMode(Mode mode);
    unsigned short Port() const { return m_http.Port(); }
    std::vector<HttpRequest> Requests() const { return m_http.Requests(); }

    // A valid xmcd record for DiscId with the given number of tracks, each
    // track title padded to titleLength characters.
    static std::string Record(int tracks, size_t titleLength);
    // A track title of words, longer than a file name in a path can hold.
    static std::string LongTitle();

private:
    HttpResponse Answer(const HttpRequest& request) const;

    HttpTestServer m_http;
    std::atomic<Mode> m_mode{Mode::Exact};
};

}  // namespace testsupport
