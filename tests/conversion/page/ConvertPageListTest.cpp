// The page's list: files and discs, removing rows, the metadata request, the
// preview's markers and the screen size that H.264 fixes.
#include "ConvertPageFixture.h"

#include "ConversionResource.h"

#include "support/MediaProbe.h"
#include "support/NativeTool.h"

#include <thread>

// The three steps follow one list through both kinds of source. The entry count stays at 1 after
// the disc and after the second file, so a new source of the other kind takes the place of what
// was listed instead of being added to it.
TEST_F(ConvertPageTest, AddedFilesGiveCheckedRowsAndADiscReadInReplacesThemAndFilesReplaceTheDisc)
{
    MakePage();
    const CString clip = testsupport::MakeClip(folder.Path(), "first.mp4", 2.0, "-c:v mpeg4 -c:a aac");
    AddFiles({clip});
    ASSERT_EQ(1, RowCount());
    EXPECT_EQ(CString("first.mp4"), CellText(0, 1));
    EXPECT_EQ(1, page->GetList().GetCheckbox(0, 0));
    EXPECT_FALSE(page->ListHoldsDisc());

    page->ReadDiscFolder(Media("DVD"));
    ASSERT_EQ(1u, EntryCount());
    EXPECT_EQ(ConvertKindDvd, Entry(0)->kind);
    EXPECT_TRUE(page->ListHoldsDisc());
    // One disc entry can fill several rows, so only a lower limit is checked here, while the entry
    // count above is exact.
    ASSERT_GE(RowCount(), 1);
    EXPECT_EQ(CString("01. Title"), CellText(0, 1));

    AddFiles({clip});
    ASSERT_EQ(1u, EntryCount());
    EXPECT_EQ(ConvertKindFile, Entry(0)->kind);
    EXPECT_FALSE(page->ListHoldsDisc());
    EXPECT_EQ(1, RowCount());
}

TEST_F(ConvertPageTest, WithADvdListedRightClickAsksForTheTitlesMetadataAndDeleteRemovesNothing)
{
    // Written before the page is made and the disc is read, so the setting is in place whichever
    // of the two looks at it.
    app.WriteProfileInt("Settings", "DisableShortTitles", 0);
    MakePage();
    page->ReadDiscFolder(Media("DVD"));
    ASSERT_EQ(1u, EntryCount());
    const int rows = RowCount();
    ASSERT_GE(rows, 1);
    SelectRows({0});
    // These are the answers the test application gives to the metadata request. The right click
    // has to ask exactly once and carry the title and artist into the first title of the entry.
    app.metaOk = true;
    app.metaArtist = "Artist";
    app.metaTitle = "Holiday";
    app.metaComment = "Comment";
    SendListNotify(NM_RCLICK, 0);
    ASSERT_EQ(1u, app.metaShown.size());
    EXPECT_EQ(CString("Holiday"), Entry(0)->titles[0].title);
    EXPECT_EQ(CString("Artist"), Entry(0)->titles[0].artist);

    // The key and the menu command are two separate ways to remove a row, so both are tried on a
    // selected row. Entries and rows must keep their counts, and the delete button must be
    // disabled as well.
    SelectRows({0});
    SendListKey(VK_DELETE);
    Command(ID_CONVERT_REMOVE);
    EXPECT_EQ(1u, EntryCount());
    EXPECT_EQ(rows, RowCount());
    EXPECT_FALSE(page->GetDlgItem(IDC_CONVERT_DELETE)->IsWindowEnabled());
}

TEST_F(ConvertPageTest, ARowWithoutAnEntryEndsTheDeleteButTheListShowsWhatIsLeft)
{
    MakePage();
    const CString first = testsupport::MakeClip(folder.Path(), "first.mp4", 1.0, "-c:v mpeg4 -c:a aac");
    const CString second = testsupport::MakeClip(folder.Path(), "second.mp4", 1.0, "-c:v mpeg4 -c:a aac");
    const CString third = testsupport::MakeClip(folder.Path(), "third.mp4", 1.0, "-c:v mpeg4 -c:a aac");
    AddFiles({first, second, third});
    ASSERT_EQ(3, RowCount());
    SelectRows({0, 1});
    // Row 1 is selected but now has no entry behind it. The removal takes row 0 and stops there,
    // so 3 - 1 = 2 entries remain, and second.mp4 survives although it was selected.
    page->GetList().SetItemData(1, 0);
    Command(ID_CONVERT_REMOVE);

    ASSERT_EQ(2u, EntryCount());
    ASSERT_EQ(2, RowCount());
    // The rows must be filled again after the broken-off removal: row 0 has to point to the entry
    // now at index 0, and row 1 to the one at index 1. A row still holding the pointer of the
    // removed entry would fail here.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(reinterpret_cast<DWORD_PTR>(Entry(row)), page->GetList().GetCellData(row, 0)) << row;
    EXPECT_EQ(CString("second.mp4"), CellText(0, 1));
    EXPECT_EQ(CString("third.mp4"), CellText(1, 1));
}

