/*
 * Rewrites H.264 start-code data into the length-prefixed form. Both public functions first split
 * the input with SplitNalUnits, whose units only point into the caller's buffer, and then copy the
 * bytes out, so the results do not depend on that buffer.
 */
#include "AvcBitstream.h"

#include <cstdint>

namespace {

struct NalUnit
{
    const BYTE* data;
    size_t size;
};

// The units between the start codes (00 00 01, also after a further zero);
// the zeros before the next start code belong to no unit.
std::vector<NalUnit> SplitNalUnits(const BYTE* data, size_t size)
{
    // For 00 00 00 01 65 88 00 00 00 01 41, the start codes match at 1 and 7. The first unit
    // begins at 4, and its end moves back from 7 to 6, giving 65 88; the second is 41. Bytes
    // before the first start code are skipped, and adjacent start codes give an empty unit.
    std::vector<NalUnit> units;
    size_t begin = SIZE_MAX;
    size_t at = 0;
    while (at + 3 <= size) {
        if (data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1) {
            if (begin != SIZE_MAX) {
                size_t end = at;
                while (end > begin && data[end - 1] == 0)
                    --end;
                units.push_back({data + begin, end - begin});
            }
            at += 3;
            begin = at;
        } else {
            ++at;
        }
    }
    if (begin != SIZE_MAX && begin < size)
        units.push_back({data + begin, size - begin});
    return units;
}

void AppendBigEndian(std::vector<BYTE>& out, size_t value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<BYTE>(value >> shift));
}

}  // namespace

std::vector<BYTE> AvcConfigFromStartCodes(const BYTE* data, size_t size)
{
    const NalUnit* sps = nullptr;
    const NalUnit* pps = nullptr;
    const std::vector<NalUnit> units = SplitNalUnits(data, size);
    for (const NalUnit& unit : units) {
        // The low five bits of a unit's first byte are its type: 7 is an SPS, 8 a PPS. An empty
        // unit counts as type 0. An SPS needs four bytes because bytes 1 to 3 are copied into the
        // record, and 0xFFFF is the most its two-byte length can hold.
        const int type = unit.size ? unit.data[0] & 0x1F : 0;
        if (type == 7 && !sps && unit.size >= 4 && unit.size <= 0xFFFF)
            sps = &unit;
        else if (type == 8 && !pps && unit.size <= 0xFFFF)
            pps = &unit;
    }
    if (!sps || !pps)
        return {};
    std::vector<BYTE> record = {1, sps->data[1], sps->data[2], sps->data[3], 0xFF, 0xE1};
    AppendBigEndian(record, sps->size, 2);
    record.insert(record.end(), sps->data, sps->data + sps->size);
    record.push_back(1);
    AppendBigEndian(record, pps->size, 2);
    record.insert(record.end(), pps->data, pps->data + pps->size);
    return record;
}

std::string LengthPrefixedFromStartCodes(const BYTE* data, size_t size)
{
    std::vector<BYTE> out;
    // A three-byte start code becomes a four-byte length, so the output can outgrow the input by a
    // byte per unit; the spare 16 bytes cover the usual few.
    out.reserve(size + 16);
    for (const NalUnit& unit : SplitNalUnits(data, size)) {
        AppendBigEndian(out, unit.size, 4);
        out.insert(out.end(), unit.data, unit.data + unit.size);
    }
    return std::string(out.begin(), out.end());
}
