// Recordings from the page to a virtual recorder: files picked with the
// page's Add button in the program's file chooser, Start, the progress
// dialog's log, its Close, the page's status line and the disc read back.
#include "BurnPageFixture.h"

#include "CutlaneTasks.h"
#include "KORTaskProgressDialog.h"
#include "KORTaskProgressResource.h"

#include "support/Canvas.h"
#include "support/CdAudioCheck.h"
#include "support/IsoImageCheck.h"
#include "support/NativeTool.h"
#include "support/WaveFile.h"

#include <BCGCBProInc.h>
#include <Cutlane.h>
#include <KorBrowseForFilesDlg.h>
#include <KorProfileKey.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr size_t kAudioSector = 2352;
constexpr int kChooserNumber = 133;

// What the window shows, as a PNG file among the test artefacts.
void SaveShot(CWnd& window, LPCSTR name)
{
    testsupport::PumpFor(300);
    CRect rect;
    window.GetWindowRect(&rect);
    testsupport::Canvas shot(rect.Width(), rect.Height());
    CWindowDC dc(&window);
    ::BitBlt(shot.Dc(), 0, 0, rect.Width(), rect.Height(), dc.m_hDC, 0, 0, SRCCOPY);
    shot.SavePng(testsupport::ArtefactFolder() + name);
}