TEST_F(ConvertPageTest, AMarkerFromThePlayersWorkerIsAppliedOnThePagesThread)
{
    MakePage();
    const CString clip = testsupport::MakeClip(folder.Path(), "clip.mp4", 2.0, "-c:v mpeg4 -c:a aac");
    AddFiles({clip});
    ASSERT_EQ(1, RowCount());
    // The click makes the entry current, and the marker below changes the current entry.
    SendListNotify(NM_CLICK, 0, 1);
    ASSERT_EQ(Entry(0), page->GetCurrentEntry());
    const LONGLONG end = Entry(0)->titles[0].end;

    // Times are in units of 100 ns, so 5000000 is 0.5 s. That lies inside the 2 s clip, and the
    // new end can be told from the old one.
    const DSGPlayerNotification marker = {4, -1, 0, 5000000, 5000000};
    int result = -1;
    // The page's thread waits in join and handles no messages meanwhile. The callback must
    // therefore return without waiting for that thread, or the test would hang.
    std::thread worker([&] { result = CAudioVideoConvertForm::OnPreviewNotify(static_cast<CObject*>(page), &marker); });
    worker.join();
    EXPECT_EQ(0, result);
    // Still the old end: the callback has only handed the marker over, and it takes effect when
    // the page's thread pumps its messages.
    EXPECT_EQ(end, Entry(0)->titles[0].end);
    Pump();
    EXPECT_EQ(5000000, Entry(0)->titles[0].end);

    // An object of another class as the receiver is refused with an error code.
    CConvertInfo foreign;
    EXPECT_EQ(E_UNEXPECTED, CAudioVideoConvertForm::OnPreviewNotify(&foreign, &marker));
}

TEST_F(ConvertPageTest, H264FixesTheScreenSizeAt320x240WheneverThePageIsActivated)
{
    const struct
    {
        int videoCodec;
        int selection;
        bool enabled;
    } cases[] = {{0, 2, true}, {1, 0, false}};
    for (const auto& c : cases) {
        MakePage(0);
        CComboBox* sizes = static_cast<CComboBox*>(page->GetDlgItem(IDC_CONVERT_SCREEN_SIZE));
        ASSERT_EQ(3, sizes->GetCount());
        // The last choice is selected first, so that a jump to index 0 is visible for codec 1 and
        // an untouched selection for codec 0.
        sizes->SetCurSel(2);
        // The setting changes after the page exists, so the activation in the next line has to
        // read it afresh.
        app.WriteProfileInt("Settings", "VideoCodec", c.videoCodec);
        page->OnActivateView(TRUE, page, nullptr);
        EXPECT_EQ(c.selection, sizes->GetCurSel()) << c.videoCodec;
        EXPECT_EQ(c.enabled, sizes->IsWindowEnabled() != FALSE) << c.videoCodec;
        // The item data packs both dimensions: the high word 0xF0 is 240 lines, the low word 0x140
        // is 320 pixels.
        EXPECT_EQ(0xF00140u, static_cast<DWORD>(sizes->GetItemData(0)));
        frame.DestroyWindow();
    }
}

TEST_F(ConvertPageTest, VcdAndSvcdFolderTreesListTheirMpegFiles)
{
    const struct
    {
        LPCSTR options;
        LPCSTR subfolder;
        LPCSTR name;
    } cases[] = {{"-target pal-svcd", "MPEG2", "AVSEQ01.MPG"}, {"-target pal-vcd", "MPEGAV", "AVSEQ01.DAT"}};
    for (const auto& c : cases) {
        testsupport::TempFolder disc;
        // ffmpeg does not create missing folders, so the subfolder must exist before the file is
        // written into it.
        CreateDirectoryA(disc / c.subfolder, nullptr);
        const CString file = disc.Path() + "\\" + c.subfolder + "\\" + c.name;
        std::string output;
        ASSERT_EQ(0, testsupport::RunNativeTool(
                         std::string("ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=320x240:rate=25:duration=2 "
                                     "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 ") +
                             c.options + " " + testsupport::NativePathArgument(file),
                         output))
            << output;
        MakePage();
        page->ReadDiscFolder(disc.Path());
        ASSERT_EQ(1u, EntryCount()) << c.name;
        // The folder is read like a disc but gives an ordinary file entry, so the page does not
        // count it as a disc.
        EXPECT_EQ(ConvertKindFile, Entry(0)->kind);
        EXPECT_EQ(CString(c.name), CellText(0, 1)) << c.name;
        EXPECT_NEAR(2.0, Entry(0)->titles[0].duration / 1e7, 0.2) << c.name;
        EXPECT_FALSE(page->ListHoldsDisc());
        frame.DestroyWindow();
    }
}
