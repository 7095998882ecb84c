/*
 * Writes a text log and a minidump beside the program when it crashes, then starts a separate
 * reporting program. KorCrashFilter is the entry from a structured exception filter and turns the
 * result of KorWriteCrashReport into the filter's answer. The log is finished and closed before
 * the dump is begun, so a failing dump can't cost the log. A process-wide flag lets one thread
 * through, once. The version and date functions at the centre turn raw system values into text.
 */
#include "KorCrashReport.h"

#include "KorCrashReportText.h"
#include "KorWindowsVersion.h"

#include <dbghelp.h>
#include <iterator>
#include <vector>

namespace {

// The report is written once per process: the first crashing thread clears
// it with an interlocked exchange.
volatile LONG g_reportPending = 1;

struct ExceptionName
{
    DWORD code;
    LPCSTR name;
};

// Each name carries its article because the log puts it straight after "caused".
const ExceptionName kExceptionNames[] = {
    {0x40010005, "a Control-C"},
    {0x40010008, "a Control-Break"},
    {0x80000002, "a Datatype Misalignment"},
    {0x80000003, "a Breakpoint"},
    {0xC0000005, "an Access Violation"},
    {0xC0000006, "an In Page Error"},
    {0xC0000017, "a No Memory"},
    {0xC000001D, "an Illegal Instruction"},
    {0xC0000025, "a Noncontinuable Exception"},
    {0xC0000026, "an Invalid Disposition"},
    {0xC000008C, "a Array Bounds Exceeded"},
    {0xC000008D, "a Float Denormal Operand"},
    {0xC000008E, "a Float Divide by Zero"},
    {0xC000008F, "a Float Inexact Result"},
    {0xC0000090, "a Float Invalid Operation"},
    {0xC0000091, "a Float Overflow"},
    {0xC0000092, "a Float Stack Check"},
    {0xC0000093, "a Float Underflow"},
    {0xC0000094, "an Integer Divide by Zero"},
    {0xC0000095, "an Integer Overflow"},
    {0xC0000096, "a Privileged Instruction"},
    {0xC00000FD, "a Stack Overflow"},
    {0xC0000142, "a DLL Initialization Failed"},
    {0xE06D7363, "a Microsoft C++ Exception"},
};

// The file name of a path, from after its last backslash.
LPCSTR FileNamePart(LPCSTR path)
{
    LPCSTR slash = strrchr(path, '\\');
    return slash != nullptr ? slash + 1 : path;
}

// Replaces an earlier report and lets nobody else open the file meanwhile. Write-through sends the
// data towards the disk at once, as the process may not live long.
HANDLE CreateReportFile(const CString& path)
{
    return CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_WRITE_THROUGH, nullptr);
}

// Starts with what identifies the crash and goes on to registers, code, stack and modules, so the
// most useful lines come first if a later step fails.
void WriteErrorLog(HANDLE hFile, EXCEPTION_POINTERS* pExceptionInfo, LPCSTR programPath, LPCSTR programName)
{
    const EXCEPTION_RECORD& record = *pExceptionInfo->ExceptionRecord;
    const CONTEXT& context = *pExceptionInfo->ContextRecord;

    char module[MAX_PATH] = "Unknown";
    MEMORY_BASIC_INFORMATION info;
    // For an address inside a loaded module, the allocation base is the module handle. A jump to
    // an address outside every module finds no file name and leaves "Unknown".
    if (VirtualQuery(record.ExceptionAddress, &info, sizeof(info)) != 0 && info.AllocationBase != nullptr) {
        char path[MAX_PATH];
        if (GetModuleFileNameA(static_cast<HMODULE>(info.AllocationBase), path, MAX_PATH) != 0)
            lstrcpynA(module, FileNamePart(path), MAX_PATH);
    }

    // The instruction pointer is widened because %I64x takes 64 bits from the argument list in
    // 32-bit builds as well.
    KorCrashReportPrintf(hFile, "%s caused %s (0x%08x) \r\nin module %s at %04x:%08I64x.\r\n\r\n", programName,
                         KorGetExceptionName(record.ExceptionCode), record.ExceptionCode, module, context.SegCs,
                         static_cast<unsigned long long>(KorContextIp(context)));
    KorCrashReportPrintf(hFile, "Exception handler called in %s.\r\n", "ExceptionAttacher - AfxWinMain");
    KorWriteSystemBlock(hFile, programPath);
    // The first parameter is 0 for a read and the second is the address touched. The count is
    // checked because a raised exception may carry no parameters.
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2)
        KorCrashReportPrintf(hFile, "%s location %08I64x caused an access violation.\r\n",
                             record.ExceptionInformation[0] != 0 ? "Write to" : "Read from",
                             static_cast<unsigned long long>(record.ExceptionInformation[1]));
    KorWriteRegisterBlock(hFile, context);
    KorWriteCodeBytes(hFile, context);
    KorWriteStackBlock(hFile, context);
    KorWriteModuleList(hFile);
    KorCrashReportPrintf(hFile, "\r\n===== [end of %s] =====\r\n", "Errorlog.txt");
    // Flushed while the handle is still open; the caller closes it right after the return.
    KorCrashReportFlush(hFile);
}

}  // namespace

