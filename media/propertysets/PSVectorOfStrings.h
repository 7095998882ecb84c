// A list of narrow strings persisted as one attribute, each string followed by
// the separator.
#pragma once

#include <string>
#include <vector>

class CPSVectorOfStrings
{
public:
    std::string m_sSeparator = ";A_Z";
    std::vector<std::string> m_vStrings;
};
