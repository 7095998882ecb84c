// A station address taken apart once for the list's address order: from its
// first digit on (all of it without digits), the numbers before each ".",
// ":" or "/" and the rest after each of them.
#pragma once

#include <afx.h>

#include <vector>

class StationUrlKey
{
public:
    // Points into url, which must outlive the key unchanged.
    explicit StationUrlKey(const CString& url);

    // The addresses' numbers in turn, then the rest of them without case.
    static int Compare(const StationUrlKey& first, const StationUrlKey& second);

private:
    std::vector<LONG> m_numbers;
    // The text from the first digit on, then after each separator.
    std::vector<const char*> m_rests;
};
