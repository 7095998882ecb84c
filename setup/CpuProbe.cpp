/*
 * Finds out what the processor claims through CPUID and then tries each claimed feature by running
 * one of its instructions. RunsWithoutFault installs a vectored handler around that instruction;
 * on a fault, SkipProbeFault steps over it and leaves a flag behind. The two communicate through
 * the thread-local variables, so probes on different threads do not disturb each other.
 * FillCpuRecord ties it together, and makes sure that CPUID itself runs before using it.
 */
#include "CpuProbe.h"

#include <windows.h>
#include <cpuid.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// While a probe runs on this thread, a fault in its one instruction (of the
// given length) is skipped and remembered.
thread_local volatile bool t_probing = false;
// Volatile, because the handler changes it outside the control flow the compiler sees.
thread_local volatile bool t_faulted = false;
thread_local volatile unsigned t_length = 0;

// A vectored handler sees the exceptions of the whole process, so those raised outside a probe on
// this thread are passed on.
LONG CALLBACK SkipProbeFault(EXCEPTION_POINTERS* info)
{
    if (!t_probing)
        return EXCEPTION_CONTINUE_SEARCH;
    t_faulted = true;
    // One fault per probe: a further one is no longer skipped here.
    t_probing = false;
#ifdef _WIN64
    // Execution resumes at the next instruction. The length must be exact, or the processor would
    // continue in the middle of one.
    info->ContextRecord->Rip += t_length;
#else
    info->ContextRecord->Eip += t_length;
#endif
    return EXCEPTION_CONTINUE_EXECUTION;
}

template <typename Instruction>
bool RunsWithoutFault(unsigned length, Instruction instruction)
{
    // The 1 puts the handler at the front of the list, ahead of those already registered.
    PVOID handler = AddVectoredExceptionHandler(1, SkipProbeFault);
    if (!handler)
        return false;
    t_faulted = false;
    t_length = length;
    // Set last, once the flag and the length are ready for the handler.
    t_probing = true;
    instruction();
    t_probing = false;
    RemoveVectoredExceptionHandler(handler);
    return !t_faulted;
}

// The instructions are written as bytes, so that each has the length the
// fault handler skips. A register the compiler may not use for this target
// (the 32-bit build without MMX or SSE code) is not named as clobbered.
#ifdef __MMX__
#define CLOBBERS_MM0 "mm0",
#else
#define CLOBBERS_MM0
#endif
#ifdef __SSE__
// The comma belongs to the macro, so the clobber list stays valid when the macro is empty.
#define CLOBBERS_XMM0 "xmm0",
#else
#define CLOBBERS_XMM0
#endif

// MMX registers overlay the x87 ones; without emms, later floating-point code could find its
// register stack full.
void ClearMmxState()
{
    __asm__ volatile(".byte 0x0f, 0x77" ::: "memory");  // emms
}

struct VendorName
{
    const char* vendor;
    const char* name;
};

const VendorName kVendorNames[] = {
    {"GenuineIntel", "Intel"},   {"AuthenticAMD", "AMD"},   {"CyrixInstead", "Cyrix"},
    {"CentaurHauls", "Centaur"}, {"HygonGenuine", "Hygon"},
};

}  // namespace

bool IsCpuidAvailable()
{
    // The instruction is 2 bytes long. It asks for leaf 0, and its output is ignored, as only the
    // fault matters.
    return RunsWithoutFault(2, [] {
        unsigned eax = 0, ebx, ecx = 0, edx;
        __asm__ volatile(".byte 0x0f, 0xa2" : "+a"(eax), "=b"(ebx), "+c"(ecx), "=d"(edx) : : "memory");  // cpuid
    });
}

