// A small window that shows what the framework reports about this machine.
// scripts/run starts it until the program's main window exists.
#include "KORFileTool.h"
#include "KORLocaleTool.h"
#include "KORVersionResource.h"
#include "KorProcessPath.h"
#include "KorTime.h"
#include "KorTimeText.h"
#include "KorTrace.h"

#include <vector>

namespace {

std::vector<CString> ReportLines()
{
    CKORVersionResource version;
    version.LoadOwnModule();
    CString language;
    CKORLocaleTool::GetLanguageName(static_cast<LANGID>(CKORLocaleTool::GetUserUILanguage()), language);
    char now[300];
    LONGLONG utc = 0;
    KorGetSystemTimeAsFileTime(&utc);
    KorFormatFileTime(now, utc, 0x08 | 0x02 | 0x01);

    std::vector<CString> lines;
    lines.push_back("Bravik framework demo " + version.GetProductVersion());
    lines.push_back("Program: " + KorGetCurrentProcessPath());
    lines.push_back("Temporary folder: " + CKORFileTool::GetTempFolder());
    lines.push_back("Interface language: " + language);
    lines.push_back("Local time: " + CString(now));
    lines.push_back("Size of this program: " + CKORFileTool::GetFileSizeText(KorGetCurrentProcessPath()));
    return lines;
}

LRESULT CALLBACK DemoProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hWnd, &ps);
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        int y = 16;
        for (const CString& line : ReportLines()) {
            TextOutA(dc, 16, y, line, line.GetLength());
            y += 22;
        }
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    KorSetThreadName("Primary");
    KorTrace(KORTRACE_STARTUP, "FrameworkDemo: start\n");

    WNDCLASSA wc = {};
    wc.lpfnWndProc = DemoProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "BravikFrameworkDemo";
    RegisterClassA(&wc);
    HWND hWnd = CreateWindowA(wc.lpszClassName, "Bravik framework demo", WS_OVERLAPPEDWINDOW, 40, 40, 720, 220,
                              nullptr, nullptr, instance, nullptr);
    ShowWindow(hWnd, show);
    UpdateWindow(hWnd);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