// Returns a string constant that the caller must not free; an unlisted code gets a general text,
// never null.
LPCSTR KorGetExceptionName(DWORD dwCode)
{
    for (const ExceptionName& entry : kExceptionNames) {
        if (entry.code == dwCode)
            return entry.name;
    }
    return "an Unknown exception type";
}

// Numbers below 100 stand for the Windows 9x line, those from 101 for NT and 201 for CE. A system
// that matches no case, such as NT 6 or later, keeps number 0 and the unknown name, but its
// version text is still filled.
void KorGetWindowsVersionNameOf(const OSVERSIONINFOA& info, CString& version, int& number, CString& name)
{
    // Windows 9x repeats the major and minor version in the high word: 0x040A08AE on 4.10 gives
    // build 2222, which is named Windows 98 SE below.
    DWORD build = info.dwBuildNumber & 0xFFFF;
    version.Format("%u.%u.%u", static_cast<unsigned>(info.dwMajorVersion), static_cast<unsigned>(info.dwMinorVersion),
                   static_cast<unsigned>(build));
    name = "unknown Windows version";
    number = 0;
    auto set = [&](LPCSTR text, int value) {
        name = text;
        number = value;
    };
    const DWORD major = info.dwMajorVersion;
    const DWORD minor = info.dwMinorVersion;
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32_WINDOWS:
        // Build 1998 must match exactly, 1999 to 2182 is SP1 and anything above is SE. A build
        // below 1998 stays unknown.
        if (major == 4 && minor == 10) {
            if (build == 1998)
                set("Windows 98", 4);
            else if (build >= 1999 && build <= 2182)
                set("Windows 98 SP1", 5);
            else if (build > 2182)
                set("Windows 98 SE", 6);
        } else if (major == 4 && minor == 90) {
            set("Windows ME", 7);
        } else if (major == 4 && minor <= 9) {
            // The same pattern for Windows 95: 950 exactly, 951 to 1080 for SP1, and above that
            // OSR2, so build 1111 is OSR2.
            if (build == 950)
                set("Windows 95", 1);
            else if (build >= 951 && build <= 1080)
                set("Windows 95 SP1", 2);
            else if (build > 1080)
                set("Windows 95 OSR2", 3);
        }
        break;
    case VER_PLATFORM_WIN32_NT:
        if (major == 3 && minor == 51)
            set("Windows NT 3.51", 101);
        else if (major == 4 && minor == 0)
            set("Windows NT 4", 102);
        else if (major == 5 && minor == 0)
            set("Windows 2000", 103);
        else if (major == 5 && minor == 1)
            set("Windows XP", 104);
        else if (major == 5 && minor == 2)
            set("Windows 2003 Server", 105);
        break;
    case 3:  // VER_PLATFORM_WIN32_CE
        set("Windows CE", 201);
        break;
    default:
        break;
    }
}

void KorGetWindowsVersionName(CString& version, int& number, CString& name)
{
    KorGetWindowsVersionNameOf(KorGetWindowsVersionInfo(), version, number, name);
}

CString KorFormatFileDateTime(const FILETIME& time)
{
    FILETIME local;
    WORD dosDate = 0;
    WORD dosTime = 0;
    // DOS dates start in 1980 and end in 2107; a time outside that range fails to convert and
    // gives an empty text.
    if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToDosDateTime(&local, &dosDate, &dosTime))
        return CString();
    CString text;
    // Date 0x586F splits into month 3, day 15 and year 44 + 1980, and time 0x73C5 into 14, 30 and
    // 5 * 2, giving "3/15/2024 14:30:10". Seconds are stored halved, so the result is always even.
    text.Format("%d/%d/%d %02d:%02d:%02d", (dosDate >> 5) & 0x0F, dosDate & 0x1F, (dosDate >> 9) + 1980, dosTime >> 11,
                (dosTime >> 5) & 0x3F, (dosTime & 0x1F) * 2);
    return text;
}

