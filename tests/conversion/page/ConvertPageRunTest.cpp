// Start: the checks before a run, the run behind the progress dialog, the
// files it writes, the encoding log and a cancelled run.
#include "ConvertPageFixture.h"

#include "ConversionResource.h"
#include "DSGTask.h"
#include "DSGTaskProgressDlg.h"

#include "support/MediaProbe.h"

#include <KORFileTool.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Closes the dialog once its run has ended.
void CloseWhenEnded(CDSGTaskProgressDlg& dialog)
{
    // While the run is going this does nothing, because IDCANCEL would then ask to cancel it. The
    // message is posted, not sent, so the driving callback returns before the dialog closes.
    if (dialog.GetModel().GetState() != DSG_STATE_RUNNING)
        dialog.PostMessage(WM_COMMAND, IDCANCEL);
}

std::vector<CString> EncodingLogs()
{
    return testsupport::FilesLike(testsupport::ProgramFolder(), "Results_*.csv");
}

}  // namespace

// The checks are met one after the other: first no files, then no destination, then no enabled
// entry. Comparing the whole vector proves that exactly one message appears at each stage.
TEST_F(ConvertPageTest, StartWithoutFilesOrDestinationOrJobsOnlyTellsTheUser)
{
    MakePage();
    Command(IDC_CONVERT_START);
    EXPECT_EQ(std::vector<UINT>{IDS_CONVERT_NO_INPUT}, app.messages);

    const CString clip = testsupport::MakeClip(folder.Path(), "clip.mp4", 1.0, "-c:v mpeg4 -c:a aac");
    AddFiles({clip});
    page->SetDlgItemText(IDC_CONVERT_DESTINATION, "");
    // The application collects messages, so the earlier one has to go before the next comparison.
    app.messages.clear();
    Command(IDC_CONVERT_START);
    EXPECT_EQ(std::vector<UINT>{IDS_CONVERT_NO_TARGET}, app.messages);

    page->SetDlgItemText(IDC_CONVERT_DESTINATION, folder / "out");
    // A file and a destination are now present, but the only entry is switched off and no job is
    // left to run.
    Entry(0)->enabled = false;
    app.messages.clear();
    EXPECT_FALSE(StartAndDrive(CloseWhenEnded));
    EXPECT_EQ(std::vector<UINT>{IDS_CONVERT_NO_MOVIE}, app.messages);
}

TEST_F(ConvertPageTest, AnEntryThatCannotBeAJobIsNamedToTheUser)
{
    MakePage();
    // The entry is built by hand because its file does not exist. The page's list receives the raw
    // pointer, and the test does not delete it.
    auto* entry = new CConvertInfo(folder / "gone.mp4");
    entry->titles.emplace_back();
    entry->titles[0].audioIds = {0};
    page->GetEntries().entries.AddTail(entry);
    // The entry went straight into the list behind the page, so the rows have to be filled
    // explicitly.
    page->FillList();
    page->SetDlgItemText(IDC_CONVERT_DESTINATION, folder / "out");
    EXPECT_FALSE(StartAndDrive(CloseWhenEnded));
    ASSERT_EQ(1u, app.messages.size());
    // An id of 0 marks a message given as text, not by resource id, which is why the text is
    // searched for the file's name.
    EXPECT_EQ(0u, app.messages[0]);
    EXPECT_NE(-1, app.messageTexts[0].Find("gone")) << app.messageTexts[0].GetString();
}

TEST_F(ConvertPageTest, StartConvertsATwoSecondClipAtMediumQualityTo320x240)
{
    const struct
    {
        int videoCodec;
        const char* codec;
    } cases[] = {{0, "mpeg4"}, {1, "h264"}};
    for (const auto& c : cases) {
        MakePage(c.videoCodec);
        const CString clip = testsupport::MakeClip(folder.Path(), "clip.mp4", 2.0, "-c:v mpeg4 -c:a aac");
        AddFiles({clip});
        ASSERT_EQ(1, RowCount());
        CComboBox* quality = static_cast<CComboBox*>(page->GetDlgItem(IDC_CONVERT_QUALITY));
        // The test selects no quality itself, so this pins the page's default. The lambda fetches
        // the text of the selected item because GetLBText returns it through a parameter.
        EXPECT_EQ(CString("Medium"), [&] {
            CString text;
            quality->GetLBText(quality->GetCurSel(), text);
            return text;
        }());
        // A separate folder for each codec, out-mpeg4 and out-h264, so the second pass cannot take
        // the first pass's clip.mp4 for its own.
        const CString out = folder / (CString("out-") + c.codec);
        page->SetDlgItemText(IDC_CONVERT_DESTINATION, out);
        ASSERT_TRUE(StartAndDrive(CloseWhenEnded)) << c.codec;
        EXPECT_TRUE(app.messages.empty()) << c.codec;

        const CString output = out + "\\clip.mp4";
        const auto probe = testsupport::ProbeFile(output);
        // An empty probe means there is no readable output, and the comparisons below would only
        // repeat that failure.
        ASSERT_FALSE(probe.empty()) << output.GetString();
        EXPECT_EQ(c.codec, testsupport::ValueOf(probe, "video.codec_name"));
        EXPECT_EQ("320", testsupport::ValueOf(probe, "video.width"));
        EXPECT_EQ("240", testsupport::ValueOf(probe, "video.height"));
        EXPECT_NEAR(2.0, testsupport::ProbeNumber(probe, "format.duration"), 0.25) << c.codec;

        // The next pass makes a new page, so the window of this one has to go first.
        frame.DestroyWindow();
    }
}

