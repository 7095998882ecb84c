// The capture page through its window with the registered NCT stand-ins.
#include "CapturePageFixture.h"

#include <CaptureFormResource.h>
#include <KorSystemDialogs.h>

#include "support/Canvas.h"
#include "support/MediaProbe.h"

#include <cmath>
#include <memory>
#include <vector>

using testsupport::PumpFor;

namespace {

// Answers both choosers as if the user had cancelled and counts the requests for a file. When
// given the busy claims, it also notes whether one was held at each request. The claims are not
// owned and must outlive this object.
class CancellingDialogs : public IKorSystemDialogs
{
public:
    explicit CancellingDialogs(const CKorBusyClaims* busy = nullptr) : m_busy(busy) {}
    bool BrowseForFolder(const KorFolderRequest&, CString&) override { return false; }
    bool GetFileName(const KorFileRequest&, CString&) override
    {
        ++fileRequests;
        // Without claims the list stays empty, and only the count tells of a request.
        if (m_busy != nullptr)
            busyAtFileRequests.push_back(m_busy->IsBusy());
        return false;
    }
    int fileRequests = 0;
    std::vector<bool> busyAtFileRequests;

private:
    const CKorBusyClaims* m_busy;
};

// A page that stays after its window has gone, as while its frame is destroyed.
class KeptCaptureForm : public CCaptureForm
{
protected:
    // The base class would delete the view here. Left empty, the C++ object survives its window
    // and the test's unique_ptr remains the only owner; otherwise it would be deleted twice.
    void PostNcDestroy() override {}
};

}  // namespace

// Both formats run on the same page, so the second round also shows that a finished recording
// leaves the page ready for another. OnStart serves as start and stop, depending on whether a
// recording runs.
TEST_F(CapturePageTest, StartAndStopRecordTheToneIntoMp3AndWav)
{
    const struct
    {
        int row;
        const char* name;
        const char* codec;
    } formats[] = {{1, "NewFile.mp3", "mp3"}, {0, "NewFile.wav", "pcm_s16le"}};
    for (const auto& format : formats) {
        SelectFormat(format.row);
        // Pictures from the previous round are dropped, or they could satisfy the checks at the
        // end of this one.
        app.pictures.clear();
        page->OnStart();
        ASSERT_TRUE(page->IsRecording()) << format.name << "\n" << app.Messages();
        EXPECT_EQ(page->GetRecordingKind(), kCaptureByHand);
        EXPECT_FALSE(page->GetDlgItem(IDC_CAPTURE_FORMAT)->IsWindowEnabled());
        EXPECT_EQ(EditText(IDC_CAPTURE_START), "Stop");
        // Waits in real time while messages are dispatched, because the length of the file depends
        // on the sound received and not on the fixture's clock.
        PumpFor(3000);
        page->OnStart();
        ASSERT_FALSE(page->IsRecording());
        EXPECT_EQ(EditText(IDC_CAPTURE_START), "Start");

        const CString path = folder / format.name;
        const auto probe = testsupport::ProbeFile(path);
        EXPECT_EQ(testsupport::ValueOf(probe, "audio.codec_name"), format.codec) << format.name;
        EXPECT_EQ(testsupport::ValueOf(probe, "audio.sample_rate"), "44100") << format.name;
        EXPECT_EQ(testsupport::ValueOf(probe, "audio.channels"), "2") << format.name;
        // Accepts 2.4 to 3.6 seconds, which leaves room for the delay in starting and stopping.
        EXPECT_NEAR(testsupport::ProbeNumber(probe, "format.duration"), 3.0, 0.6) << format.name;
        // The tone's RMS lies near -9 dB of full scale; silence far below.
        EXPECT_GT(MeanVolumeDb(path), -20.0) << format.name;

        // The bottom picture blinks while recording and is back at the end.
        EXPECT_NE(std::find(app.pictures.begin(), app.pictures.end(), IDB_CAPTURE_BOTTOM_RECORDING),
                  app.pictures.end());
        ASSERT_FALSE(app.pictures.empty());
        EXPECT_EQ(app.pictures.back(), static_cast<UINT>(IDB_CAPTURE_BOTTOM));
    }
}