bool ProbeCpuFeature(uint32_t feature)
{
    switch (feature) {
    case kCpuMmx: {
        bool ran = RunsWithoutFault(3, [] {
            __asm__ volatile(".byte 0x0f, 0xef, 0xc0" ::: CLOBBERS_MM0 "memory");
        });  // pxor mm0, mm0
        // Only after success: without MMX, emms would itself fault, and no probe is active here to
        // catch it.
        if (ran)
            ClearMmxState();
        return ran;
    }
    case kCpuSse:
        return RunsWithoutFault(3, [] {
            __asm__ volatile(".byte 0x0f, 0x57, 0xc0" ::: CLOBBERS_XMM0 "memory");
        });  // xorps xmm0, xmm0
    case kCpuSse2:
        return RunsWithoutFault(4, [] {
            __asm__ volatile(".byte 0x66, 0x0f, 0x57, 0xc0" ::: CLOBBERS_XMM0 "memory");
        });  // xorpd
    // 3DNow! works in the MMX registers too, so it needs the same cleaning up.
    case kCpu3DNow: {
        bool ran = RunsWithoutFault(4, [] {
            __asm__ volatile(".byte 0x0f, 0x0f, 0xc0, 0x96" ::: CLOBBERS_MM0 "memory");
        });  // pfrcp mm0, mm0
        if (ran)
            ClearMmxState();
        return ran;
    }
    default:
        return RunsWithoutFault(0, [] {});
    }
}

uint32_t ReportedFeatures(uint32_t edx1, uint32_t extendedEdx)
{
    // Translates CPUID's bit positions into CpuFeature values: an edx1 of 0x06800000 has bits 23,
    // 25 and 26 set and gives 1 + 2 + 4 = 7.
    uint32_t mask = 0;
    if (edx1 & (1u << 23))
        mask |= kCpuMmx;
    if (edx1 & (1u << 25))
        mask |= kCpuSse;
    if (edx1 & (1u << 26))
        mask |= kCpuSse2;
    if (extendedEdx & (1u << 31))
        mask |= kCpu3DNow;
    return mask;
}

uint32_t FillCpuRecord(CpuRecord* record)
{
    // Done before the CPUID test, so the caller gets a zeroed record when there is no CPUID.
    if (record)
        std::memset(record, 0, sizeof *record);
    if (!IsCpuidAvailable())
        return 0;

    unsigned eax, ebx, ecx, edx;
    __cpuid(0, eax, ebx, ecx, edx);
    char vendor[13] = {};
    // CPUID delivers the vendor text in the order EBX, EDX, ECX; the 13th byte stays 0 and ends
    // the string.
    std::memcpy(vendor, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);

    unsigned signature, edx1;
    __cpuid(1, signature, ebx, ecx, edx1);
    unsigned highestExtended;
    __cpuid(0x80000000u, highestExtended, ebx, ecx, edx);
    unsigned extendedEdx = 0;
    // Bit 31 in the answer shows that extended leaves exist; otherwise extendedEdx stays 0 and
    // 3DNow! counts as not reported.
    if (highestExtended & 0x80000000u)
        __cpuid(0x80000001u, eax, ebx, ecx, extendedEdx);

    uint32_t reported = ReportedFeatures(edx1, extendedEdx);
    uint32_t confirmed = 0;
    // Only reported features are tried, so the confirmed mask is a subset of the reported one.
    for (uint32_t feature : {kCpuMmx, kCpu3DNow, kCpuSse, kCpuSse2})
        if ((reported & feature) && ProbeCpuFeature(feature))
            confirmed |= feature;

    if (record) {
        record->reportedFeatures = reported;
        record->confirmedFeatures = confirmed;
        record->family = (signature >> 8) & 0xF;
        if (record->family == 15)
            record->family = ((signature >> 20) & 0xFF) * 16 + 15;
        record->model = (signature >> 4) & 0xF;
        record->stepping = signature & 0xF;
        std::memcpy(record->vendor, vendor, sizeof record->vendor);
        // Stays null for a vendor not in the table, which leads to "Unknown" below.
        const char* name = nullptr;
        for (const VendorName& known : kVendorNames)
            if (std::strcmp(known.vendor, vendor) == 0)
                name = known.name;
        if (name)
            std::snprintf(record->name, sizeof record->name, "%s family %u model %u", name,
                          static_cast<unsigned>(record->family), static_cast<unsigned>(record->model));
        else
            std::strcpy(record->name, "Unknown");
        record->last = 15;
    }
    // A caller that needs the features that really ran must pass a record and read
    // confirmedFeatures.
    return reported;
}
