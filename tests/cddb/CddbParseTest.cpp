/*
 * Feeds fixed texts to the CDDB parsers, without a network. The tests go from the inside out: a
 * single match line, a whole disc record, and then the server answers that wrap them behind a
 * status code. Rejected records and unusable answers must leave WSAEPROTONOSUPPORT in the thread's
 * last error, which is set to 0 beforehand so that an old value cannot pass for a new one.
 */
#include "CDDB.h"

#include <gtest/gtest.h>

namespace {

// The comment lines a record needs before its fields: signature, track offsets, disc length and
// submitting client. Tests about the fields append only a body, so a rejection there comes from
// the body.
const char* const Head =
    "# xmcd\n#\n# Track frame offsets:\n#\t150\n#  18000\n#\n# Disc length: 2730 seconds\n#\n# Revision: 7\n"
    "# Submitted via: TestTagger 2.1 beta\n#\n";

std::string Record(const std::string& body)
{
    return Head + body;
}

TEST(CddbMatchLine, Cases)
{
    // The artist ends at the first slash, with or without blanks around it, so "AC/DC / Back"
    // becomes "AC" and "DC / Back". Without a slash the whole text is the title and the artist
    // stays empty. The id needs eight hex digits, and text after the line break is ignored.
    const struct
    {
        const char* line;
        bool ok;
        const char* category;
        DWORD id;
        const char* artist;
        const char* title;
    } cases[] = {
        {"rock 7a0aa90a Some Artist / Some Title", true, "rock", 0x7a0aa90a, "Some Artist", "Some Title"},
        {"jazz  0000ff01   Only A Title\r\n", true, "jazz", 0x0000ff01, "", "Only A Title"},
        {"misc 1234abcd AC/DC / Back\nnext line", true, "misc", 0x1234abcd, "AC", "DC / Back"},
        {"rock 7a0aa90a", false, "", 0, "", ""},
        {"rock 7a0aa90a ", false, "", 0, "", ""},
        {"rock", false, "", 0, "", ""},
        // What goes into the next request line is checked here.
        {"rock+x 7a0aa90a A / B", false, "", 0, "", ""},
        {"rock 7a0aa90a&x A / B", false, "", 0, "", ""},
        {"rock 7a0a A / B", false, "", 0, "", ""},
    };
    for (const auto& c : cases) {
        CCDDBQueryResult match;
        ASSERT_EQ(c.ok, match.Parse(c.line)) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(c.category, match.category) << c.line;
        EXPECT_EQ(c.id, match.discId) << c.line;
        EXPECT_EQ(c.artist, match.artist) << c.line;
        EXPECT_EQ(c.title, match.title) << c.line;
    }
}

TEST(CddbRecord, ReadsEveryField)
{
    // Lines that repeat a key are joined without a separator, hence the blanks kept at their ends:
    // "Some " and "Title" give "Some Title", and "2,0," and "1" give three play order entries. Of
    // several disc ids the first counts, and a line without an equals sign is skipped.
    const std::string text = Record(
        "DISCID=7a0aa90a,7a0aa90b\r\nDTITLE=Some Artist / Some \r\nDTITLE=Title\r\nDYEAR=1999\r\nDGENRE=Rock\r\n"
        "TTITLE0=First\r\nTTITLE1=Second, which is \r\nTTITLE1=long\r\nTTITLE2=Tab\\there\\nand \\\\n\r\n"
        "EXTD=About\\nit\r\nEXTT0=\r\nEXTT1=x\r\nEXTT2=\r\nPLAYORDER=2,0,\r\nPLAYORDER=1\r\nno equals sign\r\n");
    CDDBDiscRecord record;
    ASSERT_TRUE(CCDDB::ParseRecord(text, record));
    EXPECT_EQ((std::vector<DWORD>{150, 18000}), record.frameOffsets);
    EXPECT_EQ(2730u, record.discLength);
    EXPECT_EQ(7u, record.revision);
    EXPECT_EQ("TestTagger", record.submitClient);
    EXPECT_EQ("2.1", record.submitVersion);
    EXPECT_EQ("beta", record.submitComment);
    EXPECT_EQ(0x7a0aa90au, record.discId);
    EXPECT_EQ("Some Artist", record.artist);
    EXPECT_EQ("Some Title", record.title);
    EXPECT_EQ(1999u, record.year);
    EXPECT_EQ("Rock", record.genre);
    // The escapes are decoded in one pass. In the third title an escaped backslash followed by n
    // stays a backslash and an n; a second pass would turn it into a line break.
    EXPECT_EQ((std::vector<std::string>{"First", "Second, which is long", "Tab\there\nand \\n"}), record.trackTitles);
    EXPECT_EQ("About\nit", record.extendedData);
    EXPECT_EQ((std::vector<std::string>{"", "x", ""}), record.extendedTrackData);
    EXPECT_EQ((std::vector<DWORD>{2, 0, 1}), record.playOrder);
}

TEST(CddbRecord, TitleWithoutSeparatorIsArtistAndTitle)
{
    CDDBDiscRecord record;
    ASSERT_TRUE(CCDDB::ParseRecord(Record("DISCID=7a0aa90a\nDTITLE=Compilation\nDTITLE=s/Various\n"), record));
    // The two lines are joined before the split is tried. Unlike in a match line, the bare slash
    // in "s/Various" does not separate, so both fields get the full text.
    EXPECT_EQ("Compilations/Various", record.artist);
    EXPECT_EQ("Compilations/Various", record.title);
}

TEST(CddbRecord, Rejected)
{
    // Has one title and one extended entry, so the counts agree and only the missing header line
    // can be the reason for a rejection.
    const std::string body = "DISCID=7a0aa90a\nDTITLE=A / B\nTTITLE0=x\nEXTT0=\n";
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"no signature", std::string("# Track frame offsets:\n# 150\n# Disc length: 30 seconds\n"
                                     "# Submitted via: T 1\n") +
                             body},
        {"no offsets", "# xmcd\n# Track frame offsets:\n# Disc length: 30 seconds\n# Submitted via: T 1\n" + body},
        {"no disc length", "# xmcd\n# Track frame offsets:\n# 150\n# Submitted via: T 1\n" + body},
        {"no submitted via", "# xmcd\n# Track frame offsets:\n# 150\n# Disc length: 30 seconds\n" + body},
        {"submitted via without version",
         "# xmcd\n# Track frame offsets:\n# 150\n# Disc length: 30 seconds\n# Submitted via: T\n" + body},
        {"short disc id", Record("DISCID=7a0aa90\nDTITLE=A / B\n")},
        {"no DTITLE", Record("DISCID=7a0aa90a\n")},
        {"track titles and extended data differ",
         Record("DISCID=7a0aa90a\nDTITLE=A / B\nTTITLE0=x\nTTITLE1=y\nEXTT0=\n")},
    };
    for (const auto& c : cases) {
        CDDBDiscRecord record;
        SetLastError(0);
        EXPECT_FALSE(CCDDB::ParseRecord(c.text, record)) << c.name;
        EXPECT_EQ(static_cast<DWORD>(WSAEPROTONOSUPPORT), GetLastError()) << c.name;
    }
}

