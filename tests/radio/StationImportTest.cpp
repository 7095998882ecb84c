/*
 * Imports PLS, M3U and ASX playlists into a station list and checks which stations arrive, with
 * which attributes, and which addresses are refused. Local tests write a playlist into a temporary
 * folder and import it by path; remote tests serve it from a loopback HTTP server, where a PLS is
 * first asked for as a gzip copy. The fixture ties both together: it holds the folder, a list
 * stored in that folder, and a snapshot of the temporary files taken before the import. The
 * parsing rules for ASX lines and station addresses are also tested directly, without a list.
 */
#include "StationList.h"

#include "KORFileTool.h"
#include "KorGzip.h"
#include "PlaylistText.h"
#include "RadioTestFiles.h"
#include "RadioTestProfile.h"
#include "StationAddress.h"
#include "support/HttpTestServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {

// Station 1 carries every attribute the tests look at, the other two only address and title. Its
// Favorites1=8 is there to be ignored: an import uses the mask passed by the caller.
const char kThreeStations[] =
    "[playlist]\r\nnumberofentries=3\r\n"
    "File1=http://one\r\nTitle1=One\r\nType1=mp3\r\nGenre1=Pop\r\nBitrate1=128\r\nSplitMode1=2\r\nSplitSize1=500\r\n"
    "Favorites1=8\r\nRating1=2\r\n"
    "File2=http://two\r\nTitle2=Two\r\n"
    "File3=http://three\r\nTitle3=Three\r\n";

// Packs the content in one deflate call. That works because deflateBound gives an output size that
// is enough for the whole input, so Z_FINISH must answer Z_STREAM_END.
std::string Gzip(const std::string& content)
{
    // Zeroed allocator fields make zlib use its own default allocation functions.
    z_stream stream = {};
    // Window bits of 15 plus 16 ask zlib for a gzip header and trailer instead of the zlib
    // wrapper.
    EXPECT_EQ(Z_OK, deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY));
    std::string packed(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(&packed[0]);
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(Z_STREAM_END, deflate(&stream, Z_FINISH));
    // The bound is larger than the real result; the unused zero bytes must go, or they would count
    // as data after the gzip stream.
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// Addresses in list order, so that one comparison checks content, order and count together.
std::vector<std::string> Urls(CStationList& list)
{
    std::vector<std::string> urls;
    for (int i = 0; i < list.GetCount(); ++i)
        urls.push_back(list.GetAt(i)->m_strFile.GetString());
    return urls;
}

// Member order matters: the folder is built before the list that is stored in it and destroyed
// after it, so the list can still write its file when it goes.
class StationImportTest : public RadioProfileTest
{
protected:
    // The snapshot is compared later instead of expecting no files at all, as the shared temporary
    // folder may already hold matching files.
    StationImportTest() : m_list(m_folder / "Station.pls"), m_temporaryBefore(TemporaryFiles()) {}

    // Every temporary file of an import is gone afterwards.
    bool NoTemporaryFilesLeft() const { return TemporaryFiles() == m_temporaryBefore; }

    // Writes a playlist into the test's folder and returns its path. Using a name again replaces
    // the earlier content, which the reimport test relies on.
    CString Playlist(LPCSTR name, const std::string& content)
    {
        CString path = m_folder / name;
        EXPECT_TRUE(WriteFileBytes(path, content));
        return path;
    }

    TempFolder m_folder;
    CStationList m_list;
    std::vector<std::string> m_temporaryBefore;
};

}  // namespace

