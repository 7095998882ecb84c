/*
 * Builds a crash report as text from the CPU context, system queries and the address space of the
 * crashed process. The block writers pass their lines through one shared buffer, which spills into
 * the file handle given with the call, so every call for one report needs the same handle and a
 * flush must follow the last one. Code, stack and image headers are read through a single
 * non-faulting reader, so a corrupt stack or header costs some lines instead of raising another
 * exception in the handler.
 */
#include "KorCrashReportText.h"

#include "KorCrashReport.h"

#include <stdio.h>

#include <iterator>

namespace {

// One buffer for the whole process, written only by the crash handler,
// which runs once, on the crashing thread.
char g_buffer[8192];
// Bytes waiting in g_buffer. The text is measured by this count and not by a terminator.
size_t g_count = 0;

void WriteBytes(HANDLE hFile, const char* data, size_t size)
{
    // WriteFile needs a place for the count whenever no OVERLAPPED is passed, although nothing
    // reads it here.
    DWORD written = 0;
    WriteFile(hFile, data, static_cast<DWORD>(size), &written, nullptr);
}

// Addresses and registers in the width of the program's pointers.
#ifdef _WIN64
#define KOR_PTR "%016I64x"
// KOR_PTR and PrintPtr must change together: a variadic call does not convert its arguments to the
// width the format expects. 0x1234 prints as 0000000000001234 here and as 00001234 in a 32-bit
// build.
typedef unsigned long long PrintPtr;
#else
#define KOR_PTR "%08x"
typedef unsigned int PrintPtr;
#endif

PrintPtr P(ULONG_PTR value)
{
    return static_cast<PrintPtr>(value);
}

DWORD RoundUpToMB(SIZE_T bytes)
{
    // Widened before the addition, because a 32-bit SIZE_T near 4 GB would wrap. 1 byte and
    // 1048576 bytes both give 1, 1048577 bytes give 2.
    return static_cast<DWORD>((static_cast<unsigned long long>(bytes) + 0xFFFFF) >> 20);
}

}  // namespace

void KorCrashReportPrintf(HANDLE hFile, LPCSTR format, ...)
{
    // Flushing above 7168 leaves at least 8192 - 7168 - 1 = 1023 characters for a single call.
    if (g_count > 7168)
        KorCrashReportFlush(hFile);
    va_list args;
    va_start(args, format);
    int n = _vsnprintf(g_buffer + g_count, sizeof(g_buffer) - g_count - 1, format, args);
    va_end(args);
    // _vsnprintf returns a negative number when the text does not fit. The part that did fit is
    // kept and counted, so an overlong line is cut and the count stays inside the buffer.
    if (n < 0)
        n = static_cast<int>(sizeof(g_buffer) - g_count - 1);
    g_count += static_cast<size_t>(n);
}

void KorCrashReportFlush(HANDLE hFile)
{
    WriteBytes(hFile, g_buffer, g_count);
    g_count = 0;
}

// ReadProcessMemory reports a bad address as a failure where a direct read would raise an
// exception. A partial read counts as a failure too, so callers do not use a half-filled buffer.
BOOL KorReadMemory(const void* address, void* buffer, SIZE_T size)
{
    SIZE_T read = 0;
    return ReadProcessMemory(GetCurrentProcess(), address, buffer, size, &read) && read == size;
}

ULONG_PTR KorContextIp(const CONTEXT& context)
{
#ifdef _WIN64
    return context.Rip;
#else
    return context.Eip;
#endif
}

ULONG_PTR KorContextSp(const CONTEXT& context)
{
#ifdef _WIN64
    return context.Rsp;
#else
    return context.Esp;
#endif
}

