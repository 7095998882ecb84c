// The recording page driven as a user would: modes, the compilation and its
// size, the writer's speeds, the disc name, the refusals of Start, the
// settings dialog and device changes.
#include "BurnPageFixture.h"

#include "DlgVurozA2CDBurnSettings.h"

#include "support/ModalDialog.h"
#include "support/WaveFile.h"

#include <Cutlane.h>

#include <shlwapi.h>

#include <map>
#include <string>

TEST_F(BurnPageTest, StartsInDataModeWithTheWritersSpeedsAndKind)
{
    // The page opens with the first writer's data already in place, so these checks come before a
    // writer is chosen or a button clicked.
    MakePage();
    EXPECT_EQ(BST_CHECKED, static_cast<CButton*>(page->GetDlgItem(IDC_CD_BURN_DATA))->GetCheck());
    EXPECT_EQ(BST_CHECKED, static_cast<CButton*>(page->GetDlgItem(IDC_CD_BURN_EJECT))->GetCheck());
    for (UINT hidden : {IDC_CD_BURN_FILESYSTEM, IDC_CD_BURN_FILESYSTEM_LABEL, IDC_CD_BURN_STATUS, IDC_CD_BURN_PROGRESS})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(Shown(IDC_CD_BURN_DISC_NAME));
    CString name;
    page->GetDlgItemText(IDC_CD_BURN_DISC_NAME, name);
    EXPECT_STREQ("Bravik", name);
    EXPECT_TRUE(Enabled(IDC_CD_BURN_START));

    CComboBox& writers = Combo(IDC_CD_BURN_DRIVE);
    // An assertion rather than an expectation, because the rows chosen below exist only if both
    // recorders are listed.
    ASSERT_EQ(2, writers.GetCount());
    CComboBox& speeds = Combo(IDC_CD_BURN_SPEED);
    ChooseWriter(WriterRow(kCdRecorder));
    EXPECT_EQ("40x 32x 24x 16x 8x 4x ", SpeedLabels(speeds));
    // The item data holds the rate, not the multiple: 40 x 176.4 kB/s, the rate of CD sound, is
    // 7056.
    EXPECT_EQ(7056u, speeds.GetItemData(0));
    // GetCurSel gives -1 when nothing is selected, so this requires a speed to be preselected
    // after the list is refilled.
    EXPECT_GE(speeds.GetCurSel(), 0);
    EXPECT_EQ(0, page->Gauge().m_nDiscKind);

    ChooseWriter(WriterRow(kDvdRecorder));
    EXPECT_EQ("16x 8x 4x 2x ", SpeedLabels(speeds));
    // The gauge's kind follows the chosen writer: 0 for the CD recorder above, 1 for the DVD
    // recorder here.
    EXPECT_EQ(1, page->Gauge().m_nDiscKind);

    // Typed names lose what a file system refuses and stop at 16 characters.
    page->SetDlgItemText(IDC_CD_BURN_DISC_NAME, "My:Disc*2007/Backup//x");
    page->GetDlgItemText(IDC_CD_BURN_DISC_NAME, name);
    // The refused characters go before the length is cut. Cutting "My:Disc*2007/Backup//x" at 16
    // first and then dropping the colon and the asterisk would leave the 14 characters
    // "MyDisc2007/Bac".
    EXPECT_STREQ("MyDisc2007/Backu", name);

    Click(IDC_CD_BURN_MORE);
    EXPECT_EQ(13, app.switchedTo);
}

