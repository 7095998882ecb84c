// The processor probe: which of MMX, SSE, SSE2 and 3DNow! the processor
// reports, and which of them run.
#pragma once

#include <cstdint>

enum CpuFeature : uint32_t {
    kCpuMmx = 1,
    kCpuSse = 2,
    kCpuSse2 = 4,
    kCpu3DNow = 8,
};

struct CpuRecord
{
    char vendor[13];
    char name[48];
    uint32_t family;
    uint32_t model;
    uint32_t stepping;
    uint32_t reportedFeatures;
    uint32_t confirmedFeatures;
    uint32_t last;
};

bool IsCpuidAvailable();

// Runs one instruction of the feature; false when it faults.
bool ProbeCpuFeature(uint32_t feature);

// Fills record (when given) and returns the reported feature mask.
uint32_t FillCpuRecord(CpuRecord* record);

// The mask that the CPUID leaves report, from CPUID 1's EDX and the extended
// EDX (0 when there is none).
uint32_t ReportedFeatures(uint32_t edx1, uint32_t extendedEdx);
