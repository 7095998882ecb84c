// The raw AAC access units of an ADTS stream, for the tests that push AAC.
#pragma once

#include <string>
#include <vector>

// The access units of an ADTS stream without their headers, and the
// AudioSpecificConfig that the headers describe.
std::vector<std::string> AdtsAccessUnits(const std::string& bytes, std::vector<unsigned char>& config);
