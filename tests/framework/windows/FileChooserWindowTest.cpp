// The file chooser on the screen, driven while its modal loop runs: the
// filtered shell list, choosing by double-click, drop and drag, removing,
// OK with the remembered folder, folders mode, and what it shows.
#include "KorBrowseForFilesDlg.h"
#include "KorFileListBlock.h"
#include "ScreenPicture.h"
#include "TestDialogs.h"
#include "WindowTestApp.h"
#include "KorFileColumns.h"
#include "support/ForeignFile.h"
#include "support/chooser/ShownFileChooser.h"
#include "support/TempFolder.h"

#include <afxole.h>
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs inside the dialog's modal loop once it is up.
std::function<void(HWND)> g_drive;

// Picks out the chooser by its chosen-list child and stores its handle through lParam. The
// visibility test matters because the controls exist before the dialog is shown. Returning FALSE
// ends the enumeration at the first match.
BOOL CALLBACK TakeTheChooser(HWND hWnd, LPARAM lParam)
{
    if (GetDlgItem(hWnd, IDC_KOR_BFF_CHOSEN_LIST) != nullptr && IsWindowVisible(hWnd)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Runs on each tick of the timer that RunChooser sets, called from whatever loop dispatches this
// thread's messages. While no chooser is visible it leaves the timer running, so the next tick
// looks again.
void CALLBACK DriveWhenShown(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND hDlg = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &TakeTheChooser, reinterpret_cast<LPARAM>(&hDlg));
    if (hDlg == nullptr)
        return;
    // The timer has to stop before messages are pumped, or a further tick would enter here again
    // and run g_drive a second time.
    KillTimer(nullptr, id);
    PumpMessagesFor(500);
    g_drive(hDlg);
}

// DoModal blocks, so the drive has to get in through a timer: it belongs to no window, and the
// modal loop dispatches its ticks. The drive must post a command that closes the dialog, since
// DoModal returns only after that.
INT_PTR RunChooser(CKorBrowseForFilesDlg& dialog, std::function<void(HWND)> drive)
{
    g_drive = std::move(drive);
    UINT_PTR timer = SetTimer(nullptr, 0, 100, &DriveWhenShown);
    INT_PTR result = dialog.DoModal();
    // After a normal run DriveWhenShown has already stopped the timer. This call counts when
    // DoModal returns without the chooser ever having been found.
    KillTimer(nullptr, timer);
    return result;
}

// One text for each row, in the order the list shows them. Tests that don't depend on that order
// sort the result before comparing.
std::vector<CString> ColumnTexts(HWND hList, int nColumn)
{
    std::vector<CString> texts;
    const int nCount = ListView_GetItemCount(hList);
    for (int i = 0; i < nCount; ++i) {
        char text[MAX_PATH] = {};
        ListView_GetItemText(hList, i, nColumn, text, sizeof(text));
        texts.emplace_back(text);
    }
    return texts;
}

// The search begins at -1 so that row 0 is included, and it yields the rows in ascending order, so
// callers can compare with a plain list such as {0, 1, 2}.
std::vector<int> SelectedRows(HWND hList)
{
    std::vector<int> rows;
    for (int i = ListView_GetNextItem(hList, -1, LVNI_SELECTED); i >= 0;
         i = ListView_GetNextItem(hList, i, LVNI_SELECTED))
        rows.push_back(i);
    return rows;
}

// Looks in column 0 and compares with case, so "b.mp3" does not find a row "b.MP3". Gives -1 when
// no row matches.
int FindRow(HWND hList, LPCSTR text)
{
    const std::vector<CString> texts = ColumnTexts(hList, 0);
    auto it = std::find(texts.begin(), texts.end(), CString(text));
    return it != texts.end() ? static_cast<int>(it - texts.begin()) : -1;
}

// The centre of the row's label in the list's client coordinates, packed as a mouse message
// carries it. The label is used rather than the whole row so that the point lies on the item's
// text.
LPARAM RowPoint(HWND hList, int nRow)
{
    RECT rect = {};
    ListView_GetItemRect(hList, nRow, &rect, LVIR_LABEL);
    return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// In keys go the modifiers held, such as MK_SHIFT to extend a selection. The button-up message
// leaves out MK_LBUTTON, because its flags describe the state after the release.
void Click(HWND hList, int nRow, WPARAM keys = 0)
{
    SendMessageA(hList, WM_LBUTTONDOWN, MK_LBUTTON | keys, RowPoint(hList, nRow));
    SendMessageA(hList, WM_LBUTTONUP, keys, RowPoint(hList, nRow));
}

// A key pressed in a list with Ctrl held down.
void CtrlKey(HWND hList, UINT nKey)
{
    // WM_KEYDOWN carries no modifier, so Ctrl has to be set in this thread's key table, where
    // GetKeyState looks; the high bit, 0x80, means down. The message is sent, not posted, so it is
    // handled before the table is put back.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE saved = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(hList, WM_KEYDOWN, nKey, 1);
    // Without this, later keys and clicks in the same thread would still count as made with Ctrl.
    keys[VK_CONTROL] = saved;
    SetKeyboardState(keys);
}

// Drops the paths on the window's registered drop target at its centre; the
// effect, DROPEFFECT_NONE when the target refuses them.
DWORD Drop(HWND hWnd, std::initializer_list<CString> paths)
{
    CStringArray array;
    for (const CString& path : paths)
        array.Add(path);
    COleDataSource source;
    // The data source takes over the memory block and frees it, so nothing is released here.
    source.CacheGlobalData(CF_HDROP, KorBuildFileListBlock(array));
    // GetInterface adds no reference, so there is no Release to match it. The pointer is good only
    // while source lives.
    auto* pData = static_cast<IDataObject*>(source.GetInterface(&IID_IDataObject));
    // OLE keeps the registered target as a property of the window. Within one process that pointer
    // can be called directly, which spares the test a real mouse drag. A window without the
    // property counts as refusing.
    auto* pTarget = static_cast<IDropTarget*>(GetPropA(hWnd, "OleDropTargetInterface"));
    if (pTarget == nullptr)
        return DROPEFFECT_NONE;
    RECT rect = {};
    GetWindowRect(hWnd, &rect);
    const POINTL point = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    // Goes in as the effects the source allows and comes back as the one the target picked.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    pTarget->DragEnter(pData, MK_LBUTTON, point, &effect);
    if (effect == DROPEFFECT_NONE) {
        // A visit to a drop target ends with either DragLeave or Drop, so a refused drag must
        // still be closed here.
        pTarget->DragLeave();
        return effect;
    }
    // The key state is 0 because a drop happens once the button is up.
    pTarget->Drop(pData, 0, point, &effect);
    PumpMessagesFor(200);
    return effect;
}

CString WindowText(HWND hWnd)
{
    char text[256] = {};
    GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

// The expected text comes from the shell's own size formatter, so the tests state byte counts and
// need not fix the rounding or the unit.
CString TotalText(ULONGLONG bytes)
{
    char text[64] = {};
    StrFormatByteSize64A(static_cast<LONGLONG>(bytes), text, sizeof(text));
    return CString("Total: ") + text;
}

// Gives each test a fresh folder with files that match the filters, files that nearly do, a
// subfolder and a file with a foreign name. OLE and the shell manager are set up once for the
// whole suite.
class FileChooserWindow : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Registering drop targets and dragging need OLE on this thread, not just COM;
        // TearDownTestSuite balances the call.
        OleInitialize(nullptr);
        theApp.InitShellManager();
    }
    static void TearDownTestSuite() { OleUninitialize(); }

    void SetUp() override
    {
        // The sizes differ so that a total tells which files are in the list: a, b and c give
        // 6000, a and c 4000, c alone 3000. The names try an extension in capitals, one that is
        // only the start of "mp3", and none at all.
        const std::pair<const char*, size_t> files[] = {{"a.mp3", 1000}, {"b.MP3", 2000}, {"c.wav", 3000},
                                                        {"d.txt", 4000}, {"e.mp", 5000},  {"noext", 6000}};
        for (const auto& [name, size] : files)
            ASSERT_TRUE(testsupport::WriteFileBytes(folder / name, std::string(size, 'x')));
        ASSERT_TRUE(CreateDirectoryA(folder / "album", nullptr));
        // The 700 bytes show up in a total only if the folder's contents are counted.
        ASSERT_TRUE(testsupport::WriteFileBytes(folder / "album\\inside.mp3", std::string(700, 'x')));
        ASSERT_TRUE(foreign.made);
        shortName = foreign.ShortName();
        // A '?' would stand for a character lost in conversion to the code page. A failed ASSERT
        // in SetUp also keeps the test body from running.
        ASSERT_EQ(-1, shortName.Find('?'));
    }

    // Must stay declared before foreign, which is built in it: members are constructed in this
    // order and destroyed in reverse.
    testsupport::TempFolder folder;
    // A name that the program's code page cannot hold.
    testsupport::ForeignFile foreign{folder, L"\x0416\x0443\x043a.mp3"};
    CString shortName;
};

TEST_F(FileChooserWindow, TheShellListShowsTheFilteredFilesAndADoubleClickAddsTheSelectedOnes)
{
    // The pattern in capitals checks that case does not matter for matching, and that the label
    // shows the kinds in small letters.
    CKorBrowseForFilesDlg dialog(nullptr, "*.MP3;*.wav", 0);
    dialog.m_strStartFolder = folder.Path();
    INT_PTR result = RunChooser(dialog, [&](HWND hDlg) {
        HWND hShell = GetDlgItem(hDlg, IDC_KOR_BFF_SHELL_LIST);
        HWND hChosen = GetDlgItem(hDlg, IDC_KOR_BFF_CHOSEN_LIST);
        std::vector<CString> names = ColumnTexts(hShell, 0);
        std::sort(names.begin(), names.end());
        std::vector<CString> expected = {"a.mp3", "b.MP3", "c.wav", shortName};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, names);
        EXPECT_EQ(CString("Selected Files (*.mp3, *.wav):"), WindowText(GetDlgItem(hDlg, IDC_KOR_BFF_LABEL)));
        EXPECT_EQ(TotalText(0), WindowText(GetDlgItem(hDlg, IDC_KOR_BFF_TOTAL)));

        // a.mp3, then with Shift down to c.wav, and a double-click there.
        const int nFirst = FindRow(hShell, "a.mp3"), nLast = FindRow(hShell, "c.wav");
        Click(hShell, nFirst);
        Click(hShell, nLast, MK_SHIFT);
        // Three rows from a.mp3 to c.wav means that the foreign file's short name does not sort
        // between them.
        ASSERT_EQ(3u, SelectedRows(hShell).size());
        // Shift is still held in the double-click, so the range stays selected instead of
        // shrinking to the row under the pointer.
        SendMessageA(hShell, WM_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT, RowPoint(hShell, nLast));
        SendMessageA(hShell, WM_LBUTTONUP, MK_SHIFT, RowPoint(hShell, nLast));

        EXPECT_EQ((std::vector<CString>{"a.mp3", "b.MP3", "c.wav"}), ColumnTexts(hChosen, 1));
        // File rows show their folder with a backslash at the end, which Path() does not have.
        EXPECT_EQ(std::vector<CString>(3, folder.Path() + "\\"), ColumnTexts(hChosen, 2));
        EXPECT_EQ((std::vector<int>{0, 1, 2}), SelectedRows(hChosen));
        EXPECT_EQ(TotalText(6000), WindowText(GetDlgItem(hDlg, IDC_KOR_BFF_TOTAL)));
        // Posted rather than sent, so that the drive returns before the dialog handles the command
        // and closes.
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, result);
    // Cancel hands back nothing, even though three files were in the chosen list.
    EXPECT_EQ(0, dialog.m_arrResult.GetSize());
}

TEST_F(FileChooserWindow, ADropAddsAFileOnceAndDeleteRemovesTheSelectedRows)
{
    CKorBrowseForFilesDlg dialog(nullptr, "*.mp3;*.wav", 0);
    dialog.m_strStartFolder = folder.Path();
    INT_PTR result = RunChooser(dialog, [&](HWND hDlg) {
        HWND hChosen = GetDlgItem(hDlg, IDC_KOR_BFF_CHOSEN_LIST);
        // Files of other extensions are not taken.
        EXPECT_EQ(DROPEFFECT_NONE, Drop(hChosen, {folder / "e.mp", folder / "noext", folder / "d.txt"}));
        EXPECT_EQ(0, ListView_GetItemCount(hChosen));

        // A mixed drop is accepted for its matching files, and e.mp is left out without refusing
        // the rest: 1000 + 3000 bytes.
        EXPECT_NE(DROPEFFECT_NONE, Drop(hChosen, {folder / "a.mp3", folder / "e.mp", folder / "c.wav"}));
        EXPECT_EQ((std::vector<CString>{"a.mp3", "c.wav"}), ColumnTexts(hChosen, 1));
        EXPECT_EQ((std::vector<int>{0, 1}), SelectedRows(hChosen));
        EXPECT_EQ(TotalText(4000), WindowText(GetDlgItem(hDlg, IDC_KOR_BFF_TOTAL)));
        // The same file again, in other letters: its row is selected, nothing added.
        EXPECT_NE(DROPEFFECT_NONE, Drop(hChosen, {folder / "A.MP3"}));
        EXPECT_EQ((std::vector<CString>{"a.mp3", "c.wav"}), ColumnTexts(hChosen, 1));
        EXPECT_EQ((std::vector<int>{0}), SelectedRows(hChosen));

        // Delete works on the selection that the repeated drop left, row 0 alone, so a.mp3 goes
        // and the 3000 bytes of c.wav remain.
        SendMessageA(hChosen, WM_KEYDOWN, VK_DELETE, 1);
        EXPECT_EQ((std::vector<CString>{"c.wav"}), ColumnTexts(hChosen, 1));
        EXPECT_EQ(TotalText(3000), WindowText(GetDlgItem(hDlg, IDC_KOR_BFF_TOTAL)));
        // Ctrl+A and Delete empty the list.
        CtrlKey(hChosen, 'A');
        SendMessageA(hChosen, WM_KEYDOWN, VK_DELETE, 1);
        EXPECT_EQ(0, ListView_GetItemCount(hChosen));
        EXPECT_EQ(TotalText(0), WindowText(GetDlgItem(hDlg, IDC_KOR_BFF_TOTAL)));
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, result);
}

TEST_F(FileChooserWindow, SelectedRowsDraggedOutOfTheListAreRemoved)
{
    CKorBrowseForFilesDlg dialog(nullptr, "*.mp3;*.wav", 0);
    dialog.m_strStartFolder = folder.Path();
    INT_PTR result = RunChooser(dialog, [&](HWND hDlg) {
        HWND hChosen = GetDlgItem(hDlg, IDC_KOR_BFF_CHOSEN_LIST);
        Drop(hChosen, {folder / "a.mp3", folder / "b.MP3", folder / "c.wav"});
        // Rows added by a drop come in selected, so this click narrows the selection to b.MP3
        // before the drag.
        Click(hChosen, 1);
        ASSERT_EQ((std::vector<int>{1}), SelectedRows(hChosen));
        // Plays one whole drag: the list's begin-drag notification, a move over the middle of
        // hOver, then the release. Returns the cursor shown during the move, which tells whether
        // letting go there would remove the rows.
        const auto drag = [&](HWND hOver) {
            NMLISTVIEW begin = {};
            begin.hdr = {hChosen, IDC_KOR_BFF_CHOSEN_LIST, static_cast<UINT>(LVN_BEGINDRAG)};
            begin.iItem = 1;
            begin.ptAction = {static_cast<LONG>(LOWORD(RowPoint(hChosen, 1))),
                              static_cast<LONG>(HIWORD(RowPoint(hChosen, 1)))};
            SendMessageA(hDlg, WM_NOTIFY, IDC_KOR_BFF_CHOSEN_LIST, reinterpret_cast<LPARAM>(&begin));
            // The dialog itself holds the mouse during the drag, so the move and the release below
            // go to it, in its client coordinates.
            EXPECT_EQ(hDlg, GetCapture());
            RECT over = {};
            GetWindowRect(hOver, &over);
            POINT point = {(over.left + over.right) / 2, (over.top + over.bottom) / 2};
            ScreenToClient(hDlg, &point);
            SendMessageA(hDlg, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x, point.y));
            // Read between the move and the release, while the drag still decides the cursor.
            const HCURSOR hCursor = GetCursor();
            SendMessageA(hDlg, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
            EXPECT_EQ(nullptr, GetCapture());
            return hCursor;
        };
        // Let go over the list itself: the rows stay.
        EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(hChosen, GCLP_HCURSOR)), drag(hChosen));
        EXPECT_EQ(3, ListView_GetItemCount(hChosen));
        // Let go over the tree: the selected row goes.
        EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_KOR_BFF_REMOVE_CURSOR)),
                  drag(GetDlgItem(hDlg, IDC_KOR_BFF_TREE)));
        EXPECT_EQ((std::vector<CString>{"a.mp3", "c.wav"}), ColumnTexts(hChosen, 1));
        // 6000 less the 2000 bytes of b.MP3.
        EXPECT_EQ(TotalText(4000), WindowText(GetDlgItem(hDlg, IDC_KOR_BFF_TOTAL)));
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, result);
}