void KorWriteSystemBlock(HANDLE hFile, LPCSTR programPath)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    KorCrashReportPrintf(hFile, "Error occurred at %s.\r\n", static_cast<LPCSTR>(KorFormatFileDateTime(now)));

    // Static to spare the crashing thread's stack; the handler runs once.
    static KorModuleVersionInfo version;
    version.Load(programPath);
    char user[198] = "";
    DWORD userSize = sizeof(user);
    // The call also fails when the name does not fit the buffer; the report then goes on with a
    // placeholder.
    if (!GetUserNameA(user, &userSize))
        lstrcpyA(user, "Unknown");
    // The fifth number is the language id of the file's translation, not a part of the product
    // version.
    KorCrashReportPrintf(hFile, "%s(Version %d.%d.%d.%d.%d), run by %s.\r\n", programPath, version.productVersion[0],
                         version.productVersion[1], version.productVersion[2], version.productVersion[3],
                         LOWORD(version.translation), user);

    CString versionText, name;
    int number = 0;
    KorGetWindowsVersionName(versionText, number, name);
    KorCrashReportPrintf(hFile, "Operating system:  %s (%s).\r\n", static_cast<LPCSTR>(name),
                         static_cast<LPCSTR>(versionText));

    SYSTEM_INFO system;
    GetSystemInfo(&system);
    KorCrashReportPrintf(hFile, "%d processor(s), type %d.\r\n", system.dwNumberOfProcessors, system.dwProcessorType);

    MEMORYSTATUS memory = {};
    memory.dwLength = sizeof(memory);
    GlobalMemoryStatus(&memory);
    KorCrashReportPrintf(hFile, "%d%% memory in use.\r\n", memory.dwMemoryLoad);
    KorCrashReportPrintf(hFile, "%d MBytes physical memory.\r\n", RoundUpToMB(memory.dwTotalPhys));
    KorCrashReportPrintf(hFile, "%d MBytes physical memory free.\r\n", RoundUpToMB(memory.dwAvailPhys));
    KorCrashReportPrintf(hFile, "%d MBytes paging file.\r\n", RoundUpToMB(memory.dwTotalPageFile));
    KorCrashReportPrintf(hFile, "%d MBytes paging file free.\r\n", RoundUpToMB(memory.dwAvailPageFile));
    KorCrashReportPrintf(hFile, "%d MBytes user address space.\r\n", RoundUpToMB(memory.dwTotalVirtual));
    KorCrashReportPrintf(hFile, "%d MBytes user address space free.\r\n", RoundUpToMB(memory.dwAvailVirtual));
}

void KorWriteRegisterBlock(HANDLE hFile, const CONTEXT& c)
{
    KorCrashReportPrintf(hFile, "\r\n");
    KorCrashReportPrintf(hFile, "Context:\r\n");
#ifdef _WIN64
    // The labels keep their 32-bit names while the full 64-bit registers are printed, so both
    // builds give the same layout.
    KorCrashReportPrintf(hFile, "EDI:    0x" KOR_PTR "  ESI: 0x" KOR_PTR "  EAX:   0x" KOR_PTR "\r\n", P(c.Rdi),
                         P(c.Rsi), P(c.Rax));
    KorCrashReportPrintf(hFile, "EBX:    0x" KOR_PTR "  ECX: 0x" KOR_PTR "  EDX:   0x" KOR_PTR "\r\n", P(c.Rbx),
                         P(c.Rcx), P(c.Rdx));
    KorCrashReportPrintf(hFile, "EIP:    0x" KOR_PTR "  EBP: 0x" KOR_PTR "  SegCs: 0x%08x\r\n", P(c.Rip), P(c.Rbp),
                         c.SegCs);
    KorCrashReportPrintf(hFile, "EFlags: 0x%08x  ESP: 0x" KOR_PTR "  SegSs: 0x%08x\r\n", c.EFlags, P(c.Rsp), c.SegSs);
#else
    KorCrashReportPrintf(hFile, "EDI:    0x%08x  ESI: 0x%08x  EAX:   0x%08x\r\n", c.Edi, c.Esi, c.Eax);
    KorCrashReportPrintf(hFile, "EBX:    0x%08x  ECX: 0x%08x  EDX:   0x%08x\r\n", c.Ebx, c.Ecx, c.Edx);
    KorCrashReportPrintf(hFile, "EIP:    0x%08x  EBP: 0x%08x  SegCs: 0x%08x\r\n", c.Eip, c.Ebp, c.SegCs);
    KorCrashReportPrintf(hFile, "EFlags: 0x%08x  ESP: 0x%08x  SegSs: 0x%08x\r\n", c.EFlags, c.Esp, c.SegSs);
#endif
}

