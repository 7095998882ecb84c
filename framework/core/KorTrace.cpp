/*
 * Formats trace messages and sends them to a debug sink, a size-limited file or both. A message
 * that passes the mode and category test goes to KorTraceWrite, which takes a named mutex, stamps
 * the text, prefixes its lines and hands it on; CFileTrace, the file behind the sink, forwards it
 * to a viewer window and the debugger output. The outputs are steered by one global record, which
 * is filled before WinMain and overwritten with the stored settings by KorTraceLoadSettings. A
 * file over its limit is moved to a numbered name, taken from a counter that processes can share.
 */
#include "KorTrace.h"

#include "KorAppData.h"
#include "KorHandle.h"
#include "KorInstanceName.h"
#include "KorProcessPath.h"
#include "KorRegistry.h"
#include "KorSharedMem.h"

#include <afxwin.h>

#include <stdio.h>
#include <mutex>
#include <string>

// Filled before WinMain (g_traceDefaultsInit) and by the start-up's
// KorTraceLoadSettings on the main thread; the file fields change under the
// trace mutex on any thread that writes a trace.
KorTraceSettings g_KorTraceSettings = {};
// Changed by the main thread only.
int KorTraceIndent = 0;
// Its file is set by the start-up on the main thread.
CDumpContext g_KorTraceDumpContext;

namespace {

const char kDefaultFileName[] = "c:\\trace.txt";
const size_t kFormatBufferSize = 4096;
// Cap on the bytes of one write to the file, counted after the line breaks have been expanded.
const size_t kMaxFileTextBytes = 4094;
const DWORD kMutexWaitMs = 1000;

// Written by KorTraceLoadSettings on the main thread during the start-up.
DWORD g_storedMode = 5;
DWORD g_storedFlag = 0;
DWORD g_offlineFilter = 0;
// The trace mutex is created once, by the first thread that writes a trace,
// and stays open for the life of the process: traces may come from static
// destructors at exit.
std::once_flag g_traceMutexOnce;
HANDLE g_traceMutex = nullptr;
// The rotation counter of a process that has no shared block; changed only
// by interlocked operations, on any thread.
volatile LONG g_ownRotationCounter = 0;

// Each thread names itself once (KorSetThreadName).
thread_local LPCSTR t_threadName = nullptr;

void CopyName(char (&dest)[MAX_PATH], LPCSTR src)
{
    lstrcpynA(dest, src, MAX_PATH);
}

// The program's file name without folder and extension, padded to 7 characters so that the text
// after short names lines up: "demo.exe" gives "demo", three blanks and ": ".
CString ProgramTag()
{
    CString path = KorGetCurrentProcessPath();
    CString name = path.Mid(path.ReverseFind('\\') + 1);
    int dot = name.ReverseFind('.');
    if (dot >= 0)
        name = name.Left(dot);
    while (name.GetLength() < 7)
        name += ' ';
    return name + ": ";
}

volatile LONG* SharedRotationCounter()
{
    KorSharedCommandBlock* block = KorGetSharedCommandBlock();
    return block != nullptr ? &block->rotationCounter : nullptr;
}

// Without a shared counter the process counts for itself, so callers get a valid pointer in either
// case.
volatile LONG* RotationCounter()
{
    volatile LONG* counter = g_KorTraceSettings.rotationCounter;
    return counter != nullptr ? counter : &g_ownRotationCounter;
}

CString NextRotationName()
{
    volatile LONG* counter = RotationCounter();
    // The call returns the value before the increment, so two processes that rotate at the same
    // time on the shared counter get different numbers.
    LONG n = InterlockedExchangeAdd(counter, 1);
    return KorTraceRotationName(g_KorTraceSettings.fileName, static_cast<DWORD>(n), g_KorTraceSettings.fileCount);
}

// The newest rotation file decides where the sequence goes on.
void InitRotationNumber()
{
    volatile LONG* counter = RotationCounter();
    // A counter other than 0 has been set already, possibly by another process that shares it.
    if (*counter != 0)
        return;
    DWORD count = g_KorTraceSettings.fileCount < 2 ? 2 : g_KorTraceSettings.fileCount;

    SYSTEMTIME epoch = {1990, 1, 0, 1, 0, 0, 0, 0};
    FILETIME epochLocal, newest;
    SystemTimeToFileTime(&epoch, &epochLocal);
    LocalFileTimeToFileTime(&epochLocal, &newest);

    LONG newestIndex = 0;
    for (DWORD i = 1; i < count; ++i) {
        CString name = KorTraceRotationName(g_KorTraceSettings.fileName, i, count);
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(name, GetFileExInfoStandard, &data))
            continue;
        if (CompareFileTime(&data.ftLastWriteTime, &newest) > 0) {
            newest = data.ftLastWriteTime;
            newestIndex = static_cast<LONG>(i);
        }
    }
    // If file 3 is the newest, the counter becomes 4 and the next rotation goes to file 4; without
    // numbered files it becomes 1. The value is stored only while the counter is still 0, so a
    // number set by another process in the meantime is kept.
    InterlockedCompareExchange(counter, newestIndex + 1, 0);
}

