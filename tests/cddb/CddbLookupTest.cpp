/*
 * Runs the CDDB client against a local HTTP server whose mode picks the answer. The fixture's
 * Query() and Read() send the site, the disc id and the positions or a category; the tests then
 * look at the request the server received, the parsed matches or record, and the thread's last
 * error. The mode has to be set before the request. A false result alone does not mean a failure,
 * so tests that check the error first set it to 0.
 */
#include "CDDB.h"
#include "support/CddbTestServer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Mode = testsupport::CddbTestServer::Mode;

class CddbLookup : public ::testing::Test
{
protected:
    CddbLookup()
    {
        site.host = "127.0.0.1";
        site.port = server.Port();
        // Starts at 2, 272 and so on to 2432 seconds, which makes ten tracks; the next one, 2702,
        // is past the limit.
        for (int s = 2; s < 2700; s += 270)
            positions.push_back({s / 60, s % 60, 0});
        positions.push_back({45, 30, 10});
    }

    // The id is the server's constant and is sent as given. It is not computed from the positions,
    // which would yield 6e0aa80a.
    bool Query() { return cddb.Query(site, testsupport::CddbTestServer::DiscId, positions, matches); }
    bool Read(const char* category = "rock")
    {
        return cddb.Read(site, testsupport::CddbTestServer::DiscId, category, record);
    }

    testsupport::CddbTestServer server;
    CDDBSite site;
    std::vector<CCDDBTrackPosition> positions;
    CCDDB cddb;
    std::vector<CCDDBQueryResult> matches;
    CDDBDiscRecord record;
};

TEST_F(CddbLookup, QueryRequestLine)
{
    server.SetMode(Mode::NoMatch);
    Query();
    const auto requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("GET", requests[0].method);
    EXPECT_EQ("HTTP/1.0", requests[0].version);
    // After the id come the track count, each start in frames and the lead-out in whole seconds.
    // At 75 frames a second the start at 272 s becomes 20400, and 45:30 becomes 2730.
    EXPECT_EQ("/~cddb/cddb.cgi?cmd=cddb+query+7a0aa90a+10+150+20400+40650+60900+81150+101400+121650+141900+162150+"
              "182400+2730&hello=user+localhost+MfcCDDB+1.27&proto=5",
              requests[0].target);
    EXPECT_EQ("127.0.0.1", requests[0].Header("Host"));
}

TEST_F(CddbLookup, ExactMatch)
{
    server.SetMode(Mode::Exact);
    ASSERT_TRUE(Query());
    ASSERT_EQ(1u, matches.size());
    EXPECT_EQ("rock", matches[0].category);
    EXPECT_EQ(testsupport::CddbTestServer::DiscId, matches[0].discId);
    EXPECT_EQ("Some Artist", matches[0].artist);
    EXPECT_EQ("Some Title", matches[0].title);
}

TEST_F(CddbLookup, InexactMatchesInAnswerOrder)
{
    server.SetMode(Mode::Inexact);
    ASSERT_TRUE(Query());
    ASSERT_EQ(2u, matches.size());
    EXPECT_EQ("rock", matches[0].category);
    EXPECT_EQ("jazz", matches[1].category);
    EXPECT_EQ("Other Title", matches[1].title);
}

TEST_F(CddbLookup, StatusSplitOverPieces)
{
    // The status line arrives two bytes at a time: "21" is not yet a status.
    server.SetMode(Mode::InexactInPieces);
    ASSERT_TRUE(Query());
    ASSERT_EQ(2u, matches.size());
    EXPECT_EQ("Other Artist", matches[1].artist);
}

TEST_F(CddbLookup, NoMatchIsNoError)
{
    server.SetMode(Mode::NoMatch);
    SetLastError(0);
    EXPECT_FALSE(Query());
    // An error of 0 beside the false result is how a caller tells "no match" from a failed lookup.
    EXPECT_EQ(0u, GetLastError());
    EXPECT_TRUE(matches.empty());
}

