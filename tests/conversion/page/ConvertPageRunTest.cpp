// Start: the checks before a run, the run behind the progress dialog, the
// files it writes, the encoding log and a cancelled run.
#include "ConvertPageFixture.h"

#include "ConversionResource.h"
#include "DSGTaskProgressDlg.h"

#include "support/MediaProbe.h"

#include <fstream>
#include <sstream>

namespace {

CStringArray Paths(std::initializer_list<CString> paths)
{
    CStringArray result;
    for (const CString& path : paths)
        result.Add(path);
    return result;
}

CDSGTaskProgressDlg* ProgressDialog(CWnd& window)
{
    return dynamic_cast<CDSGTaskProgressDlg*>(CWnd::FromHandlePermanent(window.GetSafeHwnd()));
}

// Closes the dialog once its run has ended.
void CloseWhenEnded(CWnd& window)
{
    CDSGTaskProgressDlg* dialog = ProgressDialog(window);
    if (dialog != nullptr && dialog->GetModel().GetState() != DSG_STATE_RUNNING)
        window.PostMessage(WM_COMMAND, IDCANCEL);
}

std::vector<CString> EncodingLogs()
{
    return testsupport::FilesLike(testsupport::ProgramFolder(), "Results_*.csv");
}

}  // namespace

TEST_F(ConvertPageTest, StartWithoutFilesOrDestinationOrJobsOnlyTellsTheUser)
{
    MakePage();
    Command(IDC_CONVERT_START);
    EXPECT_EQ(std::vector<UINT>{IDS_CONVERT_NO_INPUT}, app.messages);

    const CString clip = testsupport::MakeClip(folder.Path(), "clip.mp4", 1.0, "-c:v mpeg4 -c:a aac");
    page->AddFiles(Paths({clip}));
    page->SetDlgItemText(IDC_CONVERT_DESTINATION, "");
    app.messages.clear();
    Command(IDC_CONVERT_START);
    EXPECT_EQ(std::vector<UINT>{IDS_CONVERT_NO_TARGET}, app.messages);

    page->SetDlgItemText(IDC_CONVERT_DESTINATION, folder / "out");
    Entry(0)->enabled = false;
    app.messages.clear();
    EXPECT_FALSE(StartAndDrive(CloseWhenEnded));
    EXPECT_EQ(std::vector<UINT>{IDS_CONVERT_NO_MOVIE}, app.messages);
}

TEST_F(ConvertPageTest, AnEntryThatCannotBeAJobIsNamedToTheUser)
{
    MakePage();
    auto* entry = new CConvertInfo(folder / "gone.mp4");
    entry->titles.emplace_back();
    entry->titles[0].audioIds = {0};
    page->GetEntries().entries.AddTail(entry);
    page->FillList();
    page->SetDlgItemText(IDC_CONVERT_DESTINATION, folder / "out");
    EXPECT_FALSE(StartAndDrive(CloseWhenEnded));
    ASSERT_EQ(1u, app.messages.size());
    EXPECT_EQ(0u, app.messages[0]);
    EXPECT_NE(-1, app.messageTexts[0].Find("gone")) << app.messageTexts[0].GetString();
}

TEST_F(ConvertPageTest, StartConvertsATwoSecondClipAtMediumQualityAndLogsIt)
{
    const struct
    {
        int videoCodec;
        const char* codec;
    } cases[] = {{0, "mpeg4"}, {1, "h264"}};
    for (const auto& c : cases) {
        for (const CString& log : EncodingLogs())
            DeleteFileA(log);
        app.WriteProfileInt("Settings", "EncodingLog", 1);
        MakePage(c.videoCodec);
        const CString clip = testsupport::MakeClip(folder.Path(), "clip.mp4", 2.0, "-c:v mpeg4 -c:a aac");
        page->AddFiles(Paths({clip}));
        ASSERT_EQ(1, RowCount());
        CComboBox* quality = static_cast<CComboBox*>(page->GetDlgItem(IDC_CONVERT_QUALITY));
        EXPECT_EQ(CString("Medium"), [&] {
            CString text;
            quality->GetLBText(quality->GetCurSel(), text);
            return text;
        }());
        const CString out = folder / (CString("out-") + c.codec);
        page->SetDlgItemText(IDC_CONVERT_DESTINATION, out);
        ASSERT_TRUE(StartAndDrive(CloseWhenEnded)) << c.codec;
        EXPECT_TRUE(app.messages.empty()) << c.codec;

        const CString output = out + "\\clip.mp4";
        const auto probe = testsupport::ProbeFile(output);
        ASSERT_FALSE(probe.empty()) << output.GetString();
        EXPECT_EQ(c.codec, testsupport::ValueOf(probe, "video.codec_name"));
        EXPECT_EQ("320", testsupport::ValueOf(probe, "video.width"));
        EXPECT_EQ("240", testsupport::ValueOf(probe, "video.height"));
        EXPECT_NEAR(2.0, testsupport::ProbeNumber(probe, "format.duration"), 0.25) << c.codec;

        const std::vector<CString> logs = EncodingLogs();
        ASSERT_EQ(1u, logs.size()) << c.codec;
        std::ifstream log(logs[0].GetString());
        std::string line;
        int rows = 0;
        while (std::getline(log, line)) {
            if (line.find("clip.mp4") != std::string::npos)
                ++rows;
        }
        EXPECT_EQ(1, rows) << c.codec;
        DeleteFileA(logs[0]);
        frame.DestroyWindow();
    }
}

TEST_F(ConvertPageTest, CancellingAndDeletingLeavesNoPartialFile)
{
    MakePage();
    const CString clip = testsupport::MakeClip(folder.Path(), "long.mp4", 60.0, "-c:v mpeg4 -c:a aac", "320x240");
    page->AddFiles(Paths({clip}));
    const CString out = folder / "out";
    page->SetDlgItemText(IDC_CONVERT_DESTINATION, out);
    bool cancelled = false;
    ASSERT_TRUE(StartAndDrive([&](CWnd& window) {
        CDSGTaskProgressDlg* dialog = ProgressDialog(window);
        if (dialog == nullptr)
            return;
        if (!cancelled && testsupport::FileExistsAt(out + "\\long.mp4")) {
            cancelled = true;
            app.answers = {IDYES, IDYES};
            window.PostMessage(WM_COMMAND, IDCANCEL);
            return;
        }
        CloseWhenEnded(window);
    }));
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(testsupport::FileExistsAt(out + "\\long.mp4"));
    EXPECT_TRUE(testsupport::FilesLike(out, "*.mp4").empty());
}
