// The page end to end: a CD image named from a loopback CDDB server, a track
// title too long for a file name, a DVD title's two audio streams, unreadable
// sources and a stopped run.
#include "ExtractPageFixture.h"

#include "ConvertDVD/DvdGridItems.h"
#include "ConvertDVD/DvdGridResource.h"
#include "ConvertDVD/ExtractPageResource.h"
#include "ConvertDVD/ExtractScanResource.h"
#include "ExtractionRunResource.h"

#include "DSGPlayerTexts.h"
#include "support/CddbTestServer.h"
#include "support/DiscImages.h"
#include "support/MappedDrive.h"
#include "support/MediaProbe.h"

#include <KorAppHelpers.h>

#include <cmath>

namespace {

using testsupport::ProbeFile;
using testsupport::ProbeNumber;
using testsupport::ValueOf;

// An audio CD plays 75 sectors a second, so a 16-second track has 1200.
const unsigned kSectorsPerSecond = 75;

// An audio CD of three tracks (440, 660 and 880 Hz) labelled "MyDisc" on a CD-ROM drive.
struct CdFixture
{
    // The image and its label file are written before the folder is mapped, so the drive is
    // complete once it appears. A test keeps this object as a local, so the mapping is gone before
    // the fixture's temporary folder is removed.
    CdFixture(const CString& root, unsigned seconds)
    {
        folder = root;
        CreateDirectoryA(folder, nullptr);
        std::vector<std::string> tracks;
        for (double frequency : {440.0, 660.0, 880.0})
            tracks.push_back(testsupport::CdSinePcm(seconds * kSectorsPerSecond, frequency));
        testsupport::WriteCdImageFromPcm(folder, tracks);
        testsupport::WriteFileBytes(folder + "\\.windows-label", "MyDisc");
        drive = std::make_unique<testsupport::MappedDrive>(folder);
    }
    CString folder;
    // Held by pointer because the mapping can only be made once the folder is filled. Declared
    // after the folder, it is released first.
    std::unique_ptr<testsupport::MappedDrive> drive;
};

TEST_F(ExtractPageTest, ACdNamedFromCddbGivesTwoTaggedMp3Files)
{
    testsupport::CddbTestServer cddb;
    CdFixture cd(folder / "cd", 16);
    ASSERT_TRUE(cd.drive->IsMapped());
    MakePage(cddb.Port());
    // MakePage() has already activated the page once, so the activation is repeated to let the
    // page take up the setting.
    app.WriteProfileInt("Settings", "RipperPathNaming", 0);
    page->OnActivateView(TRUE, page, nullptr);

    ChooseSource(cd.drive->Root());
    // A CD counts as one title, with its tracks as the chapters.
    ASSERT_EQ(1, TitleCount()) << "messages: " << app.messages.size();
    // The volume label in lower case, by the same rule that ExtractDiscName() follows for a CD-ROM
    // drive.
    EXPECT_STREQ("mydisc", page->GetDiscName());
    // Shows that the page really asked the server for the names checked below.
    EXPECT_FALSE(cddb.Requests().empty());
    // The tracks are the chapters, named from the record.
    for (int track = 0; track < 3; ++track)
        EXPECT_EQ(CString("Track ") + char('1' + track), RowValue(Chapter(0, track))) << track;

    // Tracks 1 and 3 only.
    Command(ID_DVDGRID_UNSELECT_ALL);
    // Checking a chapter also has to check its title again, after the command above cleared both.
    ClickChapter(0, 0, true);
    ClickChapter(0, 2, true);
    EXPECT_TRUE(Title(0)->IsChecked());

    ASSERT_TRUE(ConvertAndWait(120000)) << Messages();
    // Stops the test here, because back() on an empty list is undefined.
    ASSERT_FALSE(app.messages.empty());
    EXPECT_STREQ(LoadModuleString(IDS_DVD_COMPLETED), app.messageTexts.back()) << Messages();

    // "Artist\Album\No.-Title ".
    const CString album = destination + "\\Some Artist\\Some Title\\";
    const struct
    {
        LPCSTR file;
        LPCSTR title;
    } files[] = {{"01-Track 1.mp3", "Track 1"}, {"03-Track 3.mp3", "Track 3"}};
    // The number in the file name is the track's place on the disc and not a count of outputs, so
    // the second file starts with "03".
    for (const auto& expected : files) {
        const auto probe = ProbeFile(album + expected.file);
        ASSERT_FALSE(probe.empty()) << expected.file;
        EXPECT_EQ("mp3", ValueOf(probe, "audio.codec_name"));
        // An MP3 file holds whole frames and some padding, so its length is not exactly that of
        // the track.
        EXPECT_NEAR(16.0, ProbeNumber(probe, "format.duration"), 0.3) << expected.file;
        EXPECT_EQ(expected.title, ValueOf(probe, "format.tags.title"));
        EXPECT_EQ("Some Artist", ValueOf(probe, "format.tags.artist"));
        EXPECT_EQ("Some Title", ValueOf(probe, "format.tags.album"));
        EXPECT_EQ("1999", ValueOf(probe, "format.tags.date"));
        EXPECT_EQ("Rock", ValueOf(probe, "format.tags.comment"));
    }
    // The unchecked track must leave no file behind.
    EXPECT_TRUE(testsupport::FilesLike(album, "02-*").empty());
}

TEST_F(ExtractPageTest, ATrackTitleTooLongForAFileNameIsWholeInTheTag)
{
    testsupport::CddbTestServer cddb;
    // Set before the source is chosen, because that is when the page asks the server.
    cddb.SetMode(testsupport::CddbTestServer::Mode::LongTitle);
    CdFixture cd(folder / "cd", 16);
    ASSERT_TRUE(cd.drive->IsMapped());
    MakePage(cddb.Port());
    app.WriteProfileInt("Settings", "RipperPathNaming", 0);
    page->OnActivateView(TRUE, page, nullptr);
    ChooseSource(cd.drive->Root());
    ASSERT_EQ(1, TitleCount()) << Messages();
    const std::string title = testsupport::CddbTestServer::LongTitle();
    // The grid holds the whole title, so any shortening happens later, when the file is named.
    ASSERT_STREQ(title.c_str(), RowValue(Chapter(0, 0)));

    Command(ID_DVDGRID_UNSELECT_ALL);
    ClickChapter(0, 0, true);
    ASSERT_TRUE(ConvertAndWait(120000)) << Messages();
    EXPECT_STREQ(LoadModuleString(IDS_DVD_COMPLETED), app.messageTexts.back()) << Messages();

    // A wildcard, because the length left for the title depends on the path of the folder.
    const std::vector<CString> outputs = testsupport::FilesLike(destination + "\\Some Artist\\Some Title", "01-*.mp3");
    ASSERT_EQ(1u, outputs.size());
    // The file name is cut to fit the path, the tag is not.
    const CString name = outputs[0].Mid(outputs[0].ReverseFind('\\') + 1);
    // The name carries seven characters besides the title, "01-" and ".mp3", and still has to be
    // shorter than the title alone, so at least eight were cut.
    EXPECT_LT(name.GetLength(), static_cast<int>(title.size()));
    const auto probe = ProbeFile(outputs[0]);
    EXPECT_EQ("mp3", ValueOf(probe, "audio.codec_name"));
    EXPECT_EQ(title, ValueOf(probe, "format.tags.title"));
}

TEST_F(ExtractPageTest, BothAudioStreamsOfADvdTitleAreExtracted)
{
    MakePage();
    ChooseSource(Media("LongDVD"));
    ASSERT_EQ(1, TitleCount());
    EXPECT_STREQ("longdvd", page->GetDiscName());
    // The title's sub-items go by position: 1 is how the title is split, 2 the audio stream, 3 the
    // naming with the file name as its first child, and 4 the chapters.
    CCheckBoxGroupCustom* title = Title(0);
    CBCGProp* language = title->GetSubItem(2);
    ASSERT_NE(nullptr, language);
    // This refers into the page's own list, so no new scan may run while it is in use. The loop
    // below changes rows but never the source.
    const ConvertTitleInfo& scanned = page->GetTitles().GetFirstEntry()->m_titles[0];
    ASSERT_EQ(2u, scanned.audioIds.size());

    // The whole title once per stream, named by the title row.
    title->GetSubItem(1)->SetValue(COleVariant(LoadModuleString(IDS_DVDGRID_BY_PROGRAM)));
    // Setting a value from code does not notify the page, so the grid's message is sent by hand.
    page->SendMessage(WM_DVDGRID_NOTIFY, DVDGRID_VALUE_CHANGED, reinterpret_cast<LPARAM>(title->GetSubItem(1)));
    const struct
    {
        size_t stream;
        LPCSTR name;
    } streams[] = {{0, "ac3"}, {1, "mp2"}};
    for (const auto& stream : streams) {
        CString choice;
        // The row's value is a text, so it is built from the same resource string, with the name
        // and id of the scanned stream.
        choice.Format(LoadModuleString(IDS_DVDGRID_STREAM), scanned.audioNames[stream.stream].GetString(),
                      scanned.audioIds[stream.stream]);
        language->SetValue(COleVariant(choice));
        // A name per stream keeps the second run from writing over the first file, which the count
        // of two relies on.
        title->GetSubItem(3)->GetSubItem(0)->SetValue(COleVariant(CString("stream-") + stream.name));
        ASSERT_TRUE(ConvertAndWait(120000)) << stream.name << Messages();
        EXPECT_STREQ(LoadModuleString(IDS_DVD_COMPLETED), app.messageTexts.back()) << Messages();
    }
    const std::vector<CString> outputs = testsupport::FilesLike(destination, "*.mp3");
    EXPECT_EQ(2u, outputs.size());
    for (const CString& path : outputs) {
        const auto probe = ProbeFile(path);
        EXPECT_EQ("mp3", ValueOf(probe, "audio.codec_name")) << path.GetString();
        EXPECT_NEAR(16.0, ProbeNumber(probe, "format.duration"), 0.5) << path.GetString();
    }
}

TEST_F(ExtractPageTest, ATypedSourceIsScannedWhenCompleteNotPerKeystroke)
{
    MakePage();
    const CString path = Media("LongDVD");
    CWnd* edit = page->GetDlgItem(IDC_EXTRACT_SOURCE);
    // Every prefix of the path is put in the edit, and no focus message is sent, unlike in
    // ChooseSource(). The scan can therefore come only from the page's own wait after the last
    // change.
    for (int length = 1; length <= path.GetLength(); ++length) {
        edit->SetWindowText(path.Left(length));
        Pump();
    }
    // A scan of a half-typed path would have left a message here.
    EXPECT_TRUE(app.messages.empty()) << Messages();
    // The full path is in the edit by now, but the pause has not yet passed.
    EXPECT_EQ(0, TitleCount());
    // A pause in the typing completes it.
    EXPECT_TRUE(WaitFor([this] { return TitleCount() == 1; }, 5000));
    EXPECT_TRUE(app.messages.empty()) << Messages();
}

// The caption's number holds the title in its upper 16 bits and the chapter in the lower ones,
// both from 0: chapter 1 of title 0 is 0 << 16 | 1 = 1. With 0xFFFF in the lower half no single
// chapter is named.
TEST_F(ExtractPageTest, AChosenChapterIsPreviewedAfterAShortDelay)
{
    MakePage();
    ChooseSource(Media("LongDVD"));
    ASSERT_EQ(1, TitleCount());
    // The scan hands the longest title to the player.
    EXPECT_STREQ(DSGDiscCaption(0 << 16 | 0xFFFF, false), page->GetPlayer().GetTitleText());

    ClickChapter(0, 1, true);
    // ClickChapter() does not pump messages, so the delayed change cannot have arrived yet and the
    // old caption must still stand.
    EXPECT_STREQ(DSGDiscCaption(0 << 16 | 0xFFFF, false), page->GetPlayer().GetTitleText());
    EXPECT_TRUE(
        WaitFor([this] { return page->GetPlayer().GetTitleText() == DSGDiscCaption(0 << 16 | 1, false); }, 2000));
}

TEST_F(ExtractPageTest, AnUnreadableSourceClearsTheGridAndSaysWhy)
{
    MakePage();
    ChooseSource(Media("LongDVD"));
    // The grid has to be filled first, or the zero below would not prove that it was cleared.
    ASSERT_EQ(1, TitleCount());

    // A folder without a disc: the scan says it cannot load it.
    const CString empty = folder / "empty";
    CreateDirectoryA(empty, nullptr);
    // Leaves only the messages of the next scan, so back() cannot find an older one.
    app.messages.clear();
    ChooseSource(empty);
    EXPECT_EQ(0, TitleCount());
    ASSERT_FALSE(app.messages.empty());
    EXPECT_EQ(static_cast<UINT>(IDS_EXTRACT_CANNOT_LOAD_DISC), app.messages.back());
}

TEST_F(ExtractPageTest, AProtectedDvdClearsTheGridAndSaysWhy)
{
    MakePage();
    ChooseSource(Media("LongDVD"));
    ASSERT_EQ(1, TitleCount());
    app.messages.clear();
    // A reference into the page's own titles, so the answers replaced here are those the next scan
    // gets. They are replaced after the first scan, which needs to succeed.
    DiscProtectionProbe& probe = page->GetTitles().m_protection;
    probe.isProtected = [](LPCSTR) { return 1; };
    probe.titleReaderPresent = [] { return false; };
    // The added backslash names the same folder but makes the text differ from the source already
    // scanned.
    ChooseSource(Media("LongDVD") + "\\");
    EXPECT_EQ(0, TitleCount());
    // Exactly one message: the reason must not be followed by a general failure to load.
    ASSERT_EQ(1u, app.messages.size());
    EXPECT_EQ(2456u, app.messages[0]);
}

TEST_F(ExtractPageTest, StopInTheMiddleGoesIdleWithoutASummary)
{
    // Long enough to be running still when Stop is pressed.
    CdFixture cd(folder / "cd", 120);
    ASSERT_TRUE(cd.drive->IsMapped());
    MakePage();
    ChooseSource(cd.drive->Root());
    ASSERT_EQ(1, TitleCount());
    app.messages.clear();

    // Called directly, as ConvertAndWait() would return only after the run has ended.
    page->Convert();
    // The run starts on the converter's thread; the page shows it once the start reaches its window.
    CString text;
    // Both conditions are needed, since IsRunning() can be true before the button has its new
    // text.
    ASSERT_TRUE(WaitFor(
        [&] {
            page->GetDlgItem(IDC_EXTRACT_CONVERT)->GetWindowText(text);
            return page->IsRunning() && text == "&Stop";
        },
        10000))
        << Messages();
    EXPECT_FALSE(page->CanChangeSelection());
    for (UINT id : {IDC_EXTRACT_SOURCE, IDC_EXTRACT_DESTINATION, IDC_EXTRACT_GRID, IDC_EXTRACT_FORMAT})
        EXPECT_FALSE(page->GetDlgItem(static_cast<int>(id))->IsWindowEnabled()) << id;
    EXPECT_TRUE(page->GetDlgItem(IDC_EXTRACT_ELAPSED)->IsWindowVisible());
    // The grid's context menu offers neither command, and neither changes a check.
    HMENU menu = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_DVDGRID_MENU));
    ASSERT_NE(nullptr, menu);
    HMENU popup = GetSubMenu(menu, 0);
    // The menu is never shown. Sending the message that Windows sends before opening a popup makes
    // the page update the state of its items.
    page->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    for (UINT command : {ID_DVDGRID_SELECT_ALL, ID_DVDGRID_UNSELECT_ALL})
        EXPECT_TRUE(GetMenuState(popup, command, MF_BYCOMMAND) & MF_GRAYED) << command;
    // Sent straight to the page, past the greyed item, so the command's handler itself has to
    // refuse it.
    Command(ID_DVDGRID_UNSELECT_ALL);
    EXPECT_TRUE(Title(0)->IsChecked());

    // The same call that starts a run stops one in progress, and the page must be idle as soon as
    // it returns.
    page->Convert();
    EXPECT_FALSE(page->IsRunning());
    // The condition is never true, so this simply pumps messages for 1.5 seconds. Late messages of
    // the stopped run then arrive before the checks below, where they would show as a wrong button
    // text or a summary.
    WaitFor([] { return false; }, 1500);
    page->GetDlgItem(IDC_EXTRACT_CONVERT)->GetWindowText(text);
    EXPECT_STREQ("&Convert", text);
    EXPECT_TRUE(page->CanChangeSelection());
    for (UINT id : {IDC_EXTRACT_SOURCE, IDC_EXTRACT_DESTINATION, IDC_EXTRACT_GRID, IDC_EXTRACT_FORMAT})
        EXPECT_TRUE(page->GetDlgItem(static_cast<int>(id))->IsWindowEnabled()) << id;
    EXPECT_FALSE(page->GetDlgItem(IDC_EXTRACT_ELAPSED)->IsWindowVisible());
    // The state is refreshed again, because the items keep what the last update gave them.
    page->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_FALSE(GetMenuState(popup, ID_DVDGRID_SELECT_ALL, MF_BYCOMMAND) & MF_GRAYED);
    // Also destroys the popup, which belongs to this menu.
    DestroyMenu(menu);
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(ExtractPageTest, ADiscArrivalRescansUnlessADiscIsBusy)
{
    MakePage();
    ChooseSource(Media("LongDVD"));
    ASSERT_EQ(1, TitleCount());
    // Emptied by hand, so that a title in the grid afterwards can only come from a new scan.
    page->GetTitles().RemoveAll();
    page->GetGrid().Clear();

    app.discBusy = true;
    page->OnDeviceChangeMessage(0x8000, 0);
    EXPECT_EQ(0, TitleCount());
    app.discBusy = false;
    // The disc is no longer busy here, so it is the event code alone that keeps the page from
    // scanning.
    page->OnDeviceChangeMessage(0x8004, 0);
    EXPECT_EQ(0, TitleCount());
    // No messages are pumped before the check, so the scan has to be finished when the call
    // returns.
    page->OnDeviceChangeMessage(0x8000, 0);
    EXPECT_EQ(1, TitleCount());
}