HANDLE OpenTraceFile()
{
    const DWORD access = GENERIC_WRITE;
    const DWORD share = FILE_SHARE_READ;
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN;
    LPCSTR path = g_KorTraceSettings.fileName;

    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        // Widened before the multiplication, since a limit of 4,194,304 KB or more would overflow
        // 32 bits.
        ULONGLONG limit = static_cast<ULONGLONG>(g_KorTraceSettings.sizeLimitKB) * 1024;
        if (data.nFileSizeLow > limit) {
            CString rotated = NextRotationName();
            // MoveFileA does not replace an existing file, so the older file with this number has
            // to go first.
            DeleteFileA(rotated);
            MoveFileA(path, rotated);
            // If the move failed, CREATE_ALWAYS empties the old file, so the trace starts small
            // again in that case too.
            return CreateFileA(path, access, share, nullptr, CREATE_ALWAYS, flags, nullptr);
        }
        return CreateFileA(path, access, share, nullptr, OPEN_EXISTING, flags, nullptr);
    }
    return CreateFileA(path, access, share, nullptr, CREATE_NEW, flags, nullptr);
}

void WriteToFile(const std::string& output)
{
    if (!g_KorTraceSettings.fileOpen) {
        HANDLE h = OpenTraceFile();
        if (h == INVALID_HANDLE_VALUE)
            return;
        g_KorTraceSettings.file = h;
        g_KorTraceSettings.fileOpen = 1;
    }
    std::string bytes;
    bytes.reserve(output.size() + 64);
    // A lone LF becomes CR LF, and an existing CR LF stays as it is. Such a pair can take the
    // length from 4093 to 4095, one past the cap, which the resize below cuts back.
    for (size_t i = 0; i < output.size() && bytes.size() < kMaxFileTextBytes; ++i) {
        if (output[i] == '\n' && (i == 0 || output[i - 1] != '\r'))
            bytes += '\r';
        bytes += output[i];
    }
    if (bytes.size() > kMaxFileTextBytes)
        bytes.resize(kMaxFileTextBytes);

    HANDLE h = g_KorTraceSettings.file;
    // A file that existed before is opened at offset 0; without this step the write would go over
    // its oldest lines.
    SetFilePointer(h, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // The file is shared for reading only, so another instance can open it for writing only after
    // it is closed here.
    if (!g_KorTraceSettings.keepOpen) {
        CloseHandle(h);
        g_KorTraceSettings.file = INVALID_HANDLE_VALUE;
        g_KorTraceSettings.fileOpen = 0;
    }
}

std::string BuildStamp()
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    char stamp[64] = "";
    if (g_KorTraceSettings.timeStamp && g_KorTraceSettings.dateStamp)
        sprintf(stamp, "%4.4u-%2.2u-%2.2u %2.2u:%2.2u:%2.2u.%3.3u ", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond, t.wMilliseconds);
    else if (g_KorTraceSettings.timeStamp)
        sprintf(stamp, "%2.2u:%2.2u:%2.2u.%3.3u ", t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    else if (g_KorTraceSettings.dateStamp)
        sprintf(stamp, "%4.4u-%2.2u-%2.2u ", t.wYear, t.wMonth, t.wDay);
    return stamp;
}

// Every line gets the program tag and the indentation in front.
std::string BuildOutput(const std::string& stamped)
{
    // The stamp is already part of the text, so it stands on the first line only, behind the tag
    // and the indentation. "a\nb\n" gives two prefixed lines; the closing line break does not
    // start a third.
    std::string prefix = std::string(g_KorTraceSettings.programTag) +
                         std::string(static_cast<size_t>(KorTraceIndent > 0 ? KorTraceIndent : 0), ' ');
    std::string out;
    size_t start = 0;
    while (start < stamped.size()) {
        size_t lf = stamped.find('\n', start);
        out += prefix;
        if (lf == std::string::npos) {
            out.append(stamped, start, std::string::npos);
            break;
        }
        out.append(stamped, start, lf - start);
        out += '\n';
        start = lf + 1;
    }
    return out;
}

HANDLE TraceMutex()
{
    // A failed creation is not tried again: the handle stays null, and KorTraceWrite then serves
    // the debug sink but not the file.
    std::call_once(g_traceMutexOnce,
                   [] { g_traceMutex = CreateMutexA(nullptr, FALSE, KorBuildInstanceObjectName(" MUTEX_KORTRACE")); });
    return g_traceMutex;
}

// Closes the trace file at exit.
struct TraceFileCloser
{
    ~TraceFileCloser()
    {
        if (g_KorTraceSettings.fileOpen && g_KorTraceSettings.file != INVALID_HANDLE_VALUE)
            CloseHandle(g_KorTraceSettings.file);
        // A trace after this opens the file anew.
        g_KorTraceSettings.file = INVALID_HANDLE_VALUE;
        g_KorTraceSettings.fileOpen = 0;
    }
} g_traceFileCloser;

// Sets the defaults before WinMain, so that traces of static constructors work.
struct TraceDefaultsInit
{
    // A trace from a static constructor that runs before this one finds the zeroed record and is
    // dropped by KorTraceEnabled.
    TraceDefaultsInit() { KorTraceInitDefaults(); }
} g_traceDefaultsInit;

}  // namespace

