// Times Bravik with a station list of a given size, as a user sees it:
//
//   StationListTimer <repeats> <Bravik.exe> <Station.pls> <stations> [<Station.pls> <stations> ...]
//
// Each round puts each station file in turn into the user's application
// data folder and times, in milliseconds: the same bytes read and written by
// a plain loop (the anchor), Bravik's start until the radio page's list shows
// every station ("shown"), and from the main window's WM_CLOSE to the
// process's end ("closed"). One line per file gives the medians:
// "<stations> <plain> <shown> <closed>".
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include "BenchClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kStationListId = 1098;
const double kPatienceMs = 300000;

std::string StationFilePath()
{
    char folder[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
    const std::string bravik = std::string(folder) + "\\Pellworth Media\\Bravik";
    SHCreateDirectoryExA(nullptr, bravik.c_str(), nullptr);
    return bravik + "\\Station.pls";
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteWhole(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

struct Search
{
    DWORD processId;
    HWND main;
};

BOOL CALLBACK FindMainWindow(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(hWnd, &processId);
    char caption[256] = {};
    GetWindowTextA(hWnd, caption, sizeof(caption));
    if (processId != search->processId || !IsWindowVisible(hWnd) || std::string(caption).rfind("Bravik", 0) != 0)
        return TRUE;
    search->main = hWnd;
    return FALSE;
}

struct ListSearch
{
    int rows;
    bool shown;
};

BOOL CALLBACK FindShownList(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<ListSearch*>(lParam);
    if (GetDlgCtrlID(hWnd) != kStationListId || !IsWindowVisible(hWnd))
        return TRUE;
    DWORD_PTR rows = 0;
    if (SendMessageTimeoutA(hWnd, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 1000, &rows) == 0)
        return TRUE;
    search->shown = static_cast<int>(rows) == search->rows;
    return !search->shown;
}

struct Times
{
    double shown;
    double closed;
};

// Negative times when the list never showed or the process did not end.
Times TimeOneRun(const std::string& program, int rows)
{
    Times times = {-1, -1};
    std::string commandLine = "\"" + program + "\"";
    STARTUPINFOA startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    const double start = bench::NowMs();
    if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return times;
    Search search = {process.dwProcessId, nullptr};
    while (bench::NowMs() - start < kPatienceMs && WaitForSingleObject(process.hProcess, 5) == WAIT_TIMEOUT) {
        search.main = nullptr;
        EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
        ListSearch list = {rows, false};
        if (search.main != nullptr)
            EnumChildWindows(search.main, FindShownList, reinterpret_cast<LPARAM>(&list));
        if (list.shown) {
            times.shown = bench::NowMs() - start;
            break;
        }
    }
    if (times.shown >= 0) {
        const double close = bench::NowMs();
        PostMessageA(search.main, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(kPatienceMs)) == WAIT_OBJECT_0)
            times.closed = bench::NowMs() - close;
    }
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return times;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: StationListTimer <repeats> <Bravik.exe> <Station.pls> <stations> ...\n");
        return 2;
    }
    const int repeats = std::max(1, std::atoi(argv[1]));
    const std::string program = argv[2];
    const std::string target = StationFilePath();
    const std::string copy = target + ".plain";
    struct Size
    {
        std::string text;
        int rows;
        std::vector<double> plain, shown, closed;
    };
    std::vector<Size> sizes;
    for (int i = 3; i + 1 < argc; i += 2)
        sizes.push_back({ReadWhole(argv[i]), std::atoi(argv[i + 1]), {}, {}, {}});

    // Taking turns, the sizes share alike any change in the machine's load.
    for (int r = 0; r < repeats; ++r) {
        for (Size& size : sizes) {
            if (!WriteWhole(target, size.text)) {
                std::fprintf(stderr, "cannot write %s\n", target.c_str());
                return 1;
            }
            const double plainStart = bench::NowMs();
            const bool copied = WriteWhole(copy, ReadWhole(target));
            size.plain.push_back(bench::NowMs() - plainStart);
            DeleteFileA(copy.c_str());
            const Times times = TimeOneRun(program, size.rows);
            if (!copied || times.shown < 0 || times.closed < 0) {
                std::fprintf(stderr, "%d stations: the list did not show or Bravik did not end\n", size.rows);
                return 1;
            }
            size.shown.push_back(times.shown);
            size.closed.push_back(times.closed);
        }
    }
    for (const Size& size : sizes)
        std::printf("%d %.1f %.1f %.1f\n", size.rows, Median(size.plain), Median(size.shown), Median(size.closed));
    return 0;
}