TEST(CddbRecord, TrackIndexIsBounded)
{
    // A huge index must neither allocate nor wrap; 99 is the last track there is.
    CDDBDiscRecord record;
    ASSERT_TRUE(CCDDB::ParseRecord(
        Record("DISCID=7a0aa90a\nDTITLE=A / B\nTTITLE99=last\nEXTT99=\nTTITLE4000000000=x\nTTITLE100=y\n"
               "EXTT-1=z\nTTITLE-5=w\nTTITLEx=v\n"),
        record));
    // Index 99 is still taken and makes 100 entries, with empty ones before it. The indexes 100,
    // 4000000000, -1, -5 and x are skipped without rejecting the record. EXTT99 is there because
    // both lists must have the same length.
    ASSERT_EQ(100u, record.trackTitles.size());
    EXPECT_EQ("last", record.trackTitles[99]);
    EXPECT_EQ(100u, record.extendedTrackData.size());
}

TEST(CddbQueryAnswer, Statuses)
{
    CCDDB cddb;
    std::vector<CCDDBQueryResult> matches;

    ASSERT_TRUE(cddb.ParseQueryResponse("211 inexact\r\nrock 7a0aa90a A / B\r\njazz 7a0aa90b C / D\n", matches));
    ASSERT_EQ(2u, matches.size());
    EXPECT_EQ("rock", matches[0].category);
    EXPECT_EQ("jazz", matches[1].category);
    EXPECT_EQ("", cddb.LastResponse());

    ASSERT_TRUE(cddb.ParseQueryResponse("200 rock 7a0aa90a A / B\r\n", matches));
    // The list is replaced by each answer: the two matches from the call before are gone.
    ASSERT_EQ(1u, matches.size());
    EXPECT_EQ("B", matches[0].title);

    SetLastError(0);
    EXPECT_FALSE(cddb.ParseQueryResponse("202 No match\r\n", matches));
    // Status 202 is a valid answer without a match, so no error is set, but the answer is kept for
    // LastResponse().
    EXPECT_EQ(0u, GetLastError());
    EXPECT_TRUE(matches.empty());
    EXPECT_EQ("202 No match\r\n", cddb.LastResponse());

    EXPECT_FALSE(cddb.ParseQueryResponse("211 none follow\r\n", matches));

    // A 200 needs a complete match on its own line. The last two stand for an answer cut off
    // inside the status and for no answer at all.
    for (const char* unusable : {"200 x", "200 rock 7a0aa90a\r\n", "403 Database entry is corrupt\r\n", "2", ""}) {
        SetLastError(0);
        EXPECT_FALSE(cddb.ParseQueryResponse(unusable, matches)) << unusable;
        EXPECT_EQ(static_cast<DWORD>(WSAEPROTONOSUPPORT), GetLastError()) << unusable;
    }
}

TEST(CddbReadAnswer, StatusMustBeSuccess)
{
    CCDDB cddb;
    CDDBDiscRecord record;
    const std::string text = Record("DISCID=7a0aa90a\nDTITLE=A / B\n");
    EXPECT_TRUE(cddb.ParseReadResponse("210 rock 7a0aa90a\r\n" + text, record));
    // The first answer carries a complete record, so only its status 401 can cause the refusal.
    // The second has the right status, but neither a line end nor a record after it.
    for (const std::string& answer : {"401 rock 7a0aa90a No such entry\r\n" + text, std::string("210 rock")}) {
        SetLastError(0);
        EXPECT_FALSE(cddb.ParseReadResponse(answer, record)) << answer;
        EXPECT_EQ(static_cast<DWORD>(WSAEPROTONOSUPPORT), GetLastError());
    }
}

}  // namespace