void KorWriteCodeBytes(HANDLE hFile, const CONTEXT& context)
{
    KorCrashReportPrintf(hFile, "\r\nBytes at CS:EIP:\r\n");
    const BYTE* code = reinterpret_cast<const BYTE*>(KorContextIp(context));
    for (int i = 0; i < 16; ++i) {
        BYTE value = 0;
        if (KorReadMemory(code + i, &value, 1))
            KorCrashReportPrintf(hFile, "%02x ", value);
        else
            KorCrashReportPrintf(hFile, "?? ");
    }
}

void KorWriteStackBlock(HANDLE hFile, const CONTEXT& context)
{
    KorCrashReportPrintf(hFile, "\r\n\r\nStack:\r\n");
    const DWORD* top = reinterpret_cast<const DWORD*>(KorContextSp(context));
    // The stack's committed region ends at the stack's base.
    const DWORD* base = top;
    MEMORY_BASIC_INFORMATION info;
    // The region runs from the page of the stack pointer up to the first change of state or
    // protection. Stacks grow downwards, so its upper end is taken as the base. If the query
    // fails, base stays equal to top and no rows are printed.
    if (VirtualQuery(top, &info, sizeof(info)) != 0)
        base = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(info.BaseAddress) + info.RegionSize);
    size_t words = base > top ? static_cast<size_t>(base - top) : 0;
    // 3072 words are 12288 bytes, or 768 rows.
    if (words > 3072)
        words = 3072;

    for (size_t row = 0; row < words; row += 4) {
        // With 6 words in all, the second row has 2 values and then 2 blanks of nine characters,
        // the width of a printed value, which keeps the text column aligned.
        size_t inRow = words - row < 4 ? words - row : 4;
        DWORD values[4] = {};
        if (!KorReadMemory(top + row, values, inRow * sizeof(DWORD))) {
            KorCrashReportPrintf(hFile, "Exception encountered during stack dump.\r\n");
            return;
        }
        KorCrashReportPrintf(hFile, "0x" KOR_PTR ": ", P(reinterpret_cast<ULONG_PTR>(top + row)));
        for (size_t i = 0; i < std::size(values); ++i) {
            if (i < inRow)
                KorCrashReportPrintf(hFile, "%08x ", values[i]);
            else
                KorCrashReportPrintf(hFile, "         ");
        }
        // Sixteen characters and the terminator. The bytes are taken in memory order, so the word
        // printed as 44434241 appears here as "ABCD".
        char text[17] = "";
        const BYTE* bytes = reinterpret_cast<const BYTE*>(values);
        for (size_t i = 0; i < inRow * 4; ++i)
            text[i] = bytes[i] >= 32 && bytes[i] <= 126 ? static_cast<char>(bytes[i]) : '.';
        text[inRow * 4] = 0;
        KorCrashReportPrintf(hFile, "%s\r\n", text);
    }
    KorCrashReportPrintf(hFile, "\r\n");
}

namespace {

void WriteModule(HANDLE hFile, int number, const BYTE* base)
{
    IMAGE_DOS_HEADER dos;
    IMAGE_NT_HEADERS nt;
    // The caller has looked at the signatures alone; the complete headers are needed here because
    // their fields are printed.
    if (!KorReadMemory(base, &dos, sizeof(dos)) || dos.e_magic != IMAGE_DOS_SIGNATURE ||
        !KorReadMemory(base + dos.e_lfanew, &nt, sizeof(nt)) || nt.Signature != IMAGE_NT_SIGNATURE)
        return;

    char path[MAX_PATH] = "";
    GetModuleFileNameA(reinterpret_cast<HMODULE>(const_cast<BYTE*>(base)), path, MAX_PATH);
    KorCrashReportPrintf(hFile, "Module %d\r\n", number);
    KorCrashReportPrintf(hFile, "%s\r\n", path);
    KorCrashReportPrintf(hFile, "Image Base: 0x" KOR_PTR "  Image Size: 0x%08x\r\n", P(nt.OptionalHeader.ImageBase),
                         nt.OptionalHeader.SizeOfImage);
    KorCrashReportPrintf(hFile, "Checksum:   0x%08x  Time Stamp: 0x%08x\r\n", nt.OptionalHeader.CheckSum,
                         nt.FileHeader.TimeDateStamp);

    // A file that cannot be opened is listed with size 0 and no time.
    DWORD fileSize = 0;
    CString fileTime;
    HANDLE hModuleFile = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                     nullptr);
    if (hModuleFile != INVALID_HANDLE_VALUE) {
        fileSize = GetFileSize(hModuleFile, nullptr);
        FILETIME lastWrite;
        if (GetFileTime(hModuleFile, nullptr, nullptr, &lastWrite))
            fileTime = KorFormatFileDateTime(lastWrite);
        CloseHandle(hModuleFile);
    }
    KorCrashReportPrintf(hFile, "File Size:  %-10d  File Time:  %s\r\n", fileSize, static_cast<LPCSTR>(fileTime));

