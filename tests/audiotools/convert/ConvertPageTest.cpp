/*
 * Drives the conversion page through clicks, list choices, command and notify messages and an OLE
 * drop, then reads back its controls, its entries and the files written. Each test calls MakePage
 * first, because the fixture's page pointer is null until then and the other helpers go through
 * it. The dialog tests hand the choices over with PrepareSettings, work the dialog inside the
 * RunModal callback, and return them with ApplySettings. Values chosen in a test differ from those
 * a fresh page shows, so a kept choice can be told from a reset one.
 */
#include "ConvertPageFixture.h"

#include "AudioConvertRun.h"
#include "DlgVurozA2ConvSettings.h"

#include "support/ModalDialog.h"
#include "support/WaveFile.h"

#include <KorFileListBlock.h>
#include <afxole.h>

namespace {

// Takes the parent window because the page and the settings dialog use the same control ids, so
// one helper reads the label of either.
CString LabelText(CWnd& parent)
{
    CString text;
    parent.GetDlgItemText(IDC_CONVERT_AUDIO_CHANNELS_LABEL, text);
    return text;
}

}  // namespace

TEST_F(ConvertPageTest, SwitchingToWmaAndBackKeepsEachFormatsChoices)
{
    MakePage();
    EXPECT_EQ(2, Selected(IDC_CONVERT_AUDIO_CHANNELS));
    EXPECT_EQ(44100, Selected(IDC_CONVERT_AUDIO_FREQUENCY));
    EXPECT_EQ(192, Selected(IDC_CONVERT_AUDIO_BITRATE));
    // A fresh page shows 44100 and 192, so finding 32000 and 160 after the round trip proves that
    // they were restored and not set anew.
    Choose(*page, IDC_CONVERT_AUDIO_FREQUENCY, 32000);
    Choose(*page, IDC_CONVERT_AUDIO_BITRATE, 160);

    Click(*page, IDC_CONVERT_AUDIO_WMA);
    // WMA reuses the channels list for its profiles. That is why the label changes while the
    // frequency and bitrate lists, which a profile replaces, are hidden.
    EXPECT_EQ("Profile:", LabelText(*page));
    EXPECT_FALSE(Shown(IDC_CONVERT_AUDIO_FREQUENCY));
    EXPECT_FALSE(Shown(IDC_CONVERT_AUDIO_BITRATE));
    // Each row carries its profile number.
    EXPECT_EQ(1, Selected(IDC_CONVERT_AUDIO_CHANNELS));
    // The dialog's profile list has 50 rows, so a largest value of 51 cannot be a row index. Code
    // that reads this list has to use the item data.
    EXPECT_EQ(51, Largest(IDC_CONVERT_AUDIO_CHANNELS));
    Choose(*page, IDC_CONVERT_AUDIO_CHANNELS, 24);

    Click(*page, IDC_CONVERT_AUDIO_MP3);
    EXPECT_EQ("Channels:", LabelText(*page));
    // The same combo box has to be filled again: two rows mean that no profile row was left
    // behind.
    EXPECT_EQ(2, List(IDC_CONVERT_AUDIO_CHANNELS).GetCount());
    EXPECT_EQ(2, Selected(IDC_CONVERT_AUDIO_CHANNELS));
    EXPECT_EQ(32000, Selected(IDC_CONVERT_AUDIO_FREQUENCY));
    EXPECT_EQ(160, Selected(IDC_CONVERT_AUDIO_BITRATE));

    Click(*page, IDC_CONVERT_AUDIO_WMA);
    EXPECT_EQ(24, Selected(IDC_CONVERT_AUDIO_CHANNELS));
    // The choice held by the panel has to agree with the row shown, since both stand for the same
    // profile.
    EXPECT_EQ(24, page->Panel().choice.wmaProfile);
}