TEST_F(ExtractPageTest, TheFormatListAndSliderKeepTheirRules)
{
    // Row 6 is the last of the seven rows that the list has with LAME present. With fewer rows the
    // stored value would fall back to the first.
    app.WriteProfileInt("Settings", "DvdComboSel", 6);
    app.WriteProfileInt("Settings", "DvdConvComboFormatIndex", 3);
    MakePage();
    CComboBox& formats = page->GetFormatList();
    ASSERT_EQ(7, formats.GetCount());
    EXPECT_EQ(6, formats.GetCurSel());
    // WAV lowers the level to 1.
    EXPECT_EQ(1, page->GetQualitySlider().GetPos());
    // The lowered level is also written back, so the stored 3 is gone and not merely hidden by the
    // slider.
    EXPECT_EQ(1, static_cast<int>(app.GetProfileInt("Settings", "DvdConvComboFormatIndex", -1)));
    CString quality;
    page->GetQualityText().GetWindowText(quality);
    EXPECT_STREQ("Archive quality: 48 kHz; Stereo", quality);
    // "WMA (variable)" raises level 0 to 1.
    page->GetQualitySlider().SetPos(0);
    // SetPos() and SetCurSel() send no notifications, so both are sent by hand as the controls
    // would. WAV is still selected at this point and allows level 0; it is the change to row 5,
    // with its range of 1 to 4, that raises it.
    NMHDR released = {page->GetQualitySlider().GetSafeHwnd(), IDC_EXTRACT_QUALITY,
                      static_cast<UINT>(NM_RELEASEDCAPTURE)};
    page->SendMessage(WM_NOTIFY, IDC_EXTRACT_QUALITY, reinterpret_cast<LPARAM>(&released));
    formats.SetCurSel(5);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXTRACT_FORMAT, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(formats.GetSafeHwnd()));
    EXPECT_EQ(1, page->GetQualitySlider().GetPos());
    EXPECT_EQ(5, static_cast<int>(app.GetProfileInt("Settings", "DvdComboSel", -1)));
    // The output row stays hidden.
    EXPECT_FALSE(formats.IsWindowVisible());
}