// The mode needs its ON bit, the record must be filled, and one common bit is enough for the
// category: KORTRACE_ALL passes as soon as the mask has any bit set.
BOOL KorTraceEnabled(const KorTraceSettings& state, DWORD category)
{
    return (state.mode & KORTRACE_MODE_ON) != 0 && (state.flag & category) != 0 && state.initialised != 0;
}

// The state passed in decides only whether the message is traced; KorTraceWrite takes outputs,
// file and stamps from g_KorTraceSettings.
void KorTraceV(KorTraceSettings& state, DWORD category, LPCSTR format, va_list args)
{
    if (!KorTraceEnabled(state, category))
        return;
    state.lastCategory = category;
    KorTraceWrite(format, args);
}

void KorTrace(KorTraceSettings& state, DWORD category, LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    KorTraceV(state, category, format, args);
    va_end(args);
}

void KorTrace(DWORD category, LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    KorTraceV(g_KorTraceSettings, category, format, args);
    va_end(args);
}

void KorTraceWrite(LPCSTR format, va_list args)
{
    const bool toDebugger = (g_KorTraceSettings.mode & KORTRACE_MODE_DEBUGGER) != 0;
    const bool toFile = (g_KorTraceSettings.mode & KORTRACE_MODE_FILE) != 0;
    if (!toDebugger && !toFile)
        return;

    // Taken before the stamp is made, so that messages stand in the file in the order of their
    // times.
    HANDLE mutex = TraceMutex();
    const DWORD wait = mutex != nullptr ? WaitForSingleObject(mutex, kMutexWaitMs) : WAIT_FAILED;
    // An abandoned mutex is owned as well; its last holder ended without releasing it. After a
    // wait of one second without success the message still goes to the debug sink but skips the
    // file.
    const bool owned = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;

    char text[kFormatBufferSize];
    // _vsnprintf writes no terminating zero when the text fills the buffer, so the last byte is
    // set by hand.
    _vsnprintf(text, kFormatBufferSize, format != nullptr ? format : "", args);
    text[kFormatBufferSize - 1] = 0;

    std::string output = BuildOutput(BuildStamp() + text);
    if (toDebugger)
        g_KorTraceDumpContext << output.c_str();
    // The file's handle and its rotation belong to whoever holds the lock.
    if (toFile && owned)
        WriteToFile(output);

    if (owned)
        ReleaseMutex(mutex);
}

LPSTR FormatSystemMessage(DWORD code, LPSTR buffer)
{
    // System texts can contain inserts such as %1; they are left as they are because no arguments
    // are passed for them.
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer, 128,
                       nullptr) == 0)
        lstrcpyA(buffer, "<unknown>");
    return buffer;
}