TEST_F(ConvertPageTest, ShowsTheRowsOfTheChosenFormat)
{
    MakePage();
    const struct
    {
        UINT button;
        int channelRows;
        bool bitrate;
        bool minMax;
    } cases[] = {
        {IDC_CONVERT_AUDIO_MP2, 3, true, false},
        {IDC_CONVERT_AUDIO_OGG, 2, true, true},
        {IDC_CONVERT_AUDIO_WAV, 2, false, false},
        {IDC_CONVERT_AUDIO_AAC, 2, true, false},
    };
    // The clicks follow one another on one page, so each case also checks that the rows of the
    // format before are undone. WAV has to hide the bitrate, minimum and maximum that OGG showed,
    // and AAC has to bring the bitrate back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Click(*page, c.button);
        EXPECT_EQ(c.channelRows, List(IDC_CONVERT_AUDIO_CHANNELS).GetCount());
        EXPECT_TRUE(Shown(IDC_CONVERT_AUDIO_FREQUENCY));
        EXPECT_EQ(c.bitrate, Shown(IDC_CONVERT_AUDIO_BITRATE));
        EXPECT_EQ(c.minMax, Shown(IDC_CONVERT_AUDIO_MINIMUM));
        EXPECT_EQ(c.minMax, Shown(IDC_CONVERT_AUDIO_MAXIMUM));
        EXPECT_FALSE(Shown(IDC_CONVERT_AUDIO_QUALITY));
    }
}

TEST_F(ConvertPageTest, Mp3InMonoOffersNoBitrateAbove128)
{
    MakePage();
    // The page opens with 192 selected. Mono cuts the list off at 128, so the selection has to
    // drop to 128 as well.
    Choose(*page, IDC_CONVERT_AUDIO_CHANNELS, 1);
    EXPECT_EQ(128, Largest(IDC_CONVERT_AUDIO_BITRATE));
    EXPECT_EQ(128, Selected(IDC_CONVERT_AUDIO_BITRATE));
    Choose(*page, IDC_CONVERT_AUDIO_CHANNELS, 2);
    // Going back to stereo restores the rows up to 320 but not the earlier 192: the lowered
    // selection stays.
    EXPECT_EQ(320, Largest(IDC_CONVERT_AUDIO_BITRATE));
    EXPECT_EQ(128, Selected(IDC_CONVERT_AUDIO_BITRATE));
    // Other formats keep the whole list in mono.
    Click(*page, IDC_CONVERT_AUDIO_OGG);
    Choose(*page, IDC_CONVERT_AUDIO_CHANNELS, 1);
    EXPECT_EQ(320, Largest(IDC_CONVERT_AUDIO_BITRATE));
}

TEST_F(ConvertPageTest, ADropAddsOnlyAudioFiles)
{
    MakePage();
    CStringArray paths;
    // One name should pass. The others fail in different ways: a foreign extension, no extension,
    // and one that is merely the beginning of ".mp3", which a prefix comparison would let through.
    for (LPCSTR name : {"song.mp3", "notes.txt", "README", "song.mp"}) {
        testsupport::WriteFileBytes(folder / name, "");
        paths.Add(folder / name);
    }
    // OLE keeps the target registered for a window in this window property. Calling it directly
    // makes a drop possible without a real mouse drag.
    auto* target = static_cast<IDropTarget*>(GetPropA(page->List().GetSafeHwnd(), "OleDropTargetInterface"));
    ASSERT_NE(nullptr, target);
    COleDataSource data;
    data.CacheGlobalData(CF_HDROP, KorBuildFileListBlock(paths));
    // GetInterface adds no reference, so the pointer is not released here and is valid as long as
    // data lives.
    auto* object = static_cast<IDataObject*>(data.GetInterface(&IID_IDataObject));
    CRect list;
    page->List().GetWindowRect(&list);
    // Drop targets take screen coordinates, which is what GetWindowRect gives, so the point needs
    // no conversion.
    const POINTL point{list.CenterPoint().x, list.CenterPoint().y};
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(S_OK, target->DragEnter(object, MK_LBUTTON, point, &effect));
    // The effect is both input and output. DragEnter has written its answer into it, so the
    // offered effect is set again before the drop.
    effect = DROPEFFECT_COPY;
    ASSERT_EQ(S_OK, target->Drop(object, 0, point, &effect));
    // The entries need not be there when Drop returns, so messages are pumped for up to ten
    // seconds until the first one shows.
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !page->Entries().empty(); }, 10000));
    EXPECT_EQ("song.mp3 ", Paths());
    EXPECT_EQ(1, page->List().GetItemCount());
}