TEST_F(StationImportTest, PlsStationsAreAddedOnceWithTheGivenFavorites)
{
    // The upper-case extension shows that the format is chosen without regard to case.
    const CString path = Playlist("list.PLS", kThreeStations);
    // A marker that is not null and is never dereferenced; the null afterwards proves that the
    // import resets the pointer when all stations were new.
    StationEntry* found = reinterpret_cast<StationEntry*>(1);
    EXPECT_EQ(3, m_list.ImportPlaylist(path, 0x2, &found));
    EXPECT_EQ(nullptr, found);
    EXPECT_EQ((std::vector<std::string>{"http://one", "http://two", "http://three"}), Urls(m_list));
    const StationEntry& one = *m_list.GetAt(0);
    EXPECT_STREQ("One", one.m_strTitle);
    EXPECT_STREQ("mp3", one.m_strType);
    EXPECT_STREQ("Pop", one.m_strGenre);
    EXPECT_STREQ("128", one.m_strBitrate);
    EXPECT_EQ(2, one.m_nSplitMode);
    EXPECT_EQ(500, one.m_nSplitSize);
    EXPECT_EQ(2, one.m_nRating);
    // The playlist has no overlap entry, so this is the default of a new station.
    EXPECT_EQ(10, one.m_nOverlap);
    EXPECT_EQ(0x2u, one.m_dwFavorites);

    // Importing again adds nothing, but the known stations gain the new mask: 0x2 combined with
    // 0x4 gives 0x6. The pointer names the last station that was already there, index 2.
    EXPECT_EQ(0, m_list.ImportPlaylist(path, 0x4, &found));
    EXPECT_EQ(m_list.GetAt(2), found);
    EXPECT_EQ(3, m_list.GetCount());
    EXPECT_EQ(0x6u, one.m_dwFavorites);
}

TEST_F(StationImportTest, UpdateAttributesSettingLetsAReimportChangeSplitModeButNotSplitSize)
{
    const CString path = Playlist("list.pls", kThreeStations);
    m_list.ImportPlaylist(path, 0, nullptr);
    // Same path, new content: split mode goes from 2 to 1 and split size from 500 to 60.
    Playlist("list.pls", "[playlist]\nnumberofentries=1\nFile1=http://one\nSplitMode1=1\nSplitSize1=60\n");

    // Without the setting, a known station keeps its split mode.
    m_list.ImportPlaylist(path, 0, nullptr);
    EXPECT_EQ(2, m_list.GetAt(0)->m_nSplitMode);

    // With the setting on, the mode follows the playlist, while the size stays 500 and does not
    // become 60.
    m_app.WriteProfileInt("Settings", "UpdateAttributes", 1);
    m_list.ImportPlaylist(path, 0, nullptr);
    EXPECT_EQ(1, m_list.GetAt(0)->m_nSplitMode);
    EXPECT_EQ(500, m_list.GetAt(0)->m_nSplitSize);
}

TEST_F(StationImportTest, PlsStationsOfUnrecordableStreamTypesAreSkipped)
{
    // The types OGG, rm and wm are skipped, OGG even in capitals. The type wma is taken, so the
    // match is on the whole word and not on its beginning.
    const CString path = Playlist("list.pls",
                                  "[playlist]\nnumberofentries=4\nFile1=http://a\nType1=OGG\nFile2=http://b\nType2=rm\n"
                                  "File3=http://c\nType3=wm\nFile4=http://d\nType4=wma\n");
    EXPECT_EQ(1, m_list.ImportPlaylist(path, 0, nullptr));
    EXPECT_EQ(std::vector<std::string>{"http://d"}, Urls(m_list));
}

TEST_F(StationImportTest, M3uAddresses)
{
    const std::vector<std::string> lines = {
        "#EXTM3U",
        "#EXTINF:-1,Radio",
        "http://a:8000/stream",
        "HTTP://LOUD.EXAMPLE/LIVE;stream.nsv",
        "  before http://b/x y z",
        "list: Http://c/1,http://d/2",
        "ftp://e/not-taken",
        "",
    };
    EXPECT_EQ((std::vector<CString>{"http://a:8000/stream", "HTTP://LOUD.EXAMPLE/LIVE", "http://b/x", "Http://c/1"}),
              FindM3uAddresses(lines));

    // The third address repeats the first, so two stations are added and the pointer names the
    // first as already present.
    const CString path = Playlist("list.m3u",
                                  "#EXTM3U\r\nhttp://a:8000/stream\r\nhttp://b/x\r\nhttp://a:8000/stream\r\n");
    StationEntry* found = nullptr;
    EXPECT_EQ(2, m_list.ImportPlaylist(path, 0x8, &found));
    EXPECT_EQ(m_list.GetAt(0), found);
    const StationEntry& a = *m_list.GetAt(0);
    EXPECT_STREQ("http://a:8000/stream", a.m_strFile);
    // Attributes an M3U cannot state come from fixed values. The favorites mask 0x8 passed above
    // is not applied to new stations here, unlike with a PLS.
    EXPECT_STREQ("%1 - %2", a.m_strTitleFormat);
    EXPECT_EQ(3, a.m_nSplitMode);
    EXPECT_EQ(10, a.m_nOverlap);
    EXPECT_EQ(0u, a.m_dwFavorites);
}