TEST_F(ConvertPageTest, EachScreenSizeChoiceConvertsToThatFrameSize)
{
    const struct
    {
        const char* text;
        const char* width;
        const char* height;
    } sizes[] = {
        {"320 x 240", "320", "240"},
        {"480 x 360", "480", "360"},
        {"640 x 480", "640", "480"},
    };
    // One page serves the three runs, which also shows that a finished run leaves the page ready
    // for another start.
    MakePage();
    const CString clip = testsupport::MakeClip(folder.Path(), "clip.mp4", 1.0, "-c:v mpeg4 -c:a aac");
    AddFiles({clip});
    auto* screenSize = static_cast<CComboBox*>(page->GetDlgItem(IDC_CONVERT_SCREEN_SIZE));
    // The loop runs over the combo box but reads the table by the same index, so unequal lengths
    // would read past the table's end.
    ASSERT_EQ(static_cast<int>(std::size(sizes)), screenSize->GetCount());
    for (int index = 0; index < screenSize->GetCount(); ++index) {
        const auto& size = sizes[index];
        SCOPED_TRACE(size.text);
        CString text;
        screenSize->GetLBText(index, text);
        EXPECT_EQ(CString(size.text), text);
        // SetCurSel sends no selection-change notification. The run must therefore take the size
        // from the combo box itself.
        screenSize->SetCurSel(index);
        // Messages and boxes add up over the runs, so both are emptied to tie a failure to the
        // size being tried.
        app.messages.clear();
        boxes.clear();
        const CString out = folder / (CString("out-") + size.width);
        page->SetDlgItemText(IDC_CONVERT_DESTINATION, out);
        ASSERT_TRUE(StartAndDrive(CloseWhenEnded));
        EXPECT_TRUE(app.messages.empty());
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].GetString());

        const auto probe = testsupport::ProbeFile(out + "\\clip.mp4");
        ASSERT_FALSE(probe.empty()) << "no file from " << size.text;
        EXPECT_EQ(size.width, testsupport::ValueOf(probe, "video.width"));
        EXPECT_EQ(size.height, testsupport::ValueOf(probe, "video.height"));
        EXPECT_NEAR(1.0, testsupport::ProbeNumber(probe, "format.duration"), 0.25);
    }
}

// The log's row of a file is written once the encoder has reported it, so
// the clip is long enough for a progress report.
TEST_F(ConvertPageTest, TheEncodingLogHasARowWithTheOutputAndItsSize)
{
    // Logs left by earlier runs would spoil the count of exactly one log below.
    for (const CString& log : EncodingLogs())
        DeleteFileA(log);
    // The log is switched on before the page is made, so the run finds the setting in place.
    app.WriteProfileInt("Settings", "EncodingLog", 1);
    MakePage();
    const CString clip = testsupport::MakeClip(folder.Path(), "clip.mp4", 20.0, "-c:v mpeg4 -c:a aac", "320x240");
    AddFiles({clip});
    const CString out = folder / "out";
    page->SetDlgItemText(IDC_CONVERT_DESTINATION, out);
    ASSERT_TRUE(StartAndDrive(CloseWhenEnded));
    const CString output = out + "\\clip.mp4";
    ASSERT_TRUE(testsupport::FileExistsAt(output));
    const std::vector<CString> logs = EncodingLogs();
    ASSERT_EQ(1u, logs.size());
    // One row per output: "file","duration","size".
    std::ifstream log(logs[0].GetString());
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(log, line);) {
        std::vector<std::string> fields;
        std::stringstream cells(line);
        // A quoted cell loses its first and last character: "12345" has 7 characters with its
        // quotes, and substr(1, 5) leaves the digits. A cell without quotes is kept as it is.
        for (std::string cell; std::getline(cells, cell, ',');)
            fields.push_back(cell.size() >= 2 && cell.front() == '"' ? cell.substr(1, cell.size() - 2) : cell);
        // Lines of another shape, or about something other than the clip, are passed over, so the
        // row count below covers the clip alone.
        if (fields.size() == 3 && fields[0].find("clip.mp4") != std::string::npos)
            rows.push_back(fields);
    }
    ASSERT_EQ(1u, rows.size());
    // Windows paths ignore case, so the log may spell the path differently.
    EXPECT_EQ(0, CString(rows[0][0].c_str()).CompareNoCase(output)) << rows[0][0];
    // The third field is the size in bytes as plain decimal digits, equal to that of the finished
    // file on disk.
    EXPECT_EQ(std::to_string(CKORFileTool::GetFileSize(output)), rows[0][2]);
    DeleteFileA(logs[0]);
}