// Fails only when the resource can't be read. Parts that are missing from it leave their fields as
// they were and still give TRUE.
BOOL KorModuleVersionInfo::Load(LPCSTR path)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0)
        return FALSE;
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoA(path, 0, size, data.data()))
        return FALSE;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length) && fixed != nullptr) {
        fileVersion[0] = HIWORD(fixed->dwFileVersionMS);
        fileVersion[1] = LOWORD(fixed->dwFileVersionMS);
        fileVersion[2] = HIWORD(fixed->dwFileVersionLS);
        fileVersion[3] = LOWORD(fixed->dwFileVersionLS);
        productVersion[0] = HIWORD(fixed->dwProductVersionMS);
        productVersion[1] = LOWORD(fixed->dwProductVersionMS);
        productVersion[2] = HIWORD(fixed->dwProductVersionLS);
        productVersion[3] = LOWORD(fixed->dwProductVersionLS);
        fileFlags = fixed->dwFileFlags;
        fileOS = fixed->dwFileOS;
        fileType = fixed->dwFileType;
    }
    DWORD* translations = nullptr;
    // The low word is the language and the high word the code page: 0x04E40409 gives "040904e4" in
    // the query below.
    if (VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) &&
        length >= sizeof(DWORD))
        translation = translations[0];
    struct Text
    {
        LPCSTR name;
        char* target;
    } texts[] = {{"CompanyName", companyName},
                 {"ProductName", productName},
                 {"FileDescription", fileDescription},
                 {"Language", language}};
    for (const Text& text : texts) {
        // The longest query, for FileDescription, has 40 characters.
        char query[128];
        wsprintfA(query, "\\StringFileInfo\\%04x%04x\\%s", LOWORD(translation), HIWORD(translation), text.name);
        char* value = nullptr;
        // Each target must hold at least 519 bytes. The texts are copied because the data they
        // point into is freed on return.
        if (VerQueryValueA(data.data(), query, reinterpret_cast<void**>(&value), &length) && value != nullptr)
            lstrcpynA(text.target, value, 519);
    }
    return TRUE;
}

// Must run on the crashing thread, because the current thread's id is recorded as the one that
// owns the exception.
void KorWriteMiniDump(HANDLE hFile, EXCEPTION_POINTERS* pExceptionInfo)
{
    OutputDebugStringA("writing minidump\r\n");
    MINIDUMP_EXCEPTION_INFORMATION info;
    info.ThreadId = GetCurrentThreadId();
    info.ExceptionPointers = pExceptionInfo;
    // The exception pointers are addresses in this same process, which writes its own dump.
    info.ClientPointers = FALSE;
    MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), hFile, MiniDumpNormal, &info, nullptr, nullptr);
}

// TRUE means that the reporting program was started, not merely that the files were written.
BOOL KorWriteCrashReport(EXCEPTION_POINTERS* pExceptionInfo)
{
    // The exchange reads and clears in one step, so of two threads crashing together only one gets
    // 1. The flag is never set again, even if the log can't be created.
    if (InterlockedExchange(&g_reportPending, 0) == 0)
        return FALSE;

    char programPath[519];
    if (GetModuleFileNameA(nullptr, programPath, std::size(programPath) - 1) == 0)
        lstrcpyA(programPath, "Unknown");
    CString fileName = FileNamePart(programPath);
    CString programName = fileName;
    // Cuts at the last dot only, so "a.b.exe" becomes "a.b".
    int dot = programName.ReverseFind('.');
    if (dot >= 0)
        programName = programName.Left(dot);
    // Keeps the trailing backslash: "C:\App\Prog.exe" gives the first 7 characters, "C:\App\". For
    // "Unknown" the folder is empty and the files go to the current directory.
    CString folder(programPath, static_cast<int>(FileNamePart(programPath) - programPath));

    HANDLE hLog = CreateReportFile(folder + "Errorlog.txt");
    // Without a log there is no dump and no reporting program either.
    if (hLog == INVALID_HANDLE_VALUE) {
        OutputDebugStringA("Error creating exception report\r\n");
        return FALSE;
    }
    WriteErrorLog(hLog, pExceptionInfo, programPath, programName);
    CloseHandle(hLog);

    HANDLE hDump = CreateReportFile(folder + "Crash.dmp");
    // The dump is optional: if its file can't be created, the reporting program still starts.
    if (hDump != INVALID_HANDLE_VALUE) {
        KorWriteMiniDump(hDump, pExceptionInfo);
        CloseHandle(hDump);
    }

    // Checked after both files are written. FALSE makes the filter pass the exception on, so the
    // debugger can stop on it.
    if (IsDebuggerPresent())
        return FALSE;

    // Both the program and its argument are quoted: either may hold blanks.
    CString commandLine = "\"" + folder + "Faultpost.exe\" \"" + fileName + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process = {};
    // With no separate application name, the program is taken from the first quoted part of the
    // command line.
    if (!CreateProcessA(nullptr, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return FALSE;
    // Closing the handles doesn't end the new process, which runs on without being waited for.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return TRUE;
}

// Runs the handler's own block only when the reporting program has taken over; otherwise the
// search goes on to outer handlers and the system.
LONG KorCrashFilter(EXCEPTION_POINTERS* pExceptionInfo)
{
    return KorWriteCrashReport(pExceptionInfo) ? EXCEPTION_EXECUTE_HANDLER : EXCEPTION_CONTINUE_SEARCH;
}
