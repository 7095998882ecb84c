/*
 * Picks files in the program's chooser, records them and reads the outcome from the progress
 * dialog and the page. The chooser runs a modal loop inside the button press, so a timer set
 * beforehand finds its window and runs the stored pick from within that loop. Record then starts
 * the task and leaves its dialog open, so that the log can be read before CloseDialog ends it.
 * RecordAndClose joins these steps for a recording that is expected to succeed.
 */
#include "BurnPageRecordingFixture.h"

#include "CutlaneTasks.h"
#include "KORTaskProgressResource.h"

#include "support/Canvas.h"

#include <BCGCBProInc.h>
#include <KorBrowseForFilesDlg.h>
#include <KorProfileKey.h>

#include <algorithm>
#include <functional>

namespace {

// Selects the profile entry where AddWithTheChooser stores the folder to show.
constexpr int kChooserNumber = 133;

// The chooser's pick, run inside its modal loop once it shows.
std::function<void(HWND)> g_pick;

// Recognises the chooser by its list of chosen files. It must also be visible, as the control can
// exist before the dialog is shown. Returning FALSE ends the enumeration at the first match.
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
    // The timer keeps running, so the search is repeated at the next tick.
    if (chooser == nullptr)
        return;
    // The timer has to go before the pumping below, which would otherwise dispatch further ticks
    // and start the pick a second time.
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
    // Sorted, so the list's own order does not matter; the names to compare with must therefore be
    // given in sorted order too.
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
    // An empty list gives -1 here and is not clicked. With a single row, both clicks land on the
    // same one.
    if (last >= 0) {
        SendMessageA(shell, WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(shell, 0));
        SendMessageA(shell, WM_LBUTTONUP, 0, RowPoint(shell, 0));
        SendMessageA(shell, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, RowPoint(shell, last));
        SendMessageA(shell, WM_LBUTTONUP, MK_SHIFT, RowPoint(shell, last));
        // Shift stays down for the double-click, because a plain one would reduce the selection to
        // the last row before the rows are taken over.
        SendMessageA(shell, WM_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT, RowPoint(shell, last));
        SendMessageA(shell, WM_LBUTTONUP, MK_SHIFT, RowPoint(shell, last));
    }
    HWND chosen = ::GetDlgItem(chooser, IDC_KOR_BFF_CHOSEN_LIST);
    EXPECT_EQ(expected.size(), static_cast<size_t>(ListView_GetItemCount(chosen)));
    SendMessageA(::GetDlgItem(chooser, IDOK), BM_CLICK, 0, 0);
}

}  // namespace

// Joins each row's image index and text, as in "4:Record CD/DVD completed!". The text is in column
// 2 and the image in column 0, so each row is read twice.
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
        // Asks for the image alone, so the second read leaves the text already in the buffer
        // untouched.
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

void SaveShot(CWnd& window, LPCSTR name)
{
    // Gives outstanding paints time to finish, since the picture is copied from the window as it
    // stands.
    testsupport::PumpFor(300);
    CRect rect;
    window.GetWindowRect(&rect);
    testsupport::Canvas shot(rect.Width(), rect.Height());
    CWindowDC dc(&window);
    ::BitBlt(shot.Dc(), 0, 0, rect.Width(), rect.Height(), dc.m_hDC, 0, 0, SRCCOPY);
    shot.SavePng(testsupport::ArtefactFolder() + name);
}

void BurnPageRecording::SetUpTestSuite()
{
    CBCGWorkspace().InitShellManager();
}

void BurnPageRecording::AddWithTheChooser(const CString& shown, const std::vector<std::string>& names)
{
    // Written before the button is pressed, because the chooser opens at the folder it finds here.
    const KorProfileKey remembered = KorDialogProfileKey(kChooserNumber);
    app.WriteProfileString(remembered.section, remembered.entry, shown);
    bool picked = false;
    // The pick refers to this function's locals, so it must not run after the function returns.
    g_pick = [&](HWND chooser) {
        PickAllRows(chooser, names);
        picked = true;
    };
    // Set before the press, which does not return while the chooser's modal loop runs.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, &PickWhenShown);
    PressToolbarButton(ID_CD_BURN_ADD);
    EXPECT_TRUE(testsupport::PumpUntil([&picked] { return picked; }, 30000));
    // PickWhenShown has normally stopped the timer already. If the chooser never appeared, this
    // keeps a late tick from running the pick on locals that are gone.
    KillTimer(nullptr, timer);
    Pump();
}

CKORTaskProgressDialog* BurnPageRecording::Record()
{
    ChooseWriter(WriterRow(kCdRecorder));
    Click(IDC_CD_BURN_START);
    EXPECT_TRUE(page->IsBusy()) << app.Messages();
    EXPECT_TRUE(app.discBusy);
    EXPECT_FALSE(Enabled(IDC_CD_BURN_START));
    EXPECT_FALSE(Enabled(IDC_CD_BURN_DRIVE));
    CKORTaskProgressDialog* dialog = page->ProgressDialog();
    // Without a dialog there is nothing to wait for; the null result makes RecordAndClose stop at
    // its assertion.
    if (dialog == nullptr)
        return nullptr;
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(S_OK, dialog->WaitForCompletion(120000));
    testsupport::PumpFor(300);
    return dialog;
}

CString BurnPageRecording::CloseDialog(CKORTaskProgressDialog& dialog)
{
    dialog.SendMessage(WM_COMMAND, IDCANCEL);
    // The page drops its pointer once the dialog has closed, so callers should not use the dialog
    // after this.
    EXPECT_TRUE(testsupport::PumpUntil([this] { return page->ProgressDialog() == nullptr; }));
    EXPECT_FALSE(page->IsBusy());
    EXPECT_FALSE(app.discBusy);
    EXPECT_TRUE(Enabled(IDC_CD_BURN_START));
    EXPECT_TRUE(Shown(IDC_CD_BURN_STATUS));
    return Status();
}

void BurnPageRecording::RecordAndClose()
{
    CKORTaskProgressDialog* dialog = Record();
    ASSERT_NE(nullptr, dialog);
    // The pictures and the log are taken while the dialog is still open, as closing it comes last.
    SaveShot(frame, "disc-burn-page.png");
    SaveShot(*dialog, "disc-burn-progress.png");
    EXPECT_EQ(KOR::TaskCompleted, dialog->GetTask(0)->GetState());
    EXPECT_EQ("4:Record CD/DVD completed!", LogLines(*dialog).back());
    EXPECT_STREQ("Recording completed", CloseDialog(*dialog));
}

CString BurnPageRecording::Status()
{
    CString status;
    page->GetDlgItemText(IDC_CD_BURN_STATUS, status);
    return status;
}
