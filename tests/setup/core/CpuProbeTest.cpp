#include "CpuProbe.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SetupCpuProbe, ReportedFeaturesFromTheCpuidBits)
{
    struct Case
    {
        uint32_t edx1;
        uint32_t extendedEdx;
        uint32_t mask;
    } cases[] = {
        {0, 0, 0},
        {1u << 23, 0, kCpuMmx},
        {1u << 25, 0, kCpuSse},
        {1u << 26, 0, kCpuSse2},  // SSE2 counts as reported whatever else is there
        {(1u << 23) | (1u << 25) | (1u << 26), 1u << 31, kCpuMmx | kCpuSse | kCpuSse2 | kCpu3DNow},
        {1u << 31, 1u << 23, 0},  // the bits of the other leaf mean nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mask, ReportedFeatures(c.edx1, c.extendedEdx)) << std::hex << c.edx1 << ' ' << c.extendedEdx;
}

TEST(SetupCpuProbe, RecordOfThisProcessor)
{
    ASSERT_TRUE(IsCpuidAvailable());
    CpuRecord record;
    std::memset(&record, 0xAB, sizeof record);
    uint32_t reported = FillCpuRecord(&record);
    EXPECT_EQ(reported, FillCpuRecord(nullptr));
    EXPECT_EQ(reported, record.reportedFeatures);
    // Every 64-bit processor has MMX, SSE and SSE2, and runs them.
    EXPECT_EQ(kCpuMmx | kCpuSse | kCpuSse2, reported & (kCpuMmx | kCpuSse | kCpuSse2));
    EXPECT_EQ(reported, record.confirmedFeatures);
    EXPECT_EQ(12u, std::strlen(record.vendor));
    EXPECT_NE(0u, record.family);
    EXPECT_LT(record.model, 16u);
    EXPECT_LT(record.stepping, 16u);
    EXPECT_EQ(15u, record.last);
}

TEST(SetupCpuProbe, AnInstructionThatFaultsGivesFalseAndSetupGoesOn)
{
    // 3DNow! runs exactly where it is reported; elsewhere its instruction
    // faults and the probe says so.
    bool reported = (FillCpuRecord(nullptr) & kCpu3DNow) != 0;
    EXPECT_EQ(reported, ProbeCpuFeature(kCpu3DNow));
    EXPECT_EQ(reported, ProbeCpuFeature(kCpu3DNow));
    EXPECT_TRUE(ProbeCpuFeature(kCpuSse2));
    EXPECT_TRUE(ProbeCpuFeature(kCpuMmx));
    EXPECT_TRUE(ProbeCpuFeature(16));  // nothing to run
}

}  // namespace