HRESULT TraceHResult(LPCSTR source, int line, HRESULT hr)
{
    if (SUCCEEDED(hr))
        return hr;
    char system[128];
    FormatSystemMessage(static_cast<DWORD>(hr), system);
    char text[456];
    _snprintf(text, sizeof(text), "%s(%d) : error 0x%x: %s\n", source ? source : "", line, static_cast<unsigned>(hr),
              system);
    text[sizeof(text) - 1] = 0;
    // The text goes in as an argument and not as the format, so a percent sign in the path or the
    // system text is not taken for a placeholder.
    KorTrace(KORTRACE_ALL, "%s", text);
    return hr;
}

void KorTraceInitDefaults()
{
    KorTraceSettings& s = g_KorTraceSettings;
    s.lastCategory = 0;
    // 5 is KORTRACE_MODE_ON plus KORTRACE_MODE_DEBUGGER (1 + 4), so no file is written until the
    // mode is changed.
    s.mode = 5;
    s.flag = 0xFFFFFFFF;
    CopyName(s.fileName, kDefaultFileName);
    CopyName(s.initialFileName, kDefaultFileName);
    s.sizeLimitKB = 2048;
    s.fileCount = 2;
    s.spare1 = 0;
    s.rotationCounter = SharedRotationCounter();
    s.spare2 = 0;
    s.keepOpen = 0;
    s.timeStamp = 1;
    s.dateStamp = 1;
    s.rotationRequest = 0;
    s.fileOpen = 0;
    s.file = INVALID_HANDLE_VALUE;
    lstrcpynA(s.programTag, ProgramTag(), sizeof(s.programTag));
    s.initialised = 1;
}

// Flag and mode are read into locals first and put into force near the end, so the earlier ones
// apply while the values load. A value that cannot be read gets its default, which is also stored.
// With nothing stored the flag becomes 0, and then no category is traced.
void KorTraceLoadSettings()
{
    KorTraceSettings& s = g_KorTraceSettings;
    struct DwordSetting
    {
        LPCSTR name;
        DWORD defaultValue;
        DWORD* target;
    };
    DWORD flag = 0, mode = 0, size = 0, count = 0, offline = 0;
    const DwordSetting before[] = {{"TraceFlag", 0, &flag}, {"TraceMode", 5, &mode}};
    const DwordSetting after[] = {{"TraceFileSize", 1024, &size},
                                  {"TraceFileCount", 10, &count},
                                  {"TraceFileOfflineFilter", 0, &offline}};
    auto load = [](const DwordSetting& setting) {
        if (FAILED(KorTraceReadSetting(setting.name, setting.target))) {
            *setting.target = setting.defaultValue;
            KorTraceWriteSetting(setting.name, setting.defaultValue);
        }
    };

    for (const DwordSetting& setting : before)
        load(setting);
    CString fileName;
    if (FAILED(KorTraceReadFileName(fileName))) {
        fileName = KorGetTraceFolder() + "trace.txt";
        KorTraceSetFileName(fileName);
    } else if (fileName.GetLength() >= MAX_PATH) {
        // Too long for the trace: the default file is used, the stored value stays.
        fileName = KorGetTraceFolder() + "trace.txt";
    }
    for (const DwordSetting& setting : after)
        load(setting);

    g_storedFlag = flag;
    g_storedMode = mode;
    g_offlineFilter = offline != 0;
    s.flag = flag;
    s.mode = mode;
    CopyName(s.fileName, fileName);
    s.sizeLimitKB = size;
    // At least the current file and one numbered file, as KorTraceRotationName also assumes.
    s.fileCount = count < 2 ? 2 : count;
    if (s.rotationCounter == nullptr)
        s.rotationCounter = SharedRotationCounter();
    // Needs the final file name, file count and counter pointer, so it comes after them.
    InitRotationNumber();
}

HRESULT KorTraceWriteSetting(LPCSTR valueName, DWORD value)
{
    if (!KorIsProductRootSet())
        return E_FAIL;
    return KorRegSetDword(HKEY_CURRENT_USER, KorGetProductRoot() + "Trace", valueName, value);
}

HRESULT KorTraceSetFileName(LPCSTR path)
{
    if (path == nullptr || lstrlenA(path) >= MAX_PATH)
        return E_FAIL;
    // The name is in use from here on, even when the missing product root makes the function
    // return E_FAIL because nothing could be stored.
    CopyName(g_KorTraceSettings.fileName, path);
    if (!KorIsProductRootSet())
        return E_FAIL;
    return KorRegSetString(HKEY_CURRENT_USER, KorGetProductRoot() + "Trace", "TraceFileName", path);
}

DWORD KorTraceGetStoredMode()
{
    return g_storedMode;
}