TEST_F(ConvertPageTest, RowsDraggedOutOfTheListAreRemoved)
{
    MakePage();
    CRect list;
    page->List().GetWindowRect(&list);
    // The page holds the capture during the drag, so the mouse messages below carry points in the
    // page's client coordinates.
    page->ScreenToClient(&list);
    // Rows 0 and 2 are dragged. A release 40 pixels below the list leaves b.wav, and a release at
    // the list's centre leaves all three.
    const struct
    {
        CPoint release;
        LPCSTR remaining;
    } cases[] = {
        {CPoint(list.CenterPoint().x, list.bottom + 40), "b.wav "},
        {list.CenterPoint(), "a.wav b.wav c.wav "},
    };
    for (const auto& c : cases) {
        // The first case leaves b.wav behind, so the entries are emptied before the same three are
        // added again.
        page->Entries().clear();
        AddFiles({"a.wav", "b.wav", "c.wav"});
        SelectRows({0, 2});
        NMLISTVIEW begin{};
        begin.hdr.hwndFrom = page->List().GetSafeHwnd();
        begin.hdr.idFrom = IDC_CONVERT_AUDIO_LIST;
        begin.hdr.code = LVN_BEGINDRAG;
        begin.iItem = 0;
        begin.ptAction = CPoint(10, 10);
        page->SendMessage(WM_NOTIFY, IDC_CONVERT_AUDIO_LIST, reinterpret_cast<LPARAM>(&begin));
        EXPECT_EQ(page, CWnd::GetCapture());
        page->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(c.release.x, c.release.y));
        page->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.release.x, c.release.y));
        EXPECT_EQ(c.remaining, Paths());
        // The capture has to be given up whether or not rows were removed, or the page would go on
        // taking all mouse input.
        EXPECT_EQ(nullptr, CWnd::GetCapture());
    }
}

TEST_F(ConvertPageTest, MovesTheMarkedRowWithinTheList)
{
    MakePage();
    AddFiles({"a.wav", "b.wav", "c.wav"});
    // The cases share one list, each starting from the order the last one left. The first two push
    // against the ends and change nothing; the third turns a b c into b a c, and the fourth moves
    // c up to give b c a. The selection follows the moved row.
    const struct
    {
        int row;
        UINT command;
        LPCSTR order;
        int selected;
    } cases[] = {
        {0, ID_CONVERT_AUDIO_MOVE_UP, "a.wav b.wav c.wav ", 0},
        {2, ID_CONVERT_AUDIO_MOVE_DOWN, "a.wav b.wav c.wav ", 2},
        {0, ID_CONVERT_AUDIO_MOVE_DOWN_2, "b.wav a.wav c.wav ", 1},
        {2, ID_CONVERT_AUDIO_MOVE_UP, "b.wav c.wav a.wav ", 1},
    };
    for (const auto& c : cases) {
        SelectRows({c.row});
        Command(c.command);
        EXPECT_EQ(c.order, Paths()) << c.command;
        EXPECT_EQ(c.selected, page->List().GetCurSel());
    }
}

TEST_F(ConvertPageTest, DeleteRemovesTheSelectedRows)
{
    MakePage();
    AddFiles({"a.wav", "b.wav", "c.wav"});
    SelectRows({1, 2});
    Command(ID_CONVERT_AUDIO_DELETE);
    EXPECT_EQ("a.wav ", Paths());
    // Both selected rows are gone, so the selection has to land on a row that still exists.
    EXPECT_EQ(0, page->List().GetCurSel());
}