TEST_F(BurnPageTest, AudioModeTakesDecodedSizesAndDropsFoldersAndUnsupportedFiles)
{
    MakePage();
    CreateDirectoryA(folder / "photos", nullptr);
    testsupport::WriteFileBytes(folder / "photos\\a.jpg", std::string(3 * 1048576, 'j'));
    // 2352 x 1024 bytes of PCM count as 2048 x 1024 bytes.
    testsupport::WriteFileBytes(folder / "one.wav", testsupport::MakeWaveFile(2, 44100, 2352 * 1024 / 4));
    // The extension passes for sound but the content does not decode, so this file gets past a
    // check of names alone.
    testsupport::WriteFileBytes(folder / "noise.wav", "not a wave file");
    Add({folder / "photos", folder / "one.wav"});
    EXPECT_EQ("photos one.wav ", Names());
    // In data mode a folder counts with the files in it, and a wave file with all its bytes,
    // header included.
    EXPECT_EQ(3u * 1048576 + testsupport::MakeWaveFile(2, 44100, 2352 * 1024 / 4).size(), page->TotalSize());

    Click(IDC_CD_BURN_AUDIO);
    EXPECT_EQ("one.wav ", Names());
    EXPECT_EQ(1, page->List().GetItemCount());
    // 2352 x 1024 bytes of PCM fill 1024 audio sectors. Each counts as 2048 bytes, which gives
    // 2097152, shown as "2 MB" and as 2 on the gauge.
    EXPECT_EQ(2048u * 1024, page->TotalSize());
    CString size;
    page->GetDlgItemText(IDC_CD_BURN_SIZE, size);
    EXPECT_STREQ("2 MB", size);
    ExpectDrawnAsAfresh(IDC_CD_BURN_SIZE);
    EXPECT_EQ(2, page->Gauge().m_nUsedSize);
    EXPECT_EQ(0, page->Gauge().m_nDiscKind);
    EXPECT_FALSE(Shown(IDC_CD_BURN_DISC_NAME));

    // Folders are not taken in audio mode; a file the library cannot decode leaves with a message.
    Add({folder / "photos", folder / "noise.wav", folder / "one.wav"});
    // The same path added again makes a second row; duplicates are kept, since a track may be
    // wanted twice.
    EXPECT_EQ("one.wav one.wav ", Names());
    // Exactly one message: the folder is left out silently, and only the file that fails to decode
    // is reported.
    ASSERT_EQ(1u, app.messageTexts.size()) << app.Messages();
    EXPECT_EQ("Unsupported stream format. (" + std::string(folder / "noise.wav") + ")",
              std::string(app.messageTexts[0]));

    // The drop filter reads the mode.
    const struct
    {
        const char* name;
        // What the filter answers in audio mode. The case of the extension does not matter, but
        // the whole of it must match: ".MP3" passes and ".mp3x" does not.
        BOOL audio;
    } drops[] = {{"song.MP3", TRUE}, {"song.mp3x", FALSE}, {"README", FALSE}, {"a.wma", TRUE}};
    for (const auto& d : drops) {
        EXPECT_EQ(d.audio, CCDBurnForm::FilterDroppedFile(nullptr, d.name)) << d.name;
    }
    Click(IDC_CD_BURN_DATA);
    // The same name without an extension was refused in audio mode, so the changed answer comes
    // from the mode alone.
    EXPECT_TRUE(CCDBurnForm::FilterDroppedFile(nullptr, "README"));
    EXPECT_TRUE(Shown(IDC_CD_BURN_DISC_NAME));
}

TEST_F(BurnPageTest, EachAudioFileIsDecodedOnceWhateverChangesTheCompilation)
{
    MakePage();
    std::map<std::string, int> decoded;
    // The counting function replaces the page's own before the first file is added, so that no
    // decode goes uncounted. It still measures through MeasureBurnAudio, which keeps the sizes
    // real.
    page->AudioSizes() = BurnAudioSizes([&decoded](LPCSTR path) {
        ++decoded[PathFindFileNameA(path)];
        return MeasureBurnAudio(path);
    });
    // A stereo 16-bit frame has 4 bytes, so these 58800 frames are 235200 bytes, or 100 sectors of
    // 2352.
    const unsigned frames = 2352 * 100 / 4;
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        testsupport::WriteFileBytes(folder / name, testsupport::MakeWaveFile(2, 44100, frames));
    Click(IDC_CD_BURN_AUDIO);
    Add({folder / "a.wav", folder / "b.wav"});
    // The second a.wav gets a row of its own but must take the size already measured for the
    // first.
    Add({folder / "c.wav", folder / "a.wav"});
    // Row 0 is the first a.wav. Deleting it must not lose the size that the last row still uses.
    SelectRows({0});
    Command(ID_CD_BURN_DELETE);
    Click(IDC_CD_BURN_DATA);
    Click(IDC_CD_BURN_AUDIO);
    CDlgVurozA2CDBurnSettings settings;
    page->PrepareSettings(settings);
    // Accepting the settings with nothing changed is one more event that may rebuild the list, and
    // it must not decode again.
    page->ApplySettings(
        RunModal(settings, [](CDialog& dialog) { dialog.GetDlgItem(IDC_CD_BURN_SETTINGS_OK)->SendMessage(BM_CLICK); }),
        settings);
    EXPECT_EQ("b.wav c.wav a.wav ", Names());
    EXPECT_EQ((std::map<std::string, int>{{"a.wav", 1}, {"b.wav", 1}, {"c.wav", 1}}), decoded);
    // Three rows of 100 sectors at 2048 bytes make 614400.
    EXPECT_EQ(3u * 2048 * 100, page->TotalSize());

    // A file that changed on disk is decoded again.
    testsupport::WriteFileBytes(folder / "b.wav", testsupport::MakeWaveFile(2, 44100, 2 * frames));
    // Leaving audio mode and coming back makes the page look at the sizes again; only b.wav
    // differs from what was measured.
    Click(IDC_CD_BURN_DATA);
    Click(IDC_CD_BURN_AUDIO);
    EXPECT_EQ((std::map<std::string, int>{{"a.wav", 1}, {"b.wav", 2}, {"c.wav", 1}}), decoded);
    // b.wav now has 200 sectors and the others 100 each, so 400 sectors count.
    EXPECT_EQ(4u * 2048 * 100, page->TotalSize());
}

