// Times how long programs take from their start to a visible top-level window
// of the given caption, then closes them:
//
//   StartupTimer <repeats> <caption> <program> [<caption> <program> ...]
//
// The programs are started in turn, one after the other, repeats rounds; one
// line per program gives the median and the least time in milliseconds.
#include <windows.h>

#include "BenchClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Milliseconds to the visible window, or a negative value when it never came.
double TimeOneStart(const char* caption, const char* program)
{
    std::string commandLine = std::string("\"") + program + "\"";
    STARTUPINFOA startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    const double start = bench::NowMs();
    if (!CreateProcessA(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    double shown = -1;
    while (bench::NowMs() - start < 60000) {
        HWND hWnd = FindWindowA(nullptr, caption);
        if (hWnd != nullptr && IsWindowVisible(hWnd)) {
            shown = bench::NowMs() - start;
            PostMessageA(hWnd, WM_CLOSE, 0, 0);
            break;
        }
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0)
            break;
    }
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return shown;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: StartupTimer <repeats> <caption> <program> [<caption> <program> ...]\n");
        return 2;
    }
    const int repeats = std::max(1, std::atoi(argv[1]));
    // Taking turns, the programs share alike any change in the machine's load.
    std::vector<std::vector<double>> times(static_cast<size_t>(argc - 2) / 2);
    for (int r = 0; r < repeats; ++r) {
        for (int i = 2; i + 1 < argc; i += 2) {
            const double ms = TimeOneStart(argv[i], argv[i + 1]);
            if (ms < 0) {
                std::fprintf(stderr, "%s showed no window \"%s\"\n", argv[i + 1], argv[i]);
                return 1;
            }
            times[static_cast<size_t>(i - 2) / 2].push_back(ms);
        }
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        std::vector<double>& program = times[static_cast<size_t>(i - 2) / 2];
        std::sort(program.begin(), program.end());
        std::printf("%s %.1f %.1f\n", argv[i], program[program.size() / 2], program.front());
    }
    return 0;
}
