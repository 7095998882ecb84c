/*
 * Plays a CDDB server with canned replies. The constructor registers Answer for the one path, and
 * each request is answered from its query string and the mode set at that moment. Records are
 * built as text from a track count and a title length; the modes then vary the status line, the
 * size of the record, its ending or the pace of sending. The mode is atomic, so a test may change
 * it while requests are being answered.
 */
#include "support/CddbTestServer.h"

#include <algorithm>
#include <cstdio>

namespace testsupport {

namespace {

HttpResponse Text(int status, const std::string& body)
{
    HttpResponse response;
    response.status = status;
    response.headers = {{"Content-Type", "text/plain"}};
    response.body = body;
    return response;
}

std::string IdText()
{
    char text[16];
    std::snprintf(text, sizeof text, "%08lx", CddbTestServer::DiscId);
    return text;
}

// Lines of a record hold at most 256 characters: a longer field goes on in
// a line of the same key.
std::string LongTitleRecord()
{
    // A title length of 0 leaves "Track 1" unpadded, which the search below relies on to find the
    // line.
    std::string record = CddbTestServer::Record(10, 0);
    const std::string first = "TTITLE0=Track 1\r\n";
    // The title has 339 characters: 200 go into the first line, which is 208 long with its key,
    // and 139 into the second.
    const std::string title = CddbTestServer::LongTitle();
    record.replace(record.find(first), first.size(),
                   "TTITLE0=" + title.substr(0, 200) + "\r\nTTITLE0=" + title.substr(200) + "\r\n");
    return record;
}

}  // namespace

CddbTestServer::CddbTestServer()
{
    m_http.SetHandler(Path, [this](const HttpRequest& request) { return Answer(request); });
}

void CddbTestServer::SetMode(Mode mode)
{
    m_mode = mode;
}

std::string CddbTestServer::Record(int tracks, size_t titleLength)
{
    std::string text = "# xmcd\r\n#\r\n# Track frame offsets:\r\n";
    // Offsets are in frames, 75 to the second: tracks start at 150, 15150, 30150 and so on, 200
    // seconds apart.
    for (int i = 0; i < tracks; ++i)
        text += "#\t" + std::to_string(150 + i * 15000) + "\r\n";
    text += "#\r\n# Disc length: 2730 seconds\r\n#\r\n# Revision: 3\r\n# Submitted via: TestTagger 2.1 beta\r\n#\r\n";
    text += "DISCID=" + IdText() + "\r\nDTITLE=Some Artist / Some Title\r\nDYEAR=1999\r\nDGENRE=Rock\r\n";
    for (int i = 0; i < tracks; ++i) {
        std::string title = "Track " + std::to_string(i + 1);
        // The larger of the two lengths is used, so a title is padded with dots but never cut.
        title.resize(std::max(title.size(), titleLength), '.');
        text += "TTITLE" + std::to_string(i) + "=" + title + "\r\n";
    }
    text += "EXTD=\r\n";
    for (int i = 0; i < tracks; ++i)
        text += "EXTT" + std::to_string(i) + "=\r\n";
    return text + "PLAYORDER=\r\n";
}

std::string CddbTestServer::LongTitle()
{
    std::string title;
    // Each part adds 37 characters. Eight make 296, so a ninth is added for 333, and "Finale"
    // brings the title to 339.
    for (int part = 1; title.size() < 300; ++part)
        title += "Part " + std::to_string(part) + " of a Suite in Many Movements, ";
    return title + "Finale";
}

HttpResponse CddbTestServer::Answer(const HttpRequest& request) const
{
    // Any other command counts as a read. Several modes ignore this flag and give the same reply
    // to both.
    const bool query = request.Query().rfind("cmd=cddb+query+", 0) == 0;
    const std::string id = IdText();
    const std::string readHead = "210 rock " + id + " CD database entry follows (until terminating `.')\r\n";
    HttpResponse response;
    switch (m_mode) {
    case Mode::Exact:
        return query ? Text(200, "200 rock " + id + " Some Artist / Some Title\r\n")
                     : Text(200, readHead + Record(10, 0) + ".\r\n");
    case Mode::Inexact:
    case Mode::InexactInPieces:
        // The list carries the real disc id first and a different one second, so a test can see
        // which match was taken.
        response = Text(200, "211 Found inexact matches, list follows (until terminating `.')\r\n"
                             "rock " +
                                 id +
                                 " Some Artist / Some Title\r\n"
                                 "jazz 7a0aa90b Other Artist / Other Title\r\n.\r\n");
        if (m_mode == Mode::InexactInPieces) {
            response.chunkSize = 2;
            response.chunkPauseMs = 10;
        }
        return response;
    case Mode::NoMatch:
        return Text(200, "202 No match for disc ID " + id + ".\r\n");
    case Mode::ServerError:
        return Text(200, "500 Internal server error\r\n");
    case Mode::Stall:
        response = query ? Text(200, "211 Found inexact matches\r\nrock " + id + " Some Artist / Some Title\r\n.\r\n")
                         : Text(200, readHead + Record(10, 0) + ".\r\n");
        // The pause falls after half of the body, so the client already holds a partial reply when
        // the data stops.
        response.chunkSize = response.body.size() / 2;
        response.chunkPauseMs = 3000;
        return response;
    case Mode::Trickle:
        // Sent whatever the command is, so a query in this mode also gets the 210 record.
        response = Text(200, readHead + Record(10, 0) + ".\r\n");
        response.chunkSize = 1;
        response.chunkPauseMs = 20;
        return response;
    case Mode::Large:
        // 99 titles of 200 characters make about 20 KB, sent 1000 bytes at a time with short
        // pauses.
        response = Text(200, readHead + Record(LargeTracks, 200) + ".\r\n");
        response.chunkSize = 1000;
        response.chunkPauseMs = 2;
        return response;
    case Mode::Oversized:
        // The titles alone come to 99 * 700 = 69300 characters, above the 65536 of 64 KB.
        return Text(200, readHead + Record(LargeTracks, 700) + ".\r\n");
    case Mode::LongTitle:
        return query ? Text(200, "200 rock " + id + " Some Artist / Some Title\r\n")
                     : Text(200, readHead + LongTitleRecord() + ".\r\n");
    case Mode::ClosedEarly:
        response = Text(200, readHead + Record(10, 0));
        // Without a length header the client cannot tell from the headers that the text is short;
        // just the missing "." shows it.
        response.sendContentLength = false;
        return response;
    }
    // Every mode returns above; this ends the function for a value outside the enumeration.
    return Text(200, "500 Internal server error\r\n");
}

}  // namespace testsupport