// Only the fixture's clock moves here. After 4 seconds the page shows the remaining 10 - 4 = 6; at
// 4 + 6.4 = 10.4 the recording still runs, and at 10.5 the check ends it. The half second past the
// set length is thus part of the tested behaviour.
TEST_F(CapturePageTest, AQuickRecordOfTenSecondsStopsAtTheFirstCheckAfterTenAndAHalf)
{
    CScheduleData& schedule = page->GetSchedule();
    schedule.m_nMode = CScheduleData::ModeQuickRecord;
    schedule.m_QuickRecordDuration.SetDateTimeSpan(0, 0, 0, 10);
    page->OnStart();
    ASSERT_TRUE(page->IsRecording()) << app.Messages();
    EXPECT_EQ(page->GetRecordingKind(), kCaptureQuick);
    Later(4);
    page->CheckSchedule();
    EXPECT_NE(EditText(IDC_CAPTURE_SCHEDULE).Find("00:00:06"), -1) << EditText(IDC_CAPTURE_SCHEDULE).GetString();
    Later(6.4);
    page->CheckSchedule();
    EXPECT_TRUE(page->IsRecording());
    Later(0.1);
    page->CheckSchedule();
    EXPECT_FALSE(page->IsRecording());
    EXPECT_FALSE(schedule.m_bQuickRecordRunning);
    EXPECT_TRUE(testsupport::FileExistsAt(folder / "NewFile.mp3"));
}

// The window runs from one second before the clock's time to two seconds after it, so the first
// check falls inside and starts recording. At 2.4 seconds, 0.4 past the end, it still records; at
// 2.5 it stops.
TEST_F(CapturePageTest, AScheduledWindowRecordsBesideAnExistingFileAndItsEndReturnsToPreview)
{
    const CString existing = folder / "NewFile.mp3";
    ASSERT_TRUE(testsupport::WriteFileBytes(existing, "keep"));
    CScheduleData& schedule = page->GetSchedule();
    schedule.m_nMode = CScheduleData::ModeScheduler;
    schedule.m_StartDateTime = now - COleDateTimeSpan(0, 0, 1, 0);
    schedule.m_EndDateTime = now + COleDateTimeSpan(0, 0, 0, 2);
    CComboBox* inputs = static_cast<CComboBox*>(page->GetDlgItem(IDC_CAPTURE_INPUT));
    // The schedule stores the item data of the input list, not the row number.
    schedule.m_nDevice = static_cast<LONG>(inputs->GetItemData(0));

    page->CheckSchedule();
    ASSERT_TRUE(page->IsRecording()) << app.Messages();
    EXPECT_EQ(page->GetRecordingKind(), kCaptureScheduled);
    // A scheduled start has nobody to answer a question, so it must not ask about the existing
    // file but take the next free name.
    EXPECT_TRUE(app.messages.empty()) << app.Messages();
    EXPECT_EQ(page->GetOutputFile(), folder / "NewFile(1).mp3");
    // Real time gives the file its 1.5 seconds of sound; the 2.5 seconds added to the clock below
    // only move the schedule and do not lengthen the file.
    PumpFor(1500);
    Later(2.4);
    page->CheckSchedule();
    EXPECT_TRUE(page->IsRecording());
    Later(0.1);
    page->CheckSchedule();
    EXPECT_FALSE(page->IsRecording());
    EXPECT_FALSE(page->GetDlgItem(IDC_CAPTURE_START)->IsWindowEnabled());

    EXPECT_EQ(testsupport::ReadFileBytes(existing), "keep");
    EXPECT_NEAR(testsupport::ProbeNumber(testsupport::ProbeFile(folder / "NewFile(1).mp3"), "format.duration"), 1.5,
                0.6);
    // The same window does not start again.
    page->CheckSchedule();
    // The clock has not moved since the stop, so this check covers a repeat call right after the
    // end.
    EXPECT_FALSE(page->IsRecording());
}