struct AsxCase
{
    std::vector<std::string> lines;
    BOOL found;
    const char* address;
    const char* title;
};

TEST(AsxRules, AddressAndTitle)
{
    const AsxCase cases[] = {
        {{"<ASX version=\"3.0\">", "<Title>Jazz FM</Title>", "<Entry><Ref href=\"mms://a/live\"/></Entry>"},
         TRUE,
         "mms://a/live",
         "Jazz FM"},
        {{"<REF HREF=\"http://first\">", "<REF HREF=\"http://second\">"}, TRUE, "http://second", ""},
        {{"<REF HREF=\"http://kept\">", "<REF HREF=\"http://unclosed>"}, TRUE, "http://kept", ""},
        {{"<TITLE>One</TITLE>", "<title>Two</title>", "<TITLE>open"}, FALSE, "", "Two"},
        {{"<ref href = 'single'>"}, FALSE, "", ""},
    };
    for (const AsxCase& c : cases) {
        // Stale values show that both outputs are overwritten even when nothing is found.
        CString address = "stale";
        CString title = "stale";
        EXPECT_EQ(c.found, FindAsxStation(c.lines, address, title)) << c.address;
        EXPECT_STREQ(c.address, address);
        EXPECT_STREQ(c.title, title);
    }
}

TEST_F(StationImportTest, AsxStationIsAWindowsMediaStationSplitByTimeThatSurvivesARestart)
{
    const CString path = Playlist(
        "list.asx", "<ASX>\r\n<TITLE>Jazz FM</TITLE>\r\n<ENTRY><REF HREF=\"mms://jazz/live\"/></ENTRY>\r\n</ASX>\r\n");
    EXPECT_EQ(1, m_list.ImportPlaylist(path, 0x2, nullptr));
    const StationEntry& station = *m_list.GetAt(0);
    EXPECT_STREQ("mms://jazz/live", station.m_strFile);
    EXPECT_STREQ("wm", station.m_strType);
    EXPECT_STREQ("Jazz FM", station.m_strTitle);
    // Mode and size are set by the import, as the file names neither. The passed mask 0x2 is not
    // applied, as with an M3U.
    EXPECT_EQ(1, station.m_nSplitMode);
    EXPECT_EQ(2000, station.m_nSplitSize);
    EXPECT_EQ(0u, station.m_dwFavorites);
    ASSERT_EQ(S_OK, m_list.Save());

    // A second list on the same file reads back what Save wrote. The type wm must survive here
    // although a PLS import skips stations of that type.
    CStationList again(m_folder / "Station.pls");
    ASSERT_EQ(1, again.GetCount());
    EXPECT_STREQ("wm", again.GetAt(0)->m_strType);
}

TEST_F(StationImportTest, UnknownExtensionOrMissingFileAddsNothing)
{
    // The content is a valid PLS, so only the extension can be the reason for the refusal.
    EXPECT_EQ(0, m_list.ImportPlaylist(Playlist("list.txt", kThreeStations), 0, nullptr));
    EXPECT_EQ(0, m_list.ImportPlaylist(m_folder / "none.m3u", 0, nullptr));
    EXPECT_EQ(0, m_list.ImportPlaylist(m_folder / "none.asx", 0, nullptr));
    EXPECT_EQ(0, m_list.GetCount());
}

