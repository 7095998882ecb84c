// The MPEG decoders find the bytes of an MPEG-1 packet behind every form of
// header, and refuse samples that are no well-formed packet of their kind
// without reading past them.
#include "Mpeg1Packet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Header fields that follow the length field, kept apart so that cases can chain them: 1 byte for
// no time, 5 for a PTS, 10 for a PTS with a DTS, 2 for the STD buffer field. Changing a length
// here shifts the header sizes expected in the table below.
const Bytes kNoTime = {0x0F};
const Bytes kPts = {0x21, 0x00, 0x05, 0xBF, 0x21};
const Bytes kPtsDts = {0x31, 0x00, 0x05, 0xBF, 0x21, 0x11, 0x00, 0x05, 0xA9, 0x81};
const Bytes kStd = {0x60, 0x2E};
const Bytes kPayload = {0x00, 0x00, 0x01, 0xB3, 0x0A, 0x00};

// The left operand is a copy, so the shared constants stay unchanged and a chain such as kStd +
// kPts grows that copy.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Stuffing(size_t count)
{
    return Bytes(count, 0xFF);
}

// A packet of the stream with the header fields and payload, its length
// field telling what follows it, less cut bytes at its end.
Bytes Packet(uint8_t stream, const Bytes& header, const Bytes& payload = kPayload, int lengthChange = 0, size_t cut = 0)
{
    // A negative lengthChange wraps in the unsigned sum and still comes out right: 5 + 6 - 1 gives
    // 10 for a PTS packet with 11 bytes after its length field.
    const size_t length = header.size() + payload.size() + lengthChange;
    Bytes packet = Bytes{0x00, 0x00, 0x01, stream, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)} +
                   header + payload;
    // The cut comes after the length is written, so the field still claims the bytes that are
    // gone.
    packet.resize(packet.size() - cut);
    return packet;
}

struct HeaderCase
{
    const char* name;
    Bytes sample;
    bool taken;
    size_t headerSize;  // of a taken sample: where its payload starts
};

// GoogleTest prints the parameter of a case through this, so a failure shows the name and not a
// dump of the struct.
std::ostream& operator<<(std::ostream& out, const HeaderCase& c)
{
    return out << c.name;
}

class Mpeg1PacketHeader : public testing::TestWithParam<HeaderCase>
{
};

// In a taken sample the payload runs to the last byte, so offset and size must add up to the
// sample's size. For a refused one the contents of payload are not looked at.
TEST_P(Mpeg1PacketHeader, FindsThePayloadOrRefusesTheSample)
{
    const HeaderCase& c = GetParam();
    Mpeg1Payload payload;
    ASSERT_EQ(c.taken, FindMpeg1Payload(c.sample.data(), c.sample.size(), Mpeg1Stream::Video, payload));
    if (c.taken) {
        EXPECT_EQ(c.headerSize, payload.offset);
        EXPECT_EQ(c.sample.size() - c.headerSize, payload.size);
    }
}

