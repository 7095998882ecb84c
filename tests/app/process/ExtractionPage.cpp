#include "ExtractionPage.h"

#include "BravikWindows.h"
#include "ChildProcess.h"
#include "UserInput.h"

namespace processtests {

const char kExtractionHeader[] = "Extract Audio CD/DVD";

namespace {

const int kSourceEdit = 1399;
const int kTitleGrid = 1396;
const int kConvertButton = 1370;
// The browse button beside each file-or-folder edit.
const int kBrowseButton = 28085;

struct SiblingSearch
{
    RECT edit;
    HWND found;
};

// The browse button in the edit's row.
BOOL CALLBACK FindBrowseButtonProc(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<SiblingSearch*>(lParam);
    RECT rect = {};
    GetWindowRect(hWnd, &rect);
    if (GetDlgCtrlID(hWnd) != kBrowseButton || rect.top >= search->edit.bottom || rect.bottom <= search->edit.top)
        return TRUE;
    search->found = hWnd;
    return FALSE;
}

bool IsRightOf(HWND hWnd, HWND hOther)
{
    RECT rect = {};
    RECT other = {};
    GetWindowRect(hWnd, &rect);
    GetWindowRect(hOther, &other);
    return rect.left > other.right;
}

// The page lays its controls out for a while after it shows: true once the
// window has stayed in one place right of the other for a second.
bool SettlesRightOf(HWND hWnd, HWND hOther)
{
    RECT last = {};
    DWORD since = GetTickCount();
    return WaitUntil(
        [&] {
            RECT rect = {};
            GetWindowRect(hWnd, &rect);
            if (!EqualRect(&rect, &last)) {
                last = rect;
                since = GetTickCount();
            }
            return IsRightOf(hWnd, hOther) && GetTickCount() - since >= 1000;
        },
        30000);
}

// A dialog of the page's process other than its main window.
HWND DialogOf(HWND hPage)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(hPage, &processId);
    const HWND hMain = MainWindow();
    return FindShownTopLevel(processId, [&](HWND hWnd) { return hWnd != hMain && HasClass(hWnd, "#32770"); });
}

// The grid's rows are as high as its font's characters and four pixels.
int GridRowHeight()
{
    HDC hScreen = GetDC(nullptr);
    const HGDIOBJ hOld = SelectObject(hScreen, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(hScreen, &metrics);
    SelectObject(hScreen, hOld);
    ReleaseDC(nullptr, hScreen);
    return metrics.tmHeight + 4;
}

// A point of the grid's client area on the screen.
POINT GridPoint(HWND hPage, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(GetDlgItem(hPage, kTitleGrid), &point);
    return point;
}

COLORREF ScreenPixel(POINT point)
{
    HDC hScreen = GetDC(nullptr);
    const COLORREF colour = GetPixel(hScreen, point.x, point.y);
    ReleaseDC(nullptr, hScreen);
    return colour;
}

// A row's check box: beside the expand box of each level above the row's.
void ClickCheckBox(HWND hPage, int row, int depth)
{
    const int height = GridRowHeight();
    ClickAt(GridPoint(hPage, height * (depth + 1) + height / 2, row * height + height / 2));
}

}  // namespace

bool ChooseSourceInFolderBrowser(HWND hPage)
{
    const HWND hEdit = GetDlgItem(hPage, kSourceEdit);
    SiblingSearch search = {{}, nullptr};
    GetWindowRect(hEdit, &search.edit);
    EnumChildWindows(hPage, FindBrowseButtonProc, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr || !SettlesRightOf(search.found, hEdit) || !BringToFront(MainWindow()))
        return false;
    ClickWindow(search.found);
    HWND hBrowser = nullptr;
    if (!WaitUntil([&] { return (hBrowser = DialogOf(hPage)) != nullptr; }, 10000) || !BringToFront(hBrowser))
        return false;
    // The tree shows the remembered folder once it has filled.
    Settle(1000);
    PressKey(VK_RETURN);
    return WaitUntil([&] { return !IsWindow(hBrowser); }, 10000);
}

bool WaitForTitleGrid(HWND hPage)
{
    // The dash in the middle of the title's expand box, against the empty end of its row.
    const int height = GridRowHeight();
    RECT client = {};
    GetClientRect(GetDlgItem(hPage, kTitleGrid), &client);
    const POINT expandBox = GridPoint(hPage, height / 2, height / 2);
    const POINT rowEnd = GridPoint(hPage, client.right - 3, height / 2);
    return WaitUntil([&] { return ScreenPixel(expandBox) != ScreenPixel(rowEnd); }, 60000);
}

void ClickTitleCheckBox(HWND hPage)
{
    ClickCheckBox(hPage, kTitleRow, 0);
}

void ClickChapterCheckBox(HWND hPage, int chapter)
{
    ClickCheckBox(hPage, kFirstChapterRow + chapter, 2);
}

std::string ConvertAndAnswer(HWND hPage, DWORD timeoutMs)
{
    ClickWindow(GetDlgItem(hPage, kConvertButton));
    std::string answer;
    WaitUntil([&] { return !(answer = AnswerMessageBoxWithFirstButton()).empty(); }, timeoutMs);
    return answer;
}

std::vector<CString> Mp3FilesUnder(const CString& folder)
{
    std::vector<CString> files;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder + "\\*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        const CString name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            for (const CString& file : Mp3FilesUnder(folder + "\\" + name))
                files.push_back(file);
        } else if (name.Right(4).CompareNoCase(".mp3") == 0) {
            files.push_back(folder + "\\" + name);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return files;
}

}  // namespace processtests
