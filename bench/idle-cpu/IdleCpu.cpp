// The processor time of Bravik while nothing happens, on the capture page
// (whose input preview ticks many times a second) and on the General page,
// the pages taking turns in one Bravik:
//
//   IdleCpu <Bravik.exe> <rounds> <span ms> <Wine prefix> <Wine server's Linux pid> <clock ticks a second>
//
// Each round shows each page, lets it rest a second and measures one span.
// One line per page: its name, then the median and the least processor
// milliseconds per second of Bravik, then the same with its Wine server
// (both read from /proc through the Z: drive).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kHeaderId = 1010;

struct Page
{
    const char* header;
    UINT taskCommand;
    std::vector<double> own;
    std::vector<double> withServer;
};

HWND MainWindow()
{
    HWND hWnd = FindWindowA(nullptr, "Bravik");
    return hWnd != nullptr && IsWindowVisible(hWnd) ? hWnd : nullptr;
}

BOOL CALLBACK FindShownHeader(HWND hWnd, LPARAM lParam)
{
    if (GetDlgCtrlID(hWnd) != kHeaderId || !IsWindowVisible(hWnd))
        return TRUE;
    char text[256] = {};
    GetWindowTextA(hWnd, text, sizeof(text));
    *reinterpret_cast<std::string*>(lParam) = text;
    return FALSE;
}

std::string ShownPage()
{
    std::string header;
    if (HWND hMain = MainWindow())
        EnumChildWindows(hMain, FindShownHeader, reinterpret_cast<LPARAM>(&header));
    return header;
}

template <class CONDITION>
bool WaitUntil(CONDITION condition, DWORD milliseconds)
{
    const ULONGLONG start = GetTickCount64();
    while (!condition()) {
        if (GetTickCount64() - start >= milliseconds)
            return false;
        Sleep(50);
    }
    return true;
}

std::string ReadLinuxFile(const std::string& path)
{
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, read);
    std::fclose(file);
    return bytes;
}

// The Linux process of the program under the Wine prefix: Wine gives no
// processor times of other processes, so they are read from /proc.
int LinuxPidOf(const std::string& program, const std::string& prefix)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int pid = 0;
    do {
        const int candidate = std::atoi(found.cFileName);
        if (candidate <= 0)
            continue;
        const std::string folder = std::string("Z:\\proc\\") + found.cFileName + "\\";
        // The program itself, not one that has its name among its arguments.
        const std::string command = ReadLinuxFile(folder + "cmdline").c_str();
        if (command.size() < program.size() ||
            command.compare(command.size() - program.size(), program.size(), program) != 0)
            continue;
        const std::string environment = '\0' + ReadLinuxFile(folder + "environ");
        if (environment.find(std::string("\0WINEPREFIX=") + prefix + '\0') != std::string::npos)
            pid = candidate;
    } while (pid == 0 && FindNextFileA(search, &found));
    FindClose(search);
    return pid;
}

// User and system time of a Linux process, from fields 14 and 15 of its /proc stat line.
double LinuxProcessMilliseconds(int pid, double ticksPerSecond)
{
    if (pid <= 0)
        return 0;
    const std::string line = ReadLinuxFile("Z:\\proc\\" + std::to_string(pid) + "\\stat");
    const char* fields = std::strrchr(line.c_str(), ')');
    if (fields == nullptr)
        return 0;
    unsigned long long utime = 0, stime = 0;
    // After the name: field 3 (the state) to field 15.
    if (std::sscanf(fields + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return 0;
    return (utime + stime) * 1000.0 / ticksPerSecond;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: IdleCpu <Bravik.exe> <rounds> <span ms> <prefix> <server pid> <clock ticks>\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[2]));
    const DWORD spanMs = static_cast<DWORD>(std::max(500, std::atoi(argv[3])));
    const std::string prefix = argv[4];
    const int serverPid = std::atoi(argv[5]);
    const double ticks = std::atof(argv[6]);

    std::string commandLine = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(argv[1], &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "%s does not start\n", argv[1]);
        return 1;
    }
    CloseHandle(process.hThread);
    int result = 0;
    std::vector<Page> pages = {{"Capture Audio", 2070, {}, {}}, {"General", 2076, {}, {}}};
    if (!WaitUntil([] { return !ShownPage().empty(); }, 60000)) {
        std::fprintf(stderr, "Bravik shows no page\n");
        result = 1;
    }
    const int bravikPid = LinuxPidOf("Bravik.exe", prefix);
    if (result == 0 && bravikPid == 0) {
        std::fprintf(stderr, "Bravik's Linux process is not found\n");
        result = 1;
    }
    // A first turn, not measured: the pages made after the start and their pictures.
    for (int round = -1; round < rounds && result == 0; ++round) {
        for (Page& page : pages) {
            PostMessageA(MainWindow(), WM_COMMAND, page.taskCommand, 0);
            if (!WaitUntil([&page] { return ShownPage() == page.header; }, 20000)) {
                std::fprintf(stderr, "Bravik does not show the page \"%s\"\n", page.header);
                result = 1;
                break;
            }
            Sleep(round < 0 ? 4000 : 1000);
            if (round < 0)
                continue;
            const ULONGLONG start = GetTickCount64();
            const double ownBefore = LinuxProcessMilliseconds(bravikPid, ticks);
            const double serverBefore = LinuxProcessMilliseconds(serverPid, ticks);
            Sleep(spanMs);
            const double own = LinuxProcessMilliseconds(bravikPid, ticks) - ownBefore;
            const double server = LinuxProcessMilliseconds(serverPid, ticks) - serverBefore;
            const double seconds = static_cast<double>(GetTickCount64() - start) / 1000.0;
            page.own.push_back(own / seconds);
            page.withServer.push_back((own + server) / seconds);
        }
    }
    if (HWND hMain = MainWindow())
        PostMessageA(hMain, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    if (result != 0)
        return result;
    for (const Page& page : pages) {
        std::printf("%s|%.1f|%.1f|%.1f|%.1f\n", page.header, Median(page.own),
                    *std::min_element(page.own.begin(), page.own.end()), Median(page.withServer),
                    *std::min_element(page.withServer.begin(), page.withServer.end()));
    }
    return 0;
}