TEST_F(FileChooserWindow, OkWithNothingChosenReturnsTheSelectedFilesAndTheFolderIsRemembered)
{
    // The 163 returns in the profile entry checked below: it is 0xA3 in hexadecimal, the "00A3" in
    // the entry's name.
    CKorBrowseForFilesDlg dialog(nullptr, "*.mp3", 163);
    dialog.m_strStartFolder = folder.Path();
    INT_PTR result = RunChooser(dialog, [&](HWND hDlg) {
        HWND hShell = GetDlgItem(hDlg, IDC_KOR_BFF_SHELL_LIST);
        EXPECT_EQ(CString("Selected Files (*.mp3):"), WindowText(GetDlgItem(hDlg, IDC_KOR_BFF_LABEL)));
        // a.mp3, b.MP3 and the file with the foreign name.
        ASSERT_EQ(3, ListView_GetItemCount(hShell));
        CtrlKey(hShell, 'A');
        EXPECT_EQ((std::vector<int>{0, 1, 2}), SelectedRows(hShell));
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDOK)));
    });
    ASSERT_EQ(IDOK, result);
    std::vector<CString> paths;
    for (INT_PTR i = 0; i < dialog.m_arrResult.GetSize(); ++i) {
        const CString path = dialog.m_arrResult[i];
        EXPECT_EQ(-1, path.Find('?')) << static_cast<LPCSTR>(path);
        // The path must open through the ANSI functions too, which the foreign file manages only
        // by its short name.
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path)) << static_cast<LPCSTR>(path);
        paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    std::vector<CString> expected = {folder / "a.mp3", folder / "b.MP3", folder / shortName};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, paths);
    EXPECT_EQ(0, theApp.GetProfileString("MRU", "DLG_00A3_6D98").CompareNoCase(folder.Path()));

    // Without a start folder the next run shows the remembered one.
    CKorBrowseForFilesDlg again(nullptr, "*.mp3", 163);
    // No count can be -1, so the check below also fails if the drive never ran.
    int nShown = -1;
    RunChooser(again, [&](HWND hDlg) {
        nShown = ListView_GetItemCount(GetDlgItem(hDlg, IDC_KOR_BFF_SHELL_LIST));
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(3, nShown);
}

// The kinds that the label shows between " (" and "):", without the ellipsis.
std::vector<CString> LabelKinds(const CString& label, bool& bEllipsis)
{
    // For "Selected Files (*.mp3, *.wav):" the bracket text starts at 14 + 2 = 16 and is 28 - 14 -
    // 2 = 12 characters long, which gives "*.mp3" and "*.wav".
    std::vector<CString> kinds;
    const int nOpen = label.Find(" (");
    const int nClose = label.ReverseFind(')');
    // Without a bracketed part the result is empty and bEllipsis keeps the caller's value.
    if (nOpen < 0 || nClose < nOpen)
        return kinds;
    const CString list = label.Mid(nOpen + 2, nClose - nOpen - 2);
    bEllipsis = false;
    int nPos = 0;
    // Tokenize sets nPos to -1 only on the call after the last kind, so testing nPos once a kind
    // is fetched loses none.
    for (CString kind = list.Tokenize(",", nPos); nPos >= 0; kind = list.Tokenize(",", nPos)) {
        kind.Trim();
        if (kind == "...")
            bEllipsis = true;
        else
            kinds.push_back(kind);
    }
    return kinds;
}

TEST_F(FileChooserWindow, ALongListShowsTheWholeKindsThatFitTheLabelAndAllInItsTip)
{
    const char kinds[] =
        ".dvr-ms.asf.avi.divx.mpg.mpeg.mp4.m1v.m2v.mkv.mka.wmv.wmf.3gp.3gpp.3g2.3gpp2.ts.mov.ram.rmm.rm."
        "avs.mp3.ogg.wav.wma.m4a";
    const CString all = KorFilterKindsText(kinds);
    CKorBrowseForFilesDlg dialog(nullptr, kinds, 0);
    dialog.m_strStartFolder = folder.Path();
    RunChooser(dialog, [&](HWND hDlg) {
        const testsupport::ShownFileChooser narrow = testsupport::ReadFileChooser(hDlg);
        bool bEllipsis = false;
        const std::vector<CString> shown = LabelKinds(narrow.label, bEllipsis);
        EXPECT_EQ(0, narrow.label.Find("Selected Files (*.dvr-ms, *.asf, *.avi, ")) << narrow.label;
        EXPECT_TRUE(bEllipsis) << narrow.label;
        EXPECT_EQ(CString("):"), narrow.label.Right(2));
        EXPECT_LE(narrow.labelTextWidth, narrow.labelWidth) << narrow.label;
        // Each kind shown is whole, in the order of the list.
        CString shownText;
        for (const CString& kind : shown)
            shownText += (shownText.IsEmpty() ? "" : ", ") + kind;
        // The ", " at the end proves that the last kind is whole: a "*.3gpp" cut down to "*.3gp"
        // would otherwise still match the start of the list.
        EXPECT_EQ(0, all.Find(shownText + ", ")) << narrow.label;
        EXPECT_EQ(all, narrow.labelTip);

        // A wider dialog shows more of them, and still fits.
        RECT rect = {};
        GetWindowRect(hDlg, &rect);
        // SWP_NOMOVE makes the two zeros for the position count for nothing; only the width grows,
        // by 300 pixels.
        SetWindowPos(hDlg, nullptr, 0, 0, rect.right - rect.left + 300, rect.bottom - rect.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        PumpMessagesFor(200);
        const testsupport::ShownFileChooser wide = testsupport::ReadFileChooser(hDlg);
        EXPECT_GT(LabelKinds(wide.label, bEllipsis).size(), shown.size()) << wide.label;
        EXPECT_GT(wide.labelWidth, narrow.labelWidth);
        EXPECT_LE(wide.labelTextWidth, wide.labelWidth) << wide.label;
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
}

// Expands the parent first, since a tree may add its children only then. Looks at direct children,
// without regard to case, and gives nullptr when none has the text.
HTREEITEM FindChild(HWND hTree, HTREEITEM hParent, LPCSTR text)
{
    TreeView_Expand(hTree, hParent, TVE_EXPAND);
    for (HTREEITEM hChild = TreeView_GetChild(hTree, hParent); hChild != nullptr;
         hChild = TreeView_GetNextSibling(hTree, hChild)) {
        char itemText[MAX_PATH] = {};
        TVITEMA item = {};
        item.mask = TVIF_TEXT;
        item.hItem = hChild;
        item.pszText = itemText;
        item.cchTextMax = sizeof(itemText);
        TreeView_GetItem(hTree, &item);
        if (lstrcmpiA(itemText, text) == 0)
            return hChild;
    }
    return nullptr;
}

// The tree's notification that the user began to drag the entry, with the
// button already up over the chosen list, so that the drag drops there at once.
void DragTreeEntryToTheChosenList(HWND hDlg, HTREEITEM hItem)
{
    HWND hTree = GetDlgItem(hDlg, IDC_KOR_BFF_TREE);
    RECT chosen = {};
    GetWindowRect(GetDlgItem(hDlg, IDC_KOR_BFF_CHOSEN_LIST), &chosen);
    // The real pointer is moved because the notification below leaves its drag position at zero.
    SetCursorPos((chosen.left + chosen.right) / 2, (chosen.top + chosen.bottom) / 2);
    NMTREEVIEWA begin = {};
    begin.hdr = {hTree, IDC_KOR_BFF_TREE, static_cast<UINT>(TVN_BEGINDRAGA)};
    begin.itemNew.hItem = hItem;
    begin.itemNew.mask = TVIF_HANDLE;
    SendMessageA(hDlg, WM_NOTIFY, IDC_KOR_BFF_TREE, reinterpret_cast<LPARAM>(&begin));
    PumpMessagesFor(300);
}

TEST_F(FileChooserWindow, InFoldersModeATreeFolderDraggedInIsAddedAsAllItsFiles)
{
    // The same drag is made in both modes: with folders allowed it adds one row, "*.*", and
    // without them it adds nothing.
    const struct
    {
        BOOL bFoldersMode;
        const char* title;
        const char* label;
        std::vector<CString> names;
    } cases[] = {
        {TRUE, "Select Files or Folders by dragging them into the bottom list", "Selected Files and Folders:", {"*.*"}},
        {FALSE, "Select files by dragging them into the list at the bottom", "Selected Files (*.mp3):", {}},
    };
    for (const auto& c : cases) {
        CKorBrowseForFilesDlg dialog(nullptr, "*.mp3", 0);
        dialog.m_strStartFolder = folder.Path();
        dialog.m_bFoldersMode = c.bFoldersMode;
        RunChooser(dialog, [&](HWND hDlg) {
            EXPECT_EQ(CString(c.title), WindowText(hDlg));
            EXPECT_EQ(CString(c.label), WindowText(GetDlgItem(hDlg, IDC_KOR_BFF_LABEL)));
            HWND hTree = GetDlgItem(hDlg, IDC_KOR_BFF_TREE);
            // The tree opens with the start folder selected, so album is looked for right under
            // it.
            HTREEITEM hAlbum = FindChild(hTree, TreeView_GetSelection(hTree), "album");
            ASSERT_NE(nullptr, hAlbum);
            DragTreeEntryToTheChosenList(hDlg, hAlbum);
            HWND hChosen = GetDlgItem(hDlg, IDC_KOR_BFF_CHOSEN_LIST);
            EXPECT_EQ(c.names, ColumnTexts(hChosen, 1));
            if (c.bFoldersMode) {
                // A folder row holds the folder's own path with no backslash at the end, unlike a
                // file's row.
                EXPECT_EQ(std::vector<CString>{folder / "album"}, ColumnTexts(hChosen, 2));
                EXPECT_EQ(TotalText(700), WindowText(GetDlgItem(hDlg, IDC_KOR_BFF_TOTAL)));
                // The dragged entry became the tree's selection, and the list shows its files.
                EXPECT_EQ(hAlbum, TreeView_GetSelection(hTree));
                EXPECT_EQ(std::vector<CString>{"inside.mp3"}, ColumnTexts(GetDlgItem(hDlg, IDC_KOR_BFF_SHELL_LIST), 0));
                std::unique_ptr<testsupport::Canvas> shot = CaptureClient(hDlg, "filechooser");
                // The chosen row across the list in the colours of a selection without the
                // focus, the list white below it, and the skinned OK button.
                RECT cell = {};
                ListView_GetSubItemRect(hChosen, 0, 4, LVIR_BOUNDS, &cell);
                // Two points cover the whole rectangle, turned from the list's coordinates into
                // those of the dialog, which the picture uses.
                MapWindowPoints(hChosen, hDlg, reinterpret_cast<POINT*>(&cell), 2);
                EXPECT_EQ(GetSysColor(COLOR_BTNFACE),
                          shot->Pixel((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
                EXPECT_EQ(RGB(255, 255, 255), shot->Pixel((cell.left + cell.right) / 2, cell.bottom + 30));
                RECT ok = {};
                GetWindowRect(GetDlgItem(hDlg, IDOK), &ok);
                // A null source window means screen coordinates, as GetWindowRect gives them.
                MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&ok), 2);
                const int nArea = (ok.right - ok.left) * (ok.bottom - ok.top);
                // Asking for just over half the area leaves room for the button's text and edges.
                EXPECT_GT(shot->Count(RGB(0xF2, 0xF2, 0xF2), ok.left, ok.top, ok.right, ok.bottom), nArea / 2);
            }
            PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        });
    }
}

TEST_F(FileChooserWindow, TheDialogTakesTheGivenIconAndTheVisualManagersCaption)
{
    for (bool bCaptionImages : {false, true}) {
        // Declared before the dialog, so it outlives it, and goes at the end of each turn, so that
        // the turns do not mix.
        std::unique_ptr<CTestDialogCaptionImages> pImages;
        if (bCaptionImages)
            pImages = std::make_unique<CTestDialogCaptionImages>();
        CKorBrowseForFilesDlg dialog(nullptr, "*.mp3", 0);
        // A stock system icon is shared, so it must not be destroyed afterwards.
        dialog.m_hIcon = LoadIconA(nullptr, IDI_INFORMATION);
        RunChooser(dialog, [&](HWND hDlg) {
            EXPECT_EQ(bCaptionImages, dialog.GetCaptionManager() != nullptr);
            // The bitmap caption, when it comes, puts the program's icons in its place.
            if (!bCaptionImages) {
                EXPECT_EQ(dialog.m_hIcon, reinterpret_cast<HICON>(SendMessageA(hDlg, WM_GETICON, ICON_BIG, 0)));
                EXPECT_EQ(dialog.m_hIcon, reinterpret_cast<HICON>(SendMessageA(hDlg, WM_GETICON, ICON_SMALL, 0)));
            }
            PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        });
    }
}

}  // namespace