TEST_F(ConvertPageTest, CancellingAndDeletingLeavesNoPartialFile)
{
    MakePage();
    // Long enough that the run is still going when the questions are answered.
    const CString clip = testsupport::MakeClip(folder.Path(), "long.mp4", 180.0, "-c:v mpeg4 -c:a aac", "640x480");
    AddFiles({clip});
    const CString out = folder / "out";
    page->SetDlgItemText(IDC_CONVERT_DESTINATION, out);
    // The callback is called repeatedly; this flag makes it post the cancel only once.
    bool cancelled = false;
    int endState = DSG_STATE_RUNNING;
    ASSERT_TRUE(StartAndDrive([&](CDSGTaskProgressDlg& dialog) {
        // The cancel waits until the task names a current file. Cancelling earlier could end the
        // run before any output was begun, and the missing file would then prove nothing.
        const auto* task = dynamic_cast<const CDSGTask*>(dialog.GetCurrentTask());
        if (!cancelled && task != nullptr && !task->GetCurrentFile().IsEmpty()) {
            cancelled = true;
            dialog.PostMessage(WM_COMMAND, IDCANCEL);
            return;
        }
        // Each later call overwrites the state, so after the run it holds the last one seen before
        // the dialog closed. Its starting value, running, would fail the check below if no later
        // call came.
        endState = dialog.GetModel().GetState();
        CloseWhenEnded(dialog);
    }));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(DSG_STATE_ENDED, endState) << "the run ended by the cancel, not complete";
    // Asked first; the deletion is asked only while an incomplete file remains.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(CString("Do you really want to cancel the current process?"), boxes[0]);
    EXPECT_FALSE(testsupport::FileExistsAt(out + "\\long.mp4"));
    // Looks for MP4 files under other names too, since a partial file need not be called long.mp4.
    EXPECT_TRUE(testsupport::FilesLike(out, "*.mp4").empty());
}

// The main window refuses to close while the flag is set: a close that the
// run's modal loop dispatches must not take the page away under the run.
// The dialog is the application's current dialog meanwhile, so it goes
// with the main window when that is minimised or restored.
TEST_F(ConvertPageTest, TheApplicationKnowsAConversionRunsWhileItsDialogIsOpen)
{
    MakePage();
    const CString clip = testsupport::MakeClip(folder.Path(), "clip.mp4", 1.0, "-c:v mpeg4 -c:a aac");
    AddFiles({clip});
    page->SetDlgItemText(IDC_CONVERT_DESTINATION, folder / "out");
    // One sample is taken at each callback, so the flags are watched for as long as the dialog is
    // driven and not just at one moment.
    std::vector<bool> busyWhileOpen, currentWhileOpen;
    ASSERT_TRUE(StartAndDrive([&](CDSGTaskProgressDlg& dialog) {
        busyWhileOpen.push_back(app.convertBusy.IsBusy());
        currentWhileOpen.push_back(app.currentDialogs.Current() == &dialog);
        CloseWhenEnded(dialog);
    }));
    // Without a sample, the two comparisons below would compare empty vectors and pass.
    ASSERT_FALSE(busyWhileOpen.empty());
    // The expected vector has the same length and holds only true, so a single false sample fails
    // the test.
    EXPECT_EQ(std::vector<bool>(busyWhileOpen.size(), true), busyWhileOpen);
    EXPECT_EQ(std::vector<bool>(currentWhileOpen.size(), true), currentWhileOpen);
    // Both must be given back after the run; a flag left set would keep the main window from
    // closing.
    EXPECT_FALSE(app.convertBusy.IsBusy());
    EXPECT_EQ(nullptr, app.currentDialogs.Current());
}
