// The two classes of the test module DSLibTestPair.ax.
#pragma once

#include <objbase.h>

// {5A0C7E11-9D3B-4C2E-8F61-7B2D4E9A1C01}
inline constexpr CLSID CLSID_DSLibTestPairA = {
    0x5A0C7E11, 0x9D3B, 0x4C2E, {0x8F, 0x61, 0x7B, 0x2D, 0x4E, 0x9A, 0x1C, 0x01}};
// {5A0C7E11-9D3B-4C2E-8F61-7B2D4E9A1C02}
inline constexpr CLSID CLSID_DSLibTestPairB = {
    0x5A0C7E11, 0x9D3B, 0x4C2E, {0x8F, 0x61, 0x7B, 0x2D, 0x4E, 0x9A, 0x1C, 0x02}};

// The names the filters give themselves.
inline constexpr wchar_t kTestPairNameA[] = L"Test Pair A";
inline constexpr wchar_t kTestPairNameB[] = L"Test Pair B";