TEST_F(ExtractPageTest, AnUnwritableDestinationIsRefusedAndTheBrowserReopened)
{
    MakePage();
    CancellingDialogs dialogs;
    // Puts the cancelling dialogs in place for this scope. They are declared first and so outlive
    // it.
    CKorSystemDialogsScope scope(dialogs);
    const CString before = destination;
    ChooseDestination("");
    // One request only: the cancelled browser must not be opened again.
    ASSERT_EQ(1u, dialogs.folderRequests.size());
    EXPECT_EQ(0x51u, dialogs.folderRequests[0].nFlags);
    ASSERT_FALSE(app.messages.empty());
    EXPECT_EQ(static_cast<UINT>(IDS_EXTRACT_UNWRITABLE_DESTINATION), app.messages.back());
    CString shown;
    page->GetDlgItem(IDC_EXTRACT_DESTINATION)->GetWindowText(shown);
    // After the cancel, the edit and the profile both have to hold the earlier path, not the empty
    // text.
    EXPECT_STREQ(before, shown);
    EXPECT_STREQ(before, app.GetProfileString("Settings", "Dvd2DstPath", ""));
}

TEST_F(ExtractPageTest, ThePageFitsTheViewOfTheFirstMainWindowSize)
{
    MakePage();
    // Given in dialog units, which MapDialogRect() turns into pixels in place using the page's own
    // font, so a larger font can fail the test.
    RECT units = {0, 0, 320, 300};
    ASSERT_TRUE(MapDialogRect(page->GetSafeHwnd(), &units));
    // The view beside the 205-pixel task pane of a 1024 x 720 main window.
    EXPECT_LE(units.right, 1024 - 205 - 20);
    EXPECT_LE(units.bottom, 720 - 60);
}

}  // namespace
