/*
 * Walks an ADTS stream header by header, cutting out the payloads, and stops at the first header
 * that doesn't hold up.
 */
#include "AdtsAccessUnits.h"

std::vector<std::string> AdtsAccessUnits(const std::string& bytes, std::vector<unsigned char>& config)
{
    std::vector<std::string> units;
    for (size_t at = 0; at + 7 <= bytes.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const size_t header = (p[1] & 1) ? 7 : 9;
        // The 13-bit length spans three bytes and counts the header too.
        const size_t length = ((p[3] & 3) << 11) | (p[4] << 3) | (p[5] >> 5);
        if (p[0] != 0xFF || (p[1] & 0xF0) != 0xF0 || length < header || at + length > bytes.size())
            break;
        const int objectType = (p[2] >> 6) + 1;
        const int rateIndex = (p[2] >> 2) & 0xF;
        const int channels = ((p[2] & 1) << 2) | (p[3] >> 6);
        // Object type 2, rate index 4 and 2 channels give 0x12 0x10; the last header read wins.
        config = {static_cast<unsigned char>(objectType << 3 | rateIndex >> 1),
                  static_cast<unsigned char>((rateIndex & 1) << 7 | channels << 3)};
        units.push_back(bytes.substr(at + header, length - header));
        at += length;
    }
    return units;
}