TEST(StationAddressRules, HttpMmsAndFtpAddressesWithAHostAndNoControlCharactersOrQuotes)
{
    const struct
    {
        const char* address;
        bool taken;
    } cases[] = {
        {"http://host/live", true},
        {"HTTPS://host:8443/x?y=1", true},
        {"mms://host/live", true},
        {"ftp://user@host/list", true},
        {"http://[::1]:8000/", true},
        {"http://", false},
        {"http:///live", false},
        {"http://:8000/live", false},
        {"http://user@/live", false},
        {"h", false},
        {"file:///C:/music/a.mp3", false},
        {"\\\\server\\share\\a.mp3", false},
        {"rtsp://host/live", false},
        {"http://host/a\x01"
         "b",
         false},
        {"http://host/a\x7f", false},
        {"http://host/\"quoted\"", false},
        {"http://host/it's", false},
        {"http://host/my station", false},
        {"http://my host/live", false},
        {"http://host/a<b", false},
        {"http://host/a>b", false},
        {"http://<host>/live", false},
        {" http://host/live", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.taken, IsStationAddress(c.address)) << c.address;
}

TEST_F(StationImportTest, OnlyStationAddressesAreAddedAndTheOthersReported)
{
    const CString pls = Playlist("list.pls", "[playlist]\nnumberofentries=5\nFile1=http://\nFile2=file:///C:/a.mp3\n"
                                             "File3=\\\\server\\a.mp3\nFile4=h\nFile5=http://good/live\n");
    std::vector<CString> refused;
    EXPECT_EQ(1, m_list.ImportPlaylist(pls, 0, nullptr, &refused));
    // Refused addresses are reported as written and in playlist order.
    EXPECT_EQ((std::vector<CString>{"http://", "file:///C:/a.mp3", "\\\\server\\a.mp3", "h"}), refused);

    // Lone CR line ends keep the lines of an M3U apart.
    refused.clear();
    const CString m3u = Playlist("list.m3u", "#EXTM3U\rhttp://a/1\rhttp://b/\"2\"\rhttp://c/3\r");
    EXPECT_EQ(2, m_list.ImportPlaylist(m3u, 0, nullptr, &refused));
    EXPECT_EQ(std::vector<CString>{"http://b/\"2\""}, refused);

    // Emptied so that the next check sees the refusals of one import alone.
    refused.clear();
    EXPECT_EQ(0,
              m_list.ImportPlaylist(Playlist("list.asx", "<REF HREF=\"file://C:/a.wma\">\r\n"), 0, nullptr, &refused));
    EXPECT_EQ(std::vector<CString>{"file://C:/a.wma"}, refused);
    // All three imports went into the same list, so the accepted stations stand in import order.
    EXPECT_EQ((std::vector<std::string>{"http://good/live", "http://a/1", "http://c/3"}), Urls(m_list));
}

TEST_F(StationImportTest, AddressesWithBlanksOrAngleBracketsAreRefusedAndBlanksAroundAreTrimmed)
{
    struct Case
    {
        const char* address;
        const char* added;  // nullptr: refused
    };
    // Blanks around an address are trimmed, blanks inside it refuse it, whether they are in the
    // host or in the path.
    const Case cases[] = {
        {"http://host/live", "http://host/live"},
        {"  http://host/live", "http://host/live"},
        {"http://host/live  ", "http://host/live"},
        {"http://host/my station", nullptr},
        {"http://my host/live", nullptr},
        {"http://host/<live>", nullptr},
        {"http://host/a<b", nullptr},
        {"http://host/a>b", nullptr},
        {"http://<host>/live", nullptr},
    };
    int lists = 0;
    // Each address goes through both a PLS and an ASX, so the two readers are held to the same
    // rule.
    for (const Case& c : cases) {
        for (const std::string& playlist :
             {"[playlist]\nnumberofentries=1\nFile1=" + std::string(c.address) + "\n",
              "<ASX>\n<ENTRY><REF HREF=\"" + std::string(c.address) + "\"/></ENTRY>\n</ASX>\n"}) {
            // A station file of its own: a list writes its stations when it goes.
            CStationList list(m_folder / (std::to_string(++lists) + ".pls").c_str());
            std::vector<CString> refused;
            // Only the PLS text begins with a bracket, which is enough to choose the matching
            // extension.
            const char* name = playlist[0] == '[' ? "case.pls" : "case.asx";
            EXPECT_EQ(c.added ? 1 : 0, list.ImportPlaylist(Playlist(name, playlist), 0, nullptr, &refused))
                << name << ": " << c.address;
            EXPECT_EQ(c.added ? std::vector<std::string>{c.added} : std::vector<std::string>{}, Urls(list))
                << name << ": " << c.address;
            EXPECT_EQ(c.added ? std::vector<CString>{} : std::vector<CString>{c.address}, refused)
                << name << ": " << c.address;
        }
    }
}

// Adds a loopback server of its own to each test, so request counts start at zero.
class RemoteImportTest : public StationImportTest
{
protected:
    testsupport::HttpTestServer m_server;
};

TEST_F(RemoteImportTest, CompressedCopyIsPreferred)
{
    // The two copies differ in content, so the stations show which one was used, and the single
    // request shows that the plain one was not asked for.
    m_server.SetRoute("/genre/rock.pls.gz", 200, Gzip(kThreeStations));
    m_server.SetRoute("/genre/rock.pls", 200, "[playlist]\nnumberofentries=1\nFile1=http://plain\n");
    EXPECT_EQ(3, m_list.ImportPlaylist(m_server.Url("/genre/rock.pls"), 0, nullptr));
    EXPECT_EQ("http://one", Urls(m_list)[0]);
    ASSERT_EQ(1u, m_server.RequestCount());
    EXPECT_EQ("/genre/rock.pls.gz", m_server.Requests()[0].target);
    EXPECT_TRUE(NoTemporaryFilesLeft());
}

TEST_F(RemoteImportTest, PlainPlaylistWhenTheCompressedCopyFails)
{
    const std::string plain = "[playlist]\nnumberofentries=1\nFile1=http://plain\n";
    // Thirty bytes reach past the ten-byte gzip header, so the data breaks off inside the
    // compressed part.
    const std::string broken = Gzip(kThreeStations).substr(0, 30);
    struct Case
    {
        const char* name;
        int status;
        std::string body;
    };
    // Every case must end in the plain playlist, even a readable PLS that is served uncompressed
    // under the .gz name. The last one unpacks to the limit plus the length of the three stations,
    // and so exceeds it.
    const Case cases[] = {
        {"missing", 404, "<html>not here</html>"},
        {"error page", 200, "<html><body>Sorry, try later</body></html>"},
        {"not gzip", 200, kThreeStations},
        {"cut off", 200, broken},
        {"bytes after the data", 200, Gzip(kThreeStations) + "<html>"},
        {"beyond the size limit", 200, Gzip(kThreeStations + std::string(KOR_GZIP_MAX_OUTPUT, ' '))},
    };
    for (const Case& c : cases) {
        CStationList list(m_folder / "cases.pls");
        m_server.SetRoute("/list.pls.gz", c.status, c.body);
        m_server.SetRoute("/list.pls", 200, plain);
        EXPECT_EQ(1, list.ImportPlaylist(m_server.Url("/list.pls"), 0, nullptr)) << c.name;
        EXPECT_EQ(std::vector<std::string>{"http://plain"}, Urls(list)) << c.name;
        // The list file is shared by all cases. Without this the station would be stored, and the
        // next case would find it already present and add 0 instead of 1.
        list.DeleteStation(list.GetAt(0));
        EXPECT_TRUE(NoTemporaryFilesLeft()) << c.name;
    }
}

TEST_F(RemoteImportTest, FailedDownloadAddsNothingAndLeavesNoFiles)
{
    m_server.SetRoute("/gone.pls", 404, "missing");
    EXPECT_EQ(0, m_list.ImportPlaylist(m_server.Url("/gone.pls"), 0, nullptr));
    // One request for the compressed copy and one for the plain playlist.
    EXPECT_EQ(2u, m_server.RequestCount());
    m_server.SetRoute("/gone.m3u", 500, "error");
    EXPECT_EQ(0, m_list.ImportPlaylist(m_server.Url("/gone.m3u"), 0, nullptr));
    EXPECT_EQ(0, m_list.GetCount());
    EXPECT_TRUE(NoTemporaryFilesLeft());
}

TEST_F(RemoteImportTest, OtherFormatsAreDownloadedOnce)
{
    m_server.SetRoute("/list.m3u", 200, "http://a/1\nhttp://b/2\n");
    m_server.SetRoute("/list.asx", 200, "<REF HREF=\"http://c/3\">\n");
    EXPECT_EQ(2, m_list.ImportPlaylist(m_server.Url("/list.m3u"), 0, nullptr));
    EXPECT_EQ(1, m_list.ImportPlaylist(m_server.Url("/list.asx"), 0, nullptr));
    EXPECT_EQ((std::vector<std::string>{"http://a/1", "http://b/2", "http://c/3"}), Urls(m_list));
    // One request per import: no compressed copy is tried for M3U or ASX.
    EXPECT_EQ(2u, m_server.RequestCount());
    // An address that names no playlist format is not fetched at all.
    EXPECT_EQ(0, m_list.ImportPlaylist(m_server.Url("/playlist.php?id=5"), 0, nullptr));
    EXPECT_EQ(2u, m_server.RequestCount());
    EXPECT_TRUE(NoTemporaryFilesLeft());
}