// The lines of the dialog's log as "kind:text".
std::vector<std::string> LogLines(CWnd& dialog)
{
    HWND list = ::GetDlgItem(dialog.GetSafeHwnd(), IDC_KTP_LOG_LIST);
    std::vector<std::string> lines;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        char text[1024] = {};
        LVITEMA item = {};
        item.mask = LVIF_IMAGE | LVIF_TEXT;
        item.iItem = row;
        item.iSubItem = 2;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        ListView_GetItem(list, &item);
        item.mask = LVIF_IMAGE;
        item.iSubItem = 0;
        ListView_GetItem(list, &item);
        lines.push_back(std::to_string(item.iImage) + ":" + text);
    }
    return lines;
}

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&part](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The chooser's pick, run inside its modal loop once it shows.
std::function<void(HWND)> g_pick;

BOOL CALLBACK FindChooser(HWND hWnd, LPARAM lParam)
{
    if (::GetDlgItem(hWnd, IDC_KOR_BFF_CHOSEN_LIST) != nullptr && ::IsWindowVisible(hWnd)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK PickWhenShown(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND chooser = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindChooser, reinterpret_cast<LPARAM>(&chooser));
    if (chooser == nullptr)
        return;
    KillTimer(nullptr, id);
    testsupport::PumpFor(300);
    g_pick(chooser);
}

LPARAM RowPoint(HWND list, int row)
{
    RECT rect = {};
    ListView_GetItemRect(list, row, &rect, LVIR_LABEL);
    return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

std::vector<std::string> RowNames(HWND list)
{
    std::vector<std::string> names;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        char text[MAX_PATH] = {};
        ListView_GetItemText(list, row, 0, text, sizeof(text));
        names.push_back(text);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Clicks the first row of the shell list and the last with Shift,
// double-clicks the last with Shift, and presses OK.
void PickAllRows(HWND chooser, const std::vector<std::string>& expected)
{
    HWND shell = ::GetDlgItem(chooser, IDC_KOR_BFF_SHELL_LIST);
    EXPECT_EQ(expected, RowNames(shell));
    const int last = ListView_GetItemCount(shell) - 1;
    if (last >= 0) {
        SendMessageA(shell, WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(shell, 0));
        SendMessageA(shell, WM_LBUTTONUP, 0, RowPoint(shell, 0));
        SendMessageA(shell, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, RowPoint(shell, last));
        SendMessageA(shell, WM_LBUTTONUP, MK_SHIFT, RowPoint(shell, last));
        SendMessageA(shell, WM_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT, RowPoint(shell, last));
        SendMessageA(shell, WM_LBUTTONUP, MK_SHIFT, RowPoint(shell, last));
    }
    HWND chosen = ::GetDlgItem(chooser, IDC_KOR_BFF_CHOSEN_LIST);
    EXPECT_EQ(expected.size(), static_cast<size_t>(ListView_GetItemCount(chosen)));
    SendMessageA(::GetDlgItem(chooser, IDOK), BM_CLICK, 0, 0);
}

std::string RunFfmpeg(const std::string& arguments)
{
    std::string output;
    EXPECT_EQ(0, testsupport::RunNativeTool("ffmpeg -v error -nostdin -y " + arguments, output)) << output;
    return output;
}

// A file's sound as the native ffmpeg decodes it to CD audio, through the
// filter when one is given.
std::string CdAudioOf(const CString& path, const std::string& filter, const CString& folder)
{
    const CString reference = folder + "\\reference.raw";
    RunFfmpeg("-i " + testsupport::NativePathArgument(path) + " " + filter + " -ar 44100 -ac 2 -f s16le " +
              testsupport::NativePathArgument(reference));
    return testsupport::ReadFileBytes(reference);
}

}  // namespace

// A recording runs the burn task in the modeless progress dialog; closing
// the dialog after the end frees the page and the application again.
class BurnPageRecording : public BurnPageTest
{
protected:
    // The chooser's shell list, as the program's application sets it up.
    static void SetUpTestSuite() { CBCGWorkspace().InitShellManager(); }

    // The folder that the chooser remembers shows the files; the user picks
    // all of them with the page's Add button.
    void AddWithTheChooser(const CString& shown, const std::vector<std::string>& names)
    {
        const KorProfileKey remembered = KorDialogProfileKey(kChooserNumber);
        app.WriteProfileString(remembered.section, remembered.entry, shown);
        bool picked = false;
        g_pick = [&](HWND chooser) {
            PickAllRows(chooser, names);
            picked = true;
        };
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, &PickWhenShown);
        PressToolbarButton(ID_CD_BURN_ADD);
        EXPECT_TRUE(testsupport::PumpUntil([&picked] { return picked; }, 30000));
        KillTimer(nullptr, timer);
        Pump();
    }

    // Presses Start with the CD recorder chosen and waits for the task's end;
    // its dialog stays open.
    CKORTaskProgressDialog* Record()
    {
        ChooseWriter(WriterRow(kCdRecorder));
        Click(IDC_CD_BURN_START);
        EXPECT_TRUE(page->IsBusy()) << app.Messages();
        EXPECT_TRUE(app.discBusy);
        EXPECT_FALSE(Enabled(IDC_CD_BURN_START));
        EXPECT_FALSE(Enabled(IDC_CD_BURN_DRIVE));
        CKORTaskProgressDialog* dialog = page->ProgressDialog();
        if (dialog == nullptr)
            return nullptr;
        EXPECT_TRUE(dialog->IsWindowVisible());
        EXPECT_EQ(S_OK, dialog->WaitForCompletion(120000));
        testsupport::PumpFor(300);
        return dialog;
    }

    // Close in the ended dialog: the page and the application are free
    // again, and the page's status line shows.
    CString CloseDialog(CKORTaskProgressDialog& dialog)
    {
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
        EXPECT_TRUE(testsupport::PumpUntil([this] { return page->ProgressDialog() == nullptr; }));
        EXPECT_FALSE(page->IsBusy());
        EXPECT_FALSE(app.discBusy);
        EXPECT_TRUE(Enabled(IDC_CD_BURN_START));
        EXPECT_TRUE(Shown(IDC_CD_BURN_STATUS));
        return Status();
    }

    void RecordAndClose()
    {
        CKORTaskProgressDialog* dialog = Record();
        ASSERT_NE(nullptr, dialog);
        SaveShot(frame, "disc-burn-page.png");
        SaveShot(*dialog, "disc-burn-progress.png");
        EXPECT_EQ(KOR::TaskCompleted, dialog->GetTask(0)->GetState());
        EXPECT_EQ("4:Record CD/DVD completed!", LogLines(*dialog).back());
        EXPECT_STREQ("Recording completed", CloseDialog(*dialog));
    }

    CString Status()
    {
        CString status;
        page->GetDlgItemText(IDC_CD_BURN_STATUS, status);
        return status;
    }

    // The disc is refused by the recorder: the log says why and that the
    // recording failed, the page says so too, and the disc stays blank.
    void ExpectRefusedByTheRecorder(const std::string& reason)
    {
        CKORTaskProgressDialog* dialog = Record();
        ASSERT_NE(nullptr, dialog);
        const std::vector<std::string> log = LogLines(*dialog);
        EXPECT_TRUE(AnyLineHas(log, "3:BurnerGrabber ")) << testing::PrintToString(log);
        EXPECT_TRUE(AnyLineHas(log, reason)) << testing::PrintToString(log);
        EXPECT_EQ("2:Record CD/DVD Failed!", log.back());
        EXPECT_FALSE(AnyLineHas(log, "completed")) << testing::PrintToString(log);
        // A stop message after the end tells the same.
        page->SendMessage(Cutlane::s_uiRegMsgStopWriting);
        EXPECT_STREQ("Record CD/DVD Failed!", Status());
        EXPECT_STREQ("Record CD/DVD Failed!", CloseDialog(*dialog));
        ExpectDrawnAsAfresh(IDC_CD_BURN_STATUS);
        SaveShot(frame, "disc-burn-page-failed.png");
        for (LPCSTR name : {"\\disc.iso", "\\disc.bin", "\\disc.cue"})
            EXPECT_FALSE(testsupport::FileExistsAt(RecorderFolder(0) + name)) << name;
    }
};

TEST_F(BurnPageRecording, AFolderAndAFilePickedInTheChooserBecomeADataDiscByteForByte)
{
    MakePage();
    const CString sources = folder / "sources";
    CreateDirectoryA(sources, nullptr);
    const CString compilation = testsupport::MakeCompilationFolder(sources);
    testsupport::WriteFileBytes(sources + "\\notes.txt", "top level\n");
    AddWithTheChooser(sources, {"compilation", "notes.txt"});
    EXPECT_EQ("compilation notes.txt ", Names());
    page->SetDlgItemText(IDC_CD_BURN_DISC_NAME, "Holiday");
    RecordAndClose();

    const CString extracted = folder / "extracted";
    ASSERT_NO_FATAL_FAILURE(testsupport::ExtractIsoImage(RecorderFolder(0) + "\\disc.iso", extracted));
    testsupport::ExpectSameTree(compilation, extracted + "\\compilation");
    EXPECT_EQ("top level\n", testsupport::ReadFileBytes(extracted + "\\notes.txt"));
    std::string volume;
    testsupport::RunNativeTool(
        "xorriso -indev " + testsupport::NativePathArgument(RecorderFolder(0) + "\\disc.iso") + " -pvd_info", volume);
    EXPECT_NE(std::string::npos, volume.find("Volume Id    : HOLIDAY")) << volume;
}

TEST_F(BurnPageRecording, SoundFilesPickedInTheChooserBecomeTheTracksOfAnAudioCd)
{
    MakePage();
    Click(IDC_CD_BURN_AUDIO);
    const CString songs = folder / "songs";
    CreateDirectoryA(songs, nullptr);
    const std::string sweep = "-f lavfi -i \"aevalsrc=0.5*sin(2*PI*(200+300*t)*t)|0.4*sin(2*PI*(900-200*t)*t)"
                              ":s=48000:d=1.5\" ";
    // CD audio as it is, an MP3, and a mono sound at a lower rate, which
    // the disc has at its level on both channels.
    const struct
    {
        const char* name;
        std::string reference;  // ffmpeg's filter to CD audio
    } tracks[] = {
        {"1 ramp.wav", ""},
        {"2 sweep.mp3", ""},
        {"3 mono.wav", "-af 'pan=stereo|c0=c0|c1=c0'"},
    };
    testsupport::WriteFileBytes(songs + "\\1 ramp.wav", testsupport::MakeWaveFile(2, 44100, 44100 * 2 + 17));
    RunFfmpeg(sweep + "-ar 44100 -c:a libmp3lame -b:a 192k " +
              testsupport::NativePathArgument(songs + "\\2 sweep.mp3"));
    RunFfmpeg(sweep + "-ar 22050 -ac 1 -c:a pcm_s16le " + testsupport::NativePathArgument(songs + "\\3 mono.wav"));
    testsupport::WriteFileBytes(songs + "\\cover.jpg", "not offered for an audio CD");
    AddWithTheChooser(songs, {"1 ramp.wav", "2 sweep.mp3", "3 mono.wav"});
    EXPECT_EQ("1 ramp.wav 2 sweep.mp3 3 mono.wav ", Names());
    RecordAndClose();

    const std::vector<testsupport::CueTrack> cue = testsupport::ParseCueSheet(
        testsupport::ReadFileBytes(RecorderFolder(0) + "\\disc.cue"));
    const std::string bin = testsupport::ReadFileBytes(RecorderFolder(0) + "\\disc.bin");
    ASSERT_EQ(std::size(tracks), cue.size());
    for (size_t i = 0; i < cue.size(); ++i) {
        SCOPED_TRACE(tracks[i].name);
        // Two seconds before every track but the first, as the application's pregap says.
        EXPECT_EQ(i == 0 ? 0u : 150u, cue[i].pregap);
        const size_t end = i + 1 < cue.size() ? cue[i + 1].start : bin.size() / kAudioSector;
        const std::string track = bin.substr(cue[i].start * kAudioSector, (end - cue[i].start) * kAudioSector);
        const std::string wanted = CdAudioOf(songs + "\\" + tracks[i].name, tracks[i].reference, folder.Path());
        ASSERT_GT(wanted.size(), 44100u * 4);
        const double sectors = static_cast<double>((wanted.size() + kAudioSector - 1) / kAudioSector);
        EXPECT_NEAR(sectors, static_cast<double>(track.size() / kAudioSector), i == 0 ? 0 : 1);
        if (i == 0) {
            EXPECT_EQ(0, track.compare(0, wanted.size(), wanted));
        } else {
            EXPECT_LT(testsupport::PcmDifferenceRatio(track, wanted), 0.05);
        }
    }
}

TEST_F(BurnPageRecording, DataThatFitsThePageButNotTheDiscFailsAndSaysWhy)
{
    // The files fit the disc; with its file system the image does not.
    PutDisc(0, CutlaneLib::MEDIA_CD_R, "blank", 2048 * 492);
    MakePage();
    testsupport::WriteFileBytes(folder / "almost.bin", testsupport::PatternBytes(1000000, 3));
    Add({folder / "almost.bin"});
    ExpectRefusedByTheRecorder("The disc has no room for the image");
}

TEST_F(BurnPageRecording, SoundThatFitsThePageButNotTheDiscWithItsPausesFailsAndSaysWhy)
{
    // Two tracks of five seconds take 750 sectors, with the pause between them 900.
    PutDisc(0, CutlaneLib::MEDIA_CD_R, "blank", 2048 * 800);
    MakePage();
    Click(IDC_CD_BURN_AUDIO);
    for (LPCSTR name : {"one.wav", "two.wav"}) {
        testsupport::WriteFileBytes(folder / name, testsupport::MakeWaveFile(2, 44100, 5 * 44100));
        Add({folder / name});
    }
    ExpectRefusedByTheRecorder("The disc has no room for the tracks");
}

TEST_F(BurnPageRecording, AStopMessageDoesNotEndARunningRecordingAndACancelReadsAsCancelled)
{
    MakePage();
    testsupport::WriteFileBytes(folder / "file.txt", "x");
    Add({folder / "file.txt"});
    DeleteFileA(RecorderFolder(0) + "\\disc.ini");  // no disc: the task asks for one
    CString statusWhileAsked;
    app.onMessage = [&](LPCSTR) {
        page->SendMessage(Cutlane::s_uiRegMsgStopWriting);
        statusWhileAsked = Status();
        EXPECT_TRUE(page->IsBusy());
        EXPECT_FALSE(Enabled(IDC_CD_BURN_START));
    };
    app.answers = {IDCANCEL};
    CKORTaskProgressDialog* dialog = Record();
    ASSERT_NE(nullptr, dialog);
    app.onMessage = nullptr;
    ASSERT_FALSE(app.messageTexts.empty());
    EXPECT_STREQ("Please insert an empty disk into this device: CUTLANE VIRTUAL RW 0 1.00", app.messageTexts.back());
    EXPECT_STREQ("Starting", statusWhileAsked);
    EXPECT_EQ("2:Record CD/DVD Cancelled!", LogLines(*dialog).back());
    EXPECT_STREQ("Record CD/DVD Cancelled!", CloseDialog(*dialog));
}
