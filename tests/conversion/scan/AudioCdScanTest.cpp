/*
 * Scans audio CDs and checks the resulting list entry together with the CDDB traffic it causes.
 * The fixture writes an image of three sine tracks and points the application's CDDB settings at a
 * local test server, whose mode decides the reply. Mapping the image folder to a drive makes it
 * look like a real disc, so a scan of the drive's root asks the server, while a scan of the plain
 * folder does not. In both cases the disc becomes one title with a chapter for each track, and a
 * failed lookup costs only the names.
 */
#include "ScanTestApp.h"

#include "support/CddbTestServer.h"
#include "support/DiscImages.h"
#include "support/MappedDrive.h"
#include "support/TempFolder.h"

#include "ConvertDVD/ConvertInfoOld.h"
#include "ConvertDVD/ExtractScanResource.h"

#include <DSLibSourceKind.h>

#include <string>

using Mode = testsupport::CddbTestServer::Mode;

namespace {

// Three tracks of 2, 3 and 4 s from sector 0: starts at 2, 4 and 7 s with
// the lead-in, lead-out at 11 s; disc id 0x0d000903.
const std::vector<unsigned> kTrackSectors = {150, 225, 300};
// The fields are disc id, track count, track offsets in sectors and length in seconds. Offsets
// include the 150 sectors of lead-in: 0 + 150, 150 + 150 and 375 + 150 = 525. The lead-out is (675
// + 150) / 75 = 11 s. The closing & makes sure that 11 is the whole number and not the start of a
// longer one.
const char kQuery[] = "cmd=cddb+query+0d000903+3+150+300+525+11&";

class AudioCdScan : public ScanTest
{
protected:
    // The members are built before this body runs, so the folder and the server's port are ready
    // to use here.
    AudioCdScan()
    {
        std::vector<std::string> pcm;
        for (const unsigned sectors : kTrackSectors)
            pcm.push_back(testsupport::CdSinePcm(sectors, 440.0));
        testsupport::WriteCdImageFromPcm(disc.Path(), pcm);
        app.WriteProfileString("Settings", "CddbServer", "127.0.0.1");
        app.WriteProfileInt("Settings", "CddbPort", server.Port());
    }

    testsupport::TempFolder disc;
    testsupport::CddbTestServer server;
    CConvertInfoListOld list{1};
};

}  // namespace

TEST_F(AudioCdScan, TracksAreChaptersNamedFromCddb)
{
    const struct
    {
        Mode mode;
        bool names;
    } cases[] = {
        {Mode::Exact, true},
        {Mode::NoMatch, false},
        {Mode::ServerError, false},
        {Mode::Stall, false},
    };
    testsupport::MappedDrive drive(disc.Path());
    ASSERT_TRUE(drive.IsMapped());
    // The same list is scanned four times; its single entry after each scan shows that the old one
    // is replaced, and the empty names show that nothing stays from the first match.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        server.SetMode(c.mode);
        // The server keeps its requests over the cases, so the old count is also the index of the
        // first new request.
        const size_t asked = server.Requests().size();
        ASSERT_EQ(S_OK, list.ScanDisc(drive.Root()));
        EXPECT_TRUE(app.messages.empty());
        ASSERT_EQ(1, list.m_entries.GetCount());
        const CConvertInfoOld& entry = *list.GetFirstEntry();
        EXPECT_EQ(drive.Root(), entry.m_strPath);
        EXPECT_EQ(DSLibSourceKindAudioCd, entry.m_sourceKind);
        EXPECT_EQ(c.names ? 1 : 0, entry.m_bHasCddb);
        EXPECT_EQ(CString(c.names ? "Some Artist" : ""), entry.m_strArtist);
        EXPECT_EQ(CString(c.names ? "Some Title" : ""), entry.m_strAlbum);
        EXPECT_EQ(CString(c.names ? "Rock" : ""), entry.m_strGenre);
        EXPECT_EQ(c.names ? 1999 : 1900, entry.m_nYear);
        ASSERT_EQ(1u, entry.m_titles.size());
        const ConvertTitleInfo& title = entry.m_titles[0];
        EXPECT_EQ(CString(c.names ? "Some Artist" : ""), title.text);
        // 2 + 3 + 4 = 9 s in units of 100 ns.
        EXPECT_EQ(90000000, title.duration);
        EXPECT_EQ(title.duration, title.end);
        ASSERT_EQ(kTrackSectors.size(), title.chapters.size());
        for (size_t track = 0; track < kTrackSectors.size(); ++track) {
            // A chapter's end is the track's own length, not its place on the disc: 150 sectors at
            // 75 a second give 20000000, or 2 s. The cast comes first because 300 * 10000000
            // exceeds a signed 32-bit value.
            EXPECT_EQ(static_cast<LONGLONG>(kTrackSectors[track]) * 10000000 / 75, title.chapters[track].end);
            EXPECT_EQ(c.names ? CString("Track ") + std::to_string(track + 1).c_str() : CString(),
                      title.chapters[track].name);
        }
        EXPECT_EQ(std::vector<CString>{" (pcm 2)"}, title.audioNames);
        EXPECT_EQ(std::vector<DWORD>{0}, title.audioIds);

        const auto requests = server.Requests();
        // Guards the index in the next line.
        ASSERT_LT(asked, requests.size());
        EXPECT_NE(std::string::npos, requests[asked].Query().find(kQuery)) << requests[asked].Query();
        EXPECT_EQ(c.names ? asked + 2 : asked + 1, requests.size()) << "a record is read only after a match";
    }
}

TEST_F(AudioCdScan, ACdFolderOffADriveRootIsListedWithoutCddb)
{
    ASSERT_EQ(S_OK, list.ScanDisc(disc.Path()));
    ASSERT_EQ(1, list.m_entries.GetCount());
    const CConvertInfoOld& entry = *list.GetFirstEntry();
    EXPECT_EQ(0, entry.m_bHasCddb);
    ASSERT_EQ(1u, entry.m_titles.size());
    EXPECT_EQ(kTrackSectors.size(), entry.m_titles[0].chapters.size());
    EXPECT_TRUE(server.Requests().empty()) << "the drive of the folder holds no track files";
}

// The third track is made to start at sector 100, but track 1 covers sectors 0 to 149, so the
// table of contents contradicts itself. The scan must notice this before it contacts the server,
// warn once and still succeed.
TEST_F(AudioCdScan, TrackFilesOutOfOrderAreRefusedWithoutAQuery)
{
    // Track 3 starts inside track 1.
    ASSERT_TRUE(testsupport::WriteFileBytes(disc / "Track03.cda", testsupport::MakeCdaFile(3, 100, 300)));
    testsupport::MappedDrive drive(disc.Path());
    ASSERT_TRUE(drive.IsMapped());
    ASSERT_EQ(S_OK, list.ScanDisc(drive.Root()));
    EXPECT_TRUE(server.Requests().empty()) << server.Requests()[0].Query();
    ASSERT_EQ(1u, app.messages.size());
    EXPECT_EQ(static_cast<UINT>(IDS_EXTRACT_INVALID_TRACK_TABLE), app.messages[0].id);
    EXPECT_EQ(CString("The table of contents of this disc is not valid, so its track names cannot be looked up. The "
                      "disc is listed without them."),
              app.messages[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), app.messages[0].type & MB_ICONMASK);
    ASSERT_EQ(1, list.m_entries.GetCount());
    EXPECT_EQ(0, list.GetFirstEntry()->m_bHasCddb);
    EXPECT_EQ(1u, list.GetFirstEntry()->m_titles.size()) << "the disc is still listed";
}