DWORD KorTraceGetStoredFlag()
{
    return g_storedFlag;
}

BOOL KorSetThreadName(LPCSTR name)
{
    // The first name stays for the life of the thread: a later call changes nothing and returns
    // FALSE. The pointer is kept, not a copy of the text.
    if (t_threadName != nullptr)
        return FALSE;
    t_threadName = name;
    return TRUE;
}

LPCSTR KorGetThreadName()
{
    return t_threadName;
}

std::vector<std::string> KorSplitDebugText(LPCSTR text)
{
    std::vector<std::string> pieces;
    if (text == nullptr) {
        pieces.push_back("########## EMPTY STRING ##########\n");
        return pieces;
    }
    // 2,500 characters without a line break give pieces of 1000, 1000 and 500, with a "\n" of its
    // own after each of the first two. Once 1000 or fewer remain, they go out as one piece with
    // their own line breaks.
    const size_t kPiece = 1000;
    const char* p = text;
    size_t remaining = strlen(p);
    while (remaining > kPiece) {
        while (*p == '\r') {
            ++p;
            --remaining;
        }
        size_t n = 0;
        while (n < kPiece && p[n] != 0 && p[n] != '\r' && p[n] != '\n')
            ++n;
        if (n == 0) {
            ++p;
            --remaining;
            continue;
        }
        pieces.emplace_back(p, n);
        pieces.emplace_back("\n");
        p += n;
        remaining -= n;
        if (*p == '\n') {
            ++p;
            --remaining;
        }
    }
    if (remaining > 0)
        pieces.emplace_back(p);
    return pieces;
}

bool KorDebugOutputHasReader()
{
    if (IsDebuggerPresent())
        return true;
    for (LPCSTR name : {"DBWIN_BUFFER", "Global\\DBWIN_BUFFER"}) {
        if (KorHandle buffer{OpenFileMappingA(FILE_MAP_READ, FALSE, name)})
            return true;
    }
    return false;
}

void KorOutputDebugText(LPCSTR text)
{
    // Tested on each call, so a viewer that is started later gets the texts from then on.
    if (!KorDebugOutputHasReader())
        return;
    for (const std::string& piece : KorSplitDebugText(text))
        OutputDebugStringA(piece.c_str());
}

CString KorTraceRotationName(LPCSTR fileName, DWORD n, DWORD fileCount)
{
    if (fileCount < 2)
        fileCount = 2;
    // The index runs from 1 to fileCount - 1. With 10 files, n = 1 gives 1, n = 9 gives 9 and n =
    // 10 gives 1 again; 0 counts like 1.
    DWORD index = ((n > 0 ? n - 1 : 0) % (fileCount - 1)) + 1;
    CString path(fileName);
    int slash = path.ReverseFind('\\');
    int dot = path.ReverseFind('.');
    CString stem = path, ext;
    // A dot in a folder name does not start an extension: with index 3, "c:\a.b\trace" becomes
    // "c:\a.b\trace.3" and "c:\trace.txt" becomes "c:\trace.3.txt".
    if (dot > slash) {
        stem = path.Left(dot);
        ext = path.Mid(dot);
    }
    CString name;
    name.Format("%s.%lu%s", static_cast<LPCSTR>(stem), static_cast<unsigned long>(index), static_cast<LPCSTR>(ext));
    return name;
}

void CFileTrace::SetFilePath(LPCSTR lpszNewName)
{
    CFile::SetFilePath(lpszNewName);
}

void CFileTrace::Write(const void* lpBuf, UINT nCount)
{
    // The data comes with a length and need not end in a zero; the copy supplies the one that
    // KorOutputDebugText relies on. No disk file is written here.
    std::string text(static_cast<const char*>(lpBuf), nCount);
    HWND viewer = FindWindowA(nullptr, "Trace-TraceWindow");
    if (viewer != nullptr) {
        COPYDATASTRUCT data;
        data.dwData = 0x016F9D3F;
        data.cbData = nCount;
        data.lpData = const_cast<char*>(text.data());
        CWnd* pMainWnd = AfxGetMainWnd();
        WPARAM sender = reinterpret_cast<WPARAM>(pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr);
        // WM_COPYDATA has to be sent and not posted, because its data is valid only while the call
        // runs.
        SendMessageA(viewer, WM_COPYDATA, sender, reinterpret_cast<LPARAM>(&data));
    }
    KorOutputDebugText(text.c_str());
}