TEST_F(CddbLookup, ReadsTheRecord)
{
    server.SetMode(Mode::Exact);
    ASSERT_TRUE(Read());
    EXPECT_EQ("GET", server.Requests().at(0).method);
    EXPECT_EQ("/~cddb/cddb.cgi?cmd=cddb+read+rock+7a0aa90a&hello=user+localhost+MfcCDDB+1.27&proto=5",
              server.Requests().at(0).target);
    EXPECT_EQ("Some Artist", record.artist);
    EXPECT_EQ(10u, record.trackTitles.size());
    EXPECT_EQ("Track 10", record.trackTitles[9]);
    EXPECT_EQ(1999u, record.year);
    // The raw answer is dropped once it has been parsed.
    EXPECT_EQ("", cddb.LastResponse());
}

TEST_F(CddbLookup, LargeRecordInPieces)
{
    server.SetMode(Mode::Large);
    ASSERT_TRUE(Read());
    ASSERT_EQ(99u, record.trackTitles.size());
    EXPECT_EQ(200u, record.trackTitles[98].size());
    EXPECT_EQ(0u, record.trackTitles[98].find("Track 99"));
}

TEST_F(CddbLookup, Failures)
{
    // An answer that came but cannot be used, whether refused, too long or cut off, gives
    // WSAEPROTONOSUPPORT; a server that goes silent gives WSAETIMEDOUT.
    const struct
    {
        Mode mode;
        bool query;
        DWORD error;
    } cases[] = {
        {Mode::ServerError, true, WSAEPROTONOSUPPORT},
        {Mode::ServerError, false, WSAEPROTONOSUPPORT},
        {Mode::Oversized, false, WSAEPROTONOSUPPORT},
        {Mode::ClosedEarly, false, WSAEPROTONOSUPPORT},
        {Mode::Stall, true, WSAETIMEDOUT},
        {Mode::Stall, false, WSAETIMEDOUT},
    };
    for (const auto& c : cases) {
        server.SetMode(c.mode);
        SetLastError(0);
        EXPECT_FALSE(c.query ? Query() : Read()) << static_cast<int>(c.mode) << " " << c.query;
        EXPECT_EQ(c.error, GetLastError()) << static_cast<int>(c.mode) << " " << c.query;
        // The reason is reported through GetLastError() alone; the object's own LastError() stays
        // 0 in all these cases.
        EXPECT_EQ(0u, cddb.LastError());
    }
}

TEST_F(CddbLookup, StallKeepsWhatArrived)
{
    server.SetMode(Mode::Stall);
    EXPECT_FALSE(Read());
    EXPECT_NE(std::string::npos, cddb.LastResponse().find("210 rock 7a0aa90a"));
}

TEST_F(CddbLookup, AnAnswerByteByByteEndsAtTheAnswerLimit)
{
    server.SetMode(Mode::Trickle);
    // Bytes keep arriving here, so a time-out on the wait for the next piece would not end the
    // read; the limit on the whole answer has to. The 3 seconds below leave room for a slow
    // machine.
    cddb.SetAnswerLimit(1000);
    const auto start = std::chrono::steady_clock::now();
    SetLastError(0);
    EXPECT_FALSE(Read());
    EXPECT_EQ(static_cast<DWORD>(WSAETIMEDOUT), GetLastError());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_NE(std::string::npos, cddb.LastResponse().find("210 rock")) << "what arrived is kept";
}

TEST_F(CddbLookup, UnsafeCategoryIsNotSent)
{
    server.SetMode(Mode::Exact);
    SetLastError(0);
    // The category becomes part of the request line, where the space and line break would end the
    // target and add a header. It is refused with WSAEINVAL before anything reaches the server.
    EXPECT_FALSE(Read("rock+x HTTP/1.0\r\nX: y"));
    EXPECT_EQ(static_cast<DWORD>(WSAEINVAL), GetLastError());
    EXPECT_EQ(0u, server.Requests().size());
}

}  // namespace