    // Static to spare the crashing thread's stack; the handler runs once.
    static KorModuleVersionInfo version;
    // The static record still holds the previous module's data, which would otherwise show up
    // under a module that has no version block.
    version = KorModuleVersionInfo();
    version.Load(path);
    KorCrashReportPrintf(hFile, "Version Information:\r\n");
    // The fields hold up to 518 characters; the cut to 198 keeps each line far below the 1023 that
    // one print call is sure to have.
    KorCrashReportPrintf(hFile, "   Company:    %.198s\r\n", version.companyName);
    KorCrashReportPrintf(hFile, "   Product:    %.198s\r\n", version.productName);
    KorCrashReportPrintf(hFile, "   FileDesc:   %.198s\r\n", version.fileDescription);
    KorCrashReportPrintf(hFile, "   FileVer:    %d.%d.%d.%d\r\n", version.fileVersion[0], version.fileVersion[1],
                         version.fileVersion[2], version.fileVersion[3]);
    KorCrashReportPrintf(hFile, "   ProdVer:    %d.%d.%d.%d\r\n", version.productVersion[0], version.productVersion[1],
                         version.productVersion[2], version.productVersion[3]);
    // Only the first image found, the one at the lowest address, gets a language line.
    if (number == 1)
        KorCrashReportPrintf(hFile, "   Language:   %d\r\n", LOWORD(version.translation));
    KorCrashReportPrintf(hFile, "\r\n");
}

}  // namespace

// Finds images by walking the address space region by region and testing for the DOS and NT
// signatures, without asking the loader for its module list. The modules are therefore numbered by
// rising address, not by load order.
void KorWriteModuleList(HANDLE hFile)
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const BYTE* end = static_cast<const BYTE*>(system.lpMaximumApplicationAddress);
    const BYTE* lastBase = nullptr;
    int number = 0;
    for (const BYTE* address = nullptr; address < end;) {
        MEMORY_BASIC_INFORMATION info;
        if (VirtualQuery(address, &info, sizeof(info)) == 0) {
            // Steps on by 64 KB so that the walk cannot stay at an address that cannot be queried.
            address += 0x10000;
            continue;
        }
        const BYTE* base = static_cast<const BYTE*>(info.AllocationBase);
        // The sections of an image are separate regions with the same AllocationBase. As the walk
        // only goes upwards, requiring a higher base than the last one examines each allocation
        // once, at its first committed region.
        if (info.State == MEM_COMMIT && base > lastBase) {
            lastBase = base;
            IMAGE_DOS_HEADER dos;
            if (KorReadMemory(base, &dos, sizeof(dos)) && dos.e_magic == IMAGE_DOS_SIGNATURE) {
                DWORD signature = 0;
                // e_lfanew is whatever the memory holds, since data may begin with the DOS
                // signature by chance; a wild offset makes this read fail and the allocation is
                // passed over.
                if (KorReadMemory(base + dos.e_lfanew, &signature, sizeof(signature)) &&
                    signature == IMAGE_NT_SIGNATURE)
                    WriteModule(hFile, ++number, base);
            }
        }
        address = static_cast<const BYTE*>(info.BaseAddress) + info.RegionSize;
    }
}