TEST_F(ConvertPageTest, SettingsDialogOpensOnAacWithTheMp3Panel)
{
    MakePage();
    Click(*page, IDC_CONVERT_AUDIO_AAC);
    CDlgVurozA2ConvSettings dialog(page);
    page->PrepareSettings(dialog);
    // The expectations stand inside the callback. Without this flag the test would pass if the
    // callback were not run at all.
    bool driven = false;
    RunModal(dialog, [&](CDialog& shown) {
        driven = true;
        // The dialog has no AAC among these buttons, so none may be checked, while the rows shown
        // are those of MP3.
        for (UINT id : {IDC_CONVERT_AUDIO_MP2, IDC_CONVERT_AUDIO_MP3, IDC_CONVERT_AUDIO_OGG, IDC_CONVERT_AUDIO_WAV,
                        IDC_CONVERT_AUDIO_WMA})
            EXPECT_EQ(BST_UNCHECKED, shown.IsDlgButtonChecked(id)) << id;
        EXPECT_EQ(2, static_cast<CComboBox*>(shown.GetDlgItem(IDC_CONVERT_AUDIO_CHANNELS))->GetCount());
        // The dialog itself may not show yet: the controls' own visibility counts.
        const auto visible = [&shown](UINT id) { return (shown.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; };
        EXPECT_TRUE(visible(IDC_CONVERT_AUDIO_BITRATE));
        EXPECT_TRUE(visible(IDC_CONVERT_AUDIO_FREQUENCY));
        EXPECT_FALSE(visible(IDC_CONVERT_AUDIO_MINIMUM));
        EXPECT_FALSE(visible(IDC_CONVERT_AUDIO_QUALITY));
    });
    EXPECT_TRUE(driven);
}

TEST_F(ConvertPageTest, AWmaProfileChosenInTheDialogIsTheSameProfileOnThePage)
{
    MakePage();
    CDlgVurozA2ConvSettings dialog(page);
    page->PrepareSettings(dialog);
    const INT_PTR result = RunModal(dialog, [&](CDialog& shown) {
        Click(shown, IDC_CONVERT_AUDIO_WMA);
        auto* profiles = static_cast<CComboBox*>(shown.GetDlgItem(IDC_CONVERT_AUDIO_CHANNELS));
        EXPECT_EQ(50, profiles->GetCount());
        EXPECT_EQ("Profile:", LabelText(shown));
        Choose(shown, IDC_CONVERT_AUDIO_CHANNELS, 30);
        shown.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_EQ(IDOK, result);
    // RunModal has returned by now, so the profile comes from what the dialog object kept and not
    // from its controls.
    page->ApplySettings(result, dialog);
    EXPECT_EQ(BST_CHECKED, page->IsDlgButtonChecked(IDC_CONVERT_AUDIO_WMA));
    EXPECT_EQ(30, Selected(IDC_CONVERT_AUDIO_CHANNELS));
    EXPECT_EQ(30, page->Panel().choice.wmaProfile);
}

TEST_F(ConvertPageTest, CancelInTheDialogChangesNothing)
{
    MakePage();
    Choose(*page, IDC_CONVERT_AUDIO_BITRATE, 256);
    CDlgVurozA2ConvSettings dialog(page);
    page->PrepareSettings(dialog);
    const INT_PTR result = RunModal(dialog, [&](CDialog& shown) {
        Click(shown, IDC_CONVERT_AUDIO_WAV);
        Choose(shown, IDC_CONVERT_AUDIO_FREQUENCY, 8000);
        shown.SendMessage(WM_COMMAND, IDCANCEL);
    });
    // ApplySettings is called after Cancel too; the result passed to it is what makes it leave the
    // page alone.
    page->ApplySettings(result, dialog);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(BST_CHECKED, page->IsDlgButtonChecked(IDC_CONVERT_AUDIO_MP3));
    EXPECT_EQ(BST_UNCHECKED, page->IsDlgButtonChecked(IDC_CONVERT_AUDIO_WAV));
    EXPECT_EQ(44100, Selected(IDC_CONVERT_AUDIO_FREQUENCY));
    EXPECT_EQ(256, Selected(IDC_CONVERT_AUDIO_BITRATE));
    EXPECT_TRUE(Shown(IDC_CONVERT_AUDIO_BITRATE));
}

TEST_F(ConvertPageTest, WhileARunWorksTheListKeepsItsEntries)
{
    MakePage();
    // A source of several blocks: the run lets one message through after each.
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "a.wav", testsupport::MakeWaveFile(2, 44100, 8 * 44100)));
    page->AddFile(folder / "a.wav");
    AddFiles({"b.wav"});
    Click(*page, IDC_CONVERT_AUDIO_WAV);
    // With a.wav selected, a delete or a move down that got through would change the paths checked
    // below.
    SelectRows({0});
    // Queued before Start, so the run's own message loop delivers them.
    for (UINT command :
         {ID_CONVERT_AUDIO_DELETE, ID_CONVERT_AUDIO_DELETE_2, ID_CONVERT_AUDIO_MOVE_DOWN, ID_CONVERT_AUDIO_MOVE_UP_2})
        page->PostMessage(WM_COMMAND, command);
    Click(*page, IDC_CONVERT_AUDIO_START);
    MSG left;
    // A command still in the queue would mean that it had not met the run, and the unchanged list
    // would then prove nothing.
    EXPECT_FALSE(PeekMessageA(&left, page->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_NOREMOVE))
        << "the run ended before it took the commands";
    EXPECT_EQ("a.wav b.wav ", Paths());
    EXPECT_EQ(AUDIO_CONVERT_ROW_CONVERTED, page->List().GetItemImage(0, 0)) << app.Messages();
    SelectRows({0});
    // The same command works once the run is over, so it was the run that held it back before.
    Command(ID_CONVERT_AUDIO_DELETE);
    EXPECT_EQ("b.wav ", Paths());
}

TEST_F(ConvertPageTest, ConvertWritesEachSourceInTheChosenFormat)
{
    MakePage();
    // The output goes into the test folder itself. With the source in a sub-folder the name
    // ramp.wav is free there, and no number is added to it.
    const CString sources = folder / "in";
    CreateDirectoryA(sources, nullptr);
    const CString source = sources + "\\ramp.wav";
    ASSERT_TRUE(testsupport::WriteFileBytes(source, testsupport::MakeWaveFile(2, 44100, 44100)));
    page->AddFile(source);
    page->RefreshList();
    Click(*page, IDC_CONVERT_AUDIO_WAV);
    // The source has 44100, so 22050 in the output can come only from this choice.
    Choose(*page, IDC_CONVERT_AUDIO_FREQUENCY, 22050);
    Click(*page, IDC_CONVERT_AUDIO_START);
    EXPECT_FALSE(app.busy.IsBusy());
    EXPECT_EQ(AUDIO_CONVERT_ROW_CONVERTED, page->List().GetItemImage(0, 0)) << app.Messages();
    const std::string output = testsupport::ReadFileBytes(folder / "ramp.wav");
    // 44 bytes are the headers of a plain PCM WAV, so a larger file holds samples. The rate sits
    // at offset 24: 12 bytes of RIFF header, 8 of chunk header, then 4 of format tag and channel
    // count.
    ASSERT_GT(output.size(), 44u);
    // The "fmt " chunk's sample rate.
    EXPECT_EQ(22050u, *reinterpret_cast<const uint32_t*>(output.data() + 24));
    EXPECT_TRUE(page->GetDlgItem(IDC_CONVERT_AUDIO_LIST)->IsWindowEnabled());
}
