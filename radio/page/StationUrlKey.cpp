/*
 * Splits an address once, so that sorting can compare numbers by value: "10.2/" comes before
 * "10.10/" because 2 is less than 10.
 */
#include "StationUrlKey.h"

#include <StationEntry.h>

#include <mbstring.h>

#include <string_view>

StationUrlKey::StationUrlKey(const CString& url)
{
    std::string_view rest(url.str());
    const size_t digit = rest.find_first_of("0123456789");
    if (digit != std::string_view::npos)
        rest.remove_prefix(digit);
    // Only the start of the view moves, so each stored pointer runs on to the end of the address.
    m_rests.push_back(rest.data());
    for (size_t separator; (separator = rest.find_first_of(".:/")) != std::string_view::npos;) {
        // The number ends at its separator at the latest.
        m_numbers.push_back(ParseStationNumber(rest.data()));
        rest.remove_prefix(separator + 1);
        m_rests.push_back(rest.data());
    }
}

int StationUrlKey::Compare(const StationUrlKey& first, const StationUrlKey& second)
{
    for (size_t k = 0;; ++k) {
        // m_rests holds one entry more than m_numbers, so k is a valid index in both when either
        // runs out of numbers.
        if (k == first.m_numbers.size() || k == second.m_numbers.size())
            return _mbsicmp(reinterpret_cast<const unsigned char*>(first.m_rests[k]),
                            reinterpret_cast<const unsigned char*>(second.m_rests[k]));
        if (first.m_numbers[k] != second.m_numbers[k])
            return first.m_numbers[k] < second.m_numbers[k] ? -1 : 1;
    }
}