TEST_F(BurnPageTest, RowsAreDeletedAndMovedFromTheToolbarAndTheKeys)
{
    MakePage();
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        testsupport::WriteFileBytes(folder / name, "x");
    Add({folder / "a.txt", folder / "b.txt", folder / "c.txt"});

    Command(ID_CD_BURN_DELETE);  // nothing selected
    EXPECT_EQ("a.txt b.txt c.txt ", Names());
    SelectRows({0});
    Command(ID_CD_BURN_MOVE_DOWN);
    EXPECT_EQ("b.txt a.txt c.txt ", Names());
    // The selection moves with the row. The move up that follows relies on this to bring a.txt
    // back to the top.
    EXPECT_EQ(1, page->List().GetCurSel());
    Command(ID_CD_BURN_MOVE_UP_2);
    EXPECT_EQ("a.txt b.txt c.txt ", Names());

    // The rows are not adjacent: taking row 0 out first turns row 2 into row 1, so a deletion that
    // runs forward with the old indices would miss c.txt.
    SelectRows({0, 2});
    // The notification is built by hand and sent to the page as the list control would send it, so
    // the test needs no keyboard focus.
    NMLVKEYDOWN key = {};
    key.hdr.hwndFrom = page->List().GetSafeHwnd();
    key.hdr.idFrom = IDC_CD_BURN_LIST;
    key.hdr.code = LVN_KEYDOWN;
    key.wVKey = VK_DELETE;
    page->SendMessage(WM_NOTIFY, IDC_CD_BURN_LIST, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ("b.txt ", Names());
    // Each file is one byte long, so the total shows that the sizes of both deleted rows were
    // taken off.
    EXPECT_EQ(1u, page->TotalSize());
}

TEST_F(BurnPageTest, StartRefusesWhatCannotBeRecorded)
{
    MakePage();
    // An empty list.
    Click(IDC_CD_BURN_START);
    // The whole vector is compared, which also proves that one click gives one message.
    EXPECT_EQ(std::vector<UINT>{30058}, app.messages) << app.Messages();
    EXPECT_STREQ("No file selected!", app.messageTexts.back());
    EXPECT_FALSE(page->IsBusy());
    EXPECT_FALSE(app.discBusy);

    // Files that have all vanished since they were added.
    testsupport::WriteFileBytes(folder / "gone.txt", "x");
    Add({folder / "gone.txt"});
    // The row stays in the list although its file is gone, so Start must look at the disk and not
    // just at the row count.
    DeleteFileA(folder / "gone.txt");
    Click(IDC_CD_BURN_START);
    EXPECT_EQ(30058u, app.messages.back());

    // Another disc process runs.
    testsupport::WriteFileBytes(folder / "here.txt", "x");
    // A file that exists is needed here; otherwise the refusal for an empty compilation would
    // answer first and hide this one.
    Add({folder / "here.txt"});
    app.discBusy = true;
    Click(IDC_CD_BURN_START);
    EXPECT_EQ(2111u, app.messages.back());
    EXPECT_FALSE(page->IsBusy());
    EXPECT_EQ(nullptr, page->ProgressDialog());
    // The flag was set by the test, not by the page, so the test clears it. Left set, it would get
    // in the way of the track limit check below.
    app.discBusy = false;

    // An audio CD of more than 99 tracks, before anything is built.
    Click(IDC_CD_BURN_AUDIO);
    // 588 frames x 4 bytes are 2352 bytes, exactly one sector, so a hundred tracks stay small and
    // only their number can be refused.
    testsupport::WriteFileBytes(folder / "t.wav", testsupport::MakeWaveFile(2, 44100, 588));
    CStringArray tracks;
    // One more than the 99 tracks an audio CD can have. The same path serves for all, because
    // duplicates keep their rows.
    for (int i = 0; i < 100; ++i)
        tracks.Add(folder / "t.wav");
    page->AddPaths(tracks);
    Click(IDC_CD_BURN_START);
    EXPECT_EQ(2950u, app.messages.back()) << app.Messages();
    EXPECT_FALSE(page->IsBusy());
    EXPECT_FALSE(app.discBusy);
    EXPECT_EQ(nullptr, page->ProgressDialog());
}

TEST_F(BurnPageTest, StartRefusesACompilationLargerThanTheDiscInTheWriter)
{
    // The gauge's CD scale takes them; the disc in the writer holds 2 MB.
    PutDisc(0, CutlaneLib::MEDIA_CD_R, "blank", 2 * 1048576);
    MakePage();
    ChooseWriter(WriterRow(kCdRecorder));
    testsupport::WriteFileBytes(folder / "big.bin", std::string(3 * 1048576, 'b'));
    Add({folder / "big.bin"});
    Click(IDC_CD_BURN_START);
    // 3 MB against a disc of 2 MB. The exact list shows that no other message came before the
    // refusal.
    ASSERT_EQ(std::vector<UINT>{2358}, app.messages) << app.Messages();
    EXPECT_STREQ("Too much data selected!", app.messageTexts.back());

    // Fifteen seconds of sound take 2.5 MB of the disc.
    SelectRows({0});
    // The data file is taken out before the mode changes, so that only the sound is measured
    // against the disc in the second attempt.
    Command(ID_CD_BURN_DELETE);
    Click(IDC_CD_BURN_AUDIO);
    // 15 x 44100 x 4 is 2646000 bytes, or 1125 sectors. Even at 2048 bytes each they make 2304000,
    // more than the disc's 2097152. A sound of 1024 sectors, about 13.6 seconds, would no longer
    // exceed it.
    testsupport::WriteFileBytes(folder / "long.wav", testsupport::MakeWaveFile(2, 44100, 15 * 44100));
    Add({folder / "long.wav"});
    Click(IDC_CD_BURN_START);
    EXPECT_EQ((std::vector<UINT>{2358, 2358}), app.messages) << app.Messages();

    // Nothing started.
    EXPECT_FALSE(page->IsBusy());
    EXPECT_FALSE(app.discBusy);
    EXPECT_EQ(nullptr, page->ProgressDialog());
}

// Refuses every pop-up window that the thread creates while it lives.
class PopupRefusal
{
public:
    // With no module and the current thread's id, the hook sees only windows created by this
    // thread; other threads and programs are not affected.
    PopupRefusal() : m_hook(SetWindowsHookExA(WH_CBT, &PopupRefusal::Hook, nullptr, GetCurrentThreadId())) {}
    ~PopupRefusal() { UnhookWindowsHookEx(m_hook); }
    // Without the hook the dialog would open and the test would prove nothing, so the user of the
    // class checks this first.
    bool IsSet() const { return m_hook != nullptr; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        // A nonzero answer to HCBT_CREATEWND makes the system abandon the window, and the creating
        // call returns null. Child windows lack WS_POPUP and pass.
        if (code == HCBT_CREATEWND && (reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs->style & WS_POPUP) != 0)
            return 1;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK m_hook;
};

TEST_F(BurnPageTest, AStartWhoseDialogCannotOpenLeavesNothingBusy)
{
    MakePage();
    testsupport::WriteFileBytes(folder / "file.txt", "x");
    Add({folder / "file.txt"});
    {
        // The refusal covers the click alone; the hook is removed at the end of this block, before
        // the checks.
        PopupRefusal refusal;
        ASSERT_TRUE(refusal.IsSet());
        Click(IDC_CD_BURN_START);
    }
    EXPECT_EQ(std::vector<UINT>{IDS_CD_BURN_NOT_STARTED}, app.messages) << app.Messages();
    EXPECT_FALSE(page->IsBusy());
    EXPECT_FALSE(app.discBusy);
    EXPECT_EQ(nullptr, page->ProgressDialog());
    // A start disables controls while it runs, so a failed one must leave each of these usable for
    // another try.
    for (UINT id : {IDC_CD_BURN_START, IDC_CD_BURN_AUDIO, IDC_CD_BURN_DATA, IDC_CD_BURN_DRIVE, IDC_CD_BURN_SPEED})
        EXPECT_TRUE(Enabled(id)) << id;
    // Nothing was written.
    EXPECT_FALSE(testsupport::FileExistsAt(RecorderFolder(0) + "\\disc.iso"));
}

TEST_F(BurnPageTest, SettingsDialogCancelChangesNothingAndOkTakesItsValues)
{
    MakePage();
    // Both values differ from what the dialogs below enter, so a change that slips through a
    // cancel is visible.
    app.WriteProfileInt("Settings", "BUP", 1);
    app.WriteProfileInt("Settings", "AudioCDTrackPregap", 2);
    CDlgVurozA2CDBurnSettings cancelled;
    page->PrepareSettings(cancelled);
    // The function acts on the open dialog and must end it, since RunModal returns only with the
    // dialog's result.
    const INT_PTR cancelResult = RunModal(cancelled, [](CDialog& dialog) {
        static_cast<CButton*>(dialog.GetDlgItem(IDC_CD_BURN_BUP))->SetCheck(BST_UNCHECKED);
        dialog.SetDlgItemText(IDC_CD_BURN_PREGAP, "");
        dialog.SetDlgItemText(IDC_CD_BURN_DISC_NAME, "Changed");
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
    });
    // Called after a cancel as well: ApplySettings itself decides by the result whether the values
    // are taken.
    page->ApplySettings(cancelResult, cancelled);
    EXPECT_EQ(IDCANCEL, cancelResult);
    EXPECT_TRUE(app.useBUP);
    EXPECT_EQ(2, app.pregap);
    // The default 7 is neither the old nor the new value, so a missing entry cannot pass for a
    // stored one.
    EXPECT_EQ(1u, app.GetProfileInt("Settings", "BUP", 7));
    EXPECT_EQ(2u, app.GetProfileInt("Settings", "AudioCDTrackPregap", 7));
    CString name;
    page->GetDlgItemText(IDC_CD_BURN_DISC_NAME, name);
    EXPECT_STREQ("Bravik", name);

    CDlgVurozA2CDBurnSettings accepted;
    page->PrepareSettings(accepted);
    // Read while the dialog is open, because its controls no longer exist when RunModal returns.
    CString pregapShown;
    const INT_PTR okResult = RunModal(accepted, [&pregapShown](CDialog& dialog) {
        dialog.GetDlgItemText(IDC_CD_BURN_PREGAP, pregapShown);
        static_cast<CButton*>(dialog.GetDlgItem(IDC_CD_BURN_BUP))->SetCheck(BST_UNCHECKED);
        dialog.SetDlgItemText(IDC_CD_BURN_PREGAP, "");
        dialog.SetDlgItemText(IDC_CD_BURN_DISC_NAME, "Our:Disc");
        static_cast<CButton*>(dialog.GetDlgItem(IDC_CD_BURN_EJECT))->SetCheck(BST_UNCHECKED);
        dialog.GetDlgItem(IDC_CD_BURN_SETTINGS_OK)->SendMessage(BM_CLICK);
    });
    page->ApplySettings(okResult, accepted);
    EXPECT_EQ(IDOK, okResult);
    EXPECT_STREQ("2", pregapShown);
    EXPECT_FALSE(app.useBUP);
    // An emptied pregap field counts as 0, and this is stored in the profile too.
    EXPECT_EQ(0, app.pregap);
    EXPECT_EQ(0u, app.GetProfileInt("Settings", "BUP", 7));
    EXPECT_EQ(0u, app.GetProfileInt("Settings", "AudioCDTrackPregap", 7));
    page->GetDlgItemText(IDC_CD_BURN_DISC_NAME, name);
    // A name from the dialog is filtered like one typed on the page: the colon goes.
    EXPECT_STREQ("OurDisc", name);
    EXPECT_EQ(BST_UNCHECKED, static_cast<CButton*>(page->GetDlgItem(IDC_CD_BURN_EJECT))->GetCheck());
}

TEST_F(BurnPageTest, TheDialogListsOnlySpeedsAboveTheUnitRateAndSwitchesTheMode)
{
    MakePage();
    ChooseWriter(WriterRow(kDvdRecorder));
    CDlgVurozA2CDBurnSettings dialog;
    page->PrepareSettings(dialog);
    std::string labels;
    const INT_PTR result = RunModal(dialog, [&labels, this](CDialog& shown) {
        labels = SpeedLabels(*static_cast<CComboBox*>(shown.GetDlgItem(IDC_CD_BURN_SPEED)));
        // SetCheck changes the mark without notifying the dialog; the click on the next line is
        // what makes it switch the mode.
        static_cast<CButton*>(shown.GetDlgItem(IDC_CD_BURN_DATA))->SetCheck(BST_UNCHECKED);
        shown.GetDlgItem(IDC_CD_BURN_AUDIO)->SendMessage(BM_CLICK);
        EXPECT_FALSE(shown.GetDlgItem(IDC_CD_BURN_DISC_NAME)->IsWindowVisible());
        // The DVD recorder had set the kind to 1. It becomes 0 while the dialog is still open,
        // before ApplySettings runs.
        EXPECT_EQ(0, page->Gauge().m_nDiscKind);  // the page's gauge, directly
        shown.GetDlgItem(IDC_CD_BURN_SETTINGS_OK)->SendMessage(BM_CLICK);
    });
    EXPECT_EQ("16x 8x 4x 2x ", labels);
    page->ApplySettings(result, dialog);
    EXPECT_TRUE(page->IsAudioMode());
    EXPECT_FALSE(Shown(IDC_CD_BURN_DISC_NAME));
}

TEST_F(BurnPageTest, ADeviceChangeRereadsTheDiscOnlyWhileThePageShows)
{
    MakePage();
    ChooseWriter(WriterRow(kCdRecorder));
    // The checks below read an unchanged 0 as "not read again", so they mean something only if the
    // kind starts at 0.
    ASSERT_EQ(0, page->Gauge().m_nDiscKind);
    PutDisc(0, CutlaneLib::MEDIA_DVD_PLUS_R_DL, "blank", 8500000000ull);

    page->ShowWindow(SW_HIDE);
    // The same event is sent again further down with the page shown; only the visibility differs.
    page->OnDeviceChange(0x8000, 0);
    EXPECT_EQ(0, page->Gauge().m_nDiscKind);
    // Showing the page does not read the disc by itself: the kind is still 0 after the next event.
    page->ShowWindow(SW_SHOW);
    page->OnDeviceChange(0x0018, 0);  // not a change of devices or media
    EXPECT_EQ(0, page->Gauge().m_nDiscKind);
    page->OnDeviceChange(0x8000, 0);
    // The CD rates are now divided by the DVD rate of 1385 kB/s: 7056 / 1385 is 5.09, shown as
    // 5.1x, and 2822.4 / 1385 is 2.04, shown as 2x. The former 4x, 705.6, comes to 0.51 and is
    // left out.
    EXPECT_EQ(2, page->Gauge().m_nDiscKind);
    // The speeds the scan found, in units of the new medium's rate.
    EXPECT_EQ("5.1x 4.1x 3.1x 2x 1x ", SpeedLabels(Combo(IDC_CD_BURN_SPEED)));
}

namespace {

// A timer procedure has no parameter for data of the caller, so the caption travels through this
// variable.
CString g_settingsCaption;

// Reads the caption of the modal dialog that is up, then cancels it.
VOID CALLBACK CancelSettings(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    // No active window yet means the dialog is not up; the timer is then left running and tries
    // again at the next tick.
    HWND dialog = ::GetActiveWindow();
    if (dialog == nullptr)
        return;
    ::KillTimer(nullptr, idEvent);
    char caption[64] = {};
    ::GetWindowTextA(dialog, caption, sizeof(caption));
    // Stored before the cancel is posted, so the caption is there when the dialog's loop ends and
    // the test goes on.
    g_settingsCaption = caption;
    ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

TEST_F(BurnPageTest, TheSettingsCommandOpensTheDialog)
{
    MakePage();
    // A caption left from an earlier run in the same process would otherwise pass the check.
    g_settingsCaption.Empty();
    // The timer must start before the command, which does not return until the dialog closes. The
    // dialog's own message loop dispatches the ticks.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, CancelSettings);
    Command(ID_CD_BURN_SETTINGS);
    ::KillTimer(nullptr, timer);
    EXPECT_STREQ("Settings", g_settingsCaption);
}
