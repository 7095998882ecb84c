/*
 * Runs a shell command line from a Wine process and collects its result through files in a
 * temporary folder. The command is wrapped in a script, quoted for the Windows command line and
 * started, and then the status file is polled for. Paths are translated by a kernel32 export that
 * Wine alone has, so elsewhere the Unix path comes out empty.
 */
#include "support/NativeTool.h"

#include "support/TempFolder.h"

#include <cstdlib>
#include <vector>

namespace testsupport {

namespace {

// One argument of a Windows command line, quoted so that it is split back
// into exactly this text.
std::string QuoteWindowsArgument(const std::string& text)
{
    std::string quoted = "\"";
    // Backslashes are held back because they need doubling only before a quote: one backslash and
    // a quote become three backslashes and the quote, while a\b stays as it is.
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            quoted.append(backslashes * 2 + 1, '\\');
        else
            quoted.append(backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // Trailing backslashes are doubled, or the last one would escape the closing quote.
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

std::string QuoteForShell(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        // Nothing can be escaped inside single quotes, so a quote closes the text, adds an escaped
        // quote and reopens it: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace

std::string UnixPathOf(LPCSTR path)
{
    typedef char*(CDECL * UnixFileName)(LPCWSTR);
    auto toUnix = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    wchar_t wide[MAX_PATH];
    if (toUnix == nullptr || MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH) == 0)
        return std::string();
    char* unixPath = toUnix(wide);
    if (unixPath == nullptr)
        return std::string();
    std::string result(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

std::string NativePathArgument(LPCSTR path)
{
    return QuoteForShell(UnixPathOf(path));
}

int RunNativeTool(const std::string& commandLine, std::string& output, DWORD waitMs)
{
    output.clear();
    TempFolder folder;
    const CString outputFile = folder / "output";
    const CString statusFile = folder / "status";
    const std::string status = NativePathArgument(statusFile);
    // The status goes to a .part file that is then renamed, so the file polled for appears
    // complete and after the output is whole. The newline ends the command line before the
    // parenthesis, even if it finishes in a shell comment.
    const std::string script = "PATH=/usr/local/bin:/usr/bin:/bin; LC_ALL=C; export PATH LC_ALL; (" + commandLine +
                               "\n) >" + NativePathArgument(outputFile) + " 2>&1 </dev/null; echo $? >" + status +
                               ".part; mv " + status + ".part " + status;
    std::string command = "/bin/sh -c " + QuoteWindowsArgument(script);
    std::vector<char> buffer(command.begin(), command.end());
    buffer.push_back('\0');

    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    if (process.hThread != nullptr)
        CloseHandle(process.hThread);
    if (process.hProcess != nullptr)
        CloseHandle(process.hProcess);

    const ULONGLONG deadline = GetTickCount64() + waitMs;
    while (!FileExistsAt(statusFile)) {
        if (GetTickCount64() > deadline)
            return -1;
        Sleep(20);
    }
    output = ReadFileBytes(outputFile);
    return std::atoi(ReadFileBytes(statusFile).c_str());
}

}  // namespace testsupport