// The header sizes include the 6 bytes of start code, stream id and length: 16 stuffing bytes and
// the no-time byte give 6 + 16 + 1 = 23. One stuffing byte more turns the case into a refusal.
// Refused cases carry a 0 that the test does not read.
INSTANTIATE_TEST_SUITE_P(
    Forms, Mpeg1PacketHeader,
    testing::Values(
        HeaderCase{"no time", Packet(0xE0, kNoTime), true, 7},
        HeaderCase{"stuffing", Packet(0xE0, Stuffing(3) + kNoTime), true, 10},
        HeaderCase{"the most stuffing", Packet(0xE0, Stuffing(16) + kNoTime), true, 23},
        HeaderCase{"STD buffer field", Packet(0xE0, kStd + kNoTime), true, 9},
        HeaderCase{"PTS", Packet(0xE0, kPts), true, 11}, HeaderCase{"PTS and DTS", Packet(0xE0, kPtsDts), true, 16},
        HeaderCase{"stuffing, STD buffer field, PTS", Packet(0xE0, Stuffing(2) + kStd + kPts), true, 15},
        HeaderCase{"stuffing, STD buffer field, PTS and DTS", Packet(0xE0, Stuffing(1) + kStd + kPtsDts), true, 19},
        HeaderCase{"the last video stream", Packet(0xEF, kPts), true, 11},
        HeaderCase{"no payload", Packet(0xE0, kPtsDts, {}), true, 16},
        HeaderCase{"too much stuffing", Packet(0xE0, Stuffing(17) + kNoTime), false, 0},
        HeaderCase{"audio stream", Packet(0xC0, kPts), false, 0},
        HeaderCase{"padding stream", Packet(0xBE, kNoTime), false, 0},
        HeaderCase{"pack header", Packet(0xBA, kNoTime), false, 0},
        HeaderCase{"wrong start code", Bytes{0x00, 0x00, 0x02, 0xE0, 0x00, 0x01, 0x0F}, false, 0},
        HeaderCase{"start code only", Bytes{0x00, 0x00, 0x01, 0xE0}, false, 0},
        HeaderCase{"empty sample", Bytes{}, false, 0},
        HeaderCase{"length beyond the sample", Packet(0xE0, kPts, kPayload, 0, 1), false, 0},
        HeaderCase{"bytes after the packet", Packet(0xE0, kPts, kPayload, -1), false, 0},
        HeaderCase{"header of stuffing only", Packet(0xE0, Stuffing(4), {}), false, 0},
        HeaderCase{"header ends in the STD buffer field", Packet(0xE0, kStd, {}), false, 0},
        HeaderCase{"header ends in the PTS", Packet(0xE0, {0x21, 0x00, 0x05}, {}), false, 0},
        HeaderCase{"header ends in the DTS", Packet(0xE0, {0x31, 0x00, 0x05, 0xBF, 0x21, 0x11, 0x00}, {}), false, 0},
        HeaderCase{"PTS without its marker bits", Packet(0xE0, {0x20, 0x00, 0x04, 0xBF, 0x20}), false, 0},
        HeaderCase{"DTS of the wrong prefix", Packet(0xE0, Bytes{0x31, 0x00, 0x05, 0xBF, 0x21} + kPts), false, 0},
        HeaderCase{"two STD buffer fields", Packet(0xE0, kStd + kStd + kNoTime), false, 0},
        HeaderCase{"stuffing after the STD buffer field", Packet(0xE0, kStd + Stuffing(1) + kNoTime), false, 0},
        HeaderCase{"unknown flags", Packet(0xE0, {0x80}), false, 0}));

// The size is not zero, so the refusal has to come from the pointer.
TEST(Mpeg1PacketHeader, ANullSampleIsRefused)
{
    Mpeg1Payload payload;
    EXPECT_FALSE(FindMpeg1Payload(nullptr, 7, Mpeg1Stream::Video, payload));
}

TEST(Mpeg1PacketHeader, EachKindTakesItsOwnStreamIds)
{
    // The ids lie at the ends of the ranges and just beyond: E0 and EF against F0 for video, C0
    // and DF against BF and E0 for audio.
    const struct
    {
        uint8_t id;
        Mpeg1Stream kind;
        bool taken;
    } cases[] = {
        {0xE0, Mpeg1Stream::Video, true},  {0xEF, Mpeg1Stream::Video, true},  {0xC0, Mpeg1Stream::Video, false},
        {0xF0, Mpeg1Stream::Video, false}, {0xC0, Mpeg1Stream::Audio, true},  {0xDF, Mpeg1Stream::Audio, true},
        {0xE0, Mpeg1Stream::Audio, false}, {0xBD, Mpeg1Stream::Audio, false}, {0xBF, Mpeg1Stream::Audio, false},
    };
    for (const auto& c : cases) {
        // Without the cast to int the id would print as a character.
        SCOPED_TRACE(testing::Message() << std::hex << int(c.id)
                                        << (c.kind == Mpeg1Stream::Audio ? " audio" : " video"));
        const Bytes sample = Packet(c.id, kPts);
        // The call changes data and size in place, so they are separate variables and sample stays
        // whole for the comparison.
        const uint8_t* data = sample.data();
        size_t size = sample.size();
        EXPECT_EQ(c.taken, TakeMpeg1Payload(data, size, c.kind));
        // A taken sample is narrowed to its payload; a refused one stays as it was.
        EXPECT_EQ(c.taken ? kPayload : sample, Bytes(data, data + size));
    }
}

}  // namespace