// Row 0 is WAV and row 3 is WMA, as the extensions show. The bitrate of 192 chosen at the start
// must survive the stay in WAV, where its list is hidden.
TEST_F(CapturePageTest, SwitchingToWavHidesTheBitrateAndChangesTheExtension)
{
    EXPECT_EQ(EditText(IDC_CAPTURE_FILE), folder / "NewFile.mp3");
    CComboBox* bitrates = static_cast<CComboBox*>(page->GetDlgItem(IDC_CAPTURE_BITRATE));
    EXPECT_EQ(bitrates->GetItemData(bitrates->GetCurSel()), 192u);
    SelectFormat(0);
    EXPECT_FALSE(IsShown(IDC_CAPTURE_BITRATE));
    EXPECT_FALSE(IsShown(IDC_CAPTURE_BITRATE_CAPTION));
    EXPECT_EQ(EditText(IDC_CAPTURE_FILE), folder / "NewFile.wav");
    SelectFormat(3);
    EXPECT_TRUE(IsShown(IDC_CAPTURE_BITRATE));
    EXPECT_EQ(bitrates->GetItemData(bitrates->GetCurSel()), 192u);
    EXPECT_EQ(EditText(IDC_CAPTURE_FILE), folder / "NewFile.wma");

    // What the page shows, for a look at its layout.
    PumpFor(500);
    testsupport::Canvas picture(800, 640);
    // The copy is taken from the screen, not from the window, so it relies on the frame standing
    // at the top left corner with the same 800 by 640 size. The wait above gives the page time to
    // paint.
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(picture.Dc(), 0, 0, 800, 640, screen, 0, 0, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    EXPECT_TRUE(picture.SavePng(testsupport::ArtefactFolder() + "capture-page.png"));
}

// Two refusals follow one another: No to overwriting leads to the file browser, and the cancelled
// browser leaves the recording unstarted.
TEST_F(CapturePageTest, AnExistingFileAnsweredNoOpensTheBrowserAndRecordsNothing)
{
    const CString existing = folder / "NewFile.mp3";
    ASSERT_TRUE(testsupport::WriteFileBytes(existing, "keep"));
    CancellingDialogs dialogs;
    CKorSystemDialogsScope scope(dialogs);
    app.answers.push_back(IDNO);
    page->OnStart();
    EXPECT_FALSE(page->IsRecording());
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0], static_cast<UINT>(IDS_CAPTURE_OVERWRITE));
    EXPECT_EQ(dialogs.fileRequests, 1);
    // Messages still waiting are dispatched before the file is read, so a delayed start that
    // overwrote it would be noticed.
    PumpFor(300);
    EXPECT_EQ(testsupport::ReadFileBytes(existing), "keep");
}

// The main window refuses a close that the question's or the browser's
// message loop dispatches, instead of destroying the page under them.
TEST_F(CapturePageTest, TheOverwriteQuestionAndItsBrowserHoldTheBusyFlagThatRefusesAClose)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "NewFile.mp3", "keep"));
    CancellingDialogs dialogs(&app.busy);
    CKorSystemDialogsScope scope(dialogs);
    app.answers.push_back(IDNO);
    page->OnStart();
    // Comparing with a list of one element checks two things at once: exactly one question
    // appeared, and a claim was held at that moment.
    EXPECT_EQ(app.busyAtMessages, std::vector<bool>{true}) << app.Messages();
    EXPECT_EQ(dialogs.busyAtFileRequests, std::vector<bool>{true});
    // The claim must end with OnStart, or the main window would go on refusing to close.
    EXPECT_FALSE(app.busy.IsBusy());
}

// The existing file is the probe: a start that got as far as the overwrite question would show a
// message or open the browser. Neither value of the argument may lead there.
TEST_F(CapturePageTest, APageWhoseWindowHasGoneStartsNothing)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "NewFile.mp3", "keep"));
    CancellingDialogs dialogs;
    CKorSystemDialogsScope scope(dialogs);
    auto kept = std::make_unique<KeptCaptureForm>();
    // The fixture's page already uses AFX_IDW_PANE_FIRST in this frame, so this second page gets
    // another child id. It is never made visible.
    ASSERT_TRUE(kept->CWharfFormView::Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 800, 640), &frame, 1));
    kept->OnInitialUpdate();
    ASSERT_TRUE(kept->DestroyWindow());
    // Messages are counted from here, so one shown while the page was being created does not
    // disturb the result.
    const size_t shown = app.messages.size();
    kept->StartCapture(false);
    kept->StartCapture(true);
    EXPECT_FALSE(kept->IsRecording());
    EXPECT_EQ(shown, app.messages.size()) << app.Messages();
    EXPECT_EQ(0, dialogs.fileRequests);
    EXPECT_EQ(testsupport::ReadFileBytes(folder / "NewFile.mp3"), "keep");
}
