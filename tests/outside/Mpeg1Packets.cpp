/*
 * Cuts an elementary stream into MPEG-1 packets and, on request, mixes in malformed ones.
 * Mpeg1Packets picks a header form by the packet's index and lets Mpeg1Packet put the start code,
 * stream id and length before it. The well-formed packets alone, in order, carry the whole stream,
 * so a malformed one repeats bytes and replaces none.
 */
#include "Mpeg1Packets.h"

std::string Mpeg1Packet(const std::string& header, const std::string& payload, char streamId)
{
    const size_t length = header.size() + payload.size();
    // The prefix needs its explicit count because it starts with a zero byte. The length goes high
    // byte first: 2014, the longest header with a full payload, becomes 07 DE.
    return std::string("\0\0\1", 3) + streamId + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) +
           header + payload;
}

std::vector<std::string> Mpeg1Packets(const std::string& stream, char streamId, bool broken)
{
    // A PTS alone has the prefix 0010; followed by a DTS (0001), 0011.
    const std::string pts("\x21\x00\x05\xBF\x21", 5), ptsWithDts("\x31\x00\x05\xBF\x21", 5),
        dts("\x11\x00\x05\xA9\x81", 5), buffer("\x60\x2E", 2);
    const std::string noTime = "\x0F";
    const std::string headers[] = {noTime,           std::string(3, '\xFF') + noTime,
                                   buffer + noTime,  pts,
                                   ptsWithDts + dts, std::string(2, '\xFF') + buffer + ptsWithDts + dts};
    // Audio ids (C0..DF) and video ids (E0..EF) differ in one bit.
    const char otherKind = static_cast<char>(streamId ^ 0x20);
    std::vector<std::string> packets;
    for (size_t at = 0, index = 0; at < stream.size(); at += 2000, ++index) {
        const std::string payload = stream.substr(at, 2000);
        const std::string packet = Mpeg1Packet(headers[index % 6], payload, streamId);
        // Indexes 0, 3, 6, 9 and 12 bring the five malformed kinds in turn, so a stream must
        // exceed 24000 bytes to meet them all.
        if (broken && index % 3 == 0) {
            const std::string malformed[] = {
                Mpeg1Packet(pts, payload, otherKind),                                     // the other kind's packet
                Mpeg1Packet(std::string(17, '\xFF') + noTime, payload, streamId),         // too much stuffing
                packet.substr(0, packet.size() - 1),                                      // cut short
                packet + '\0',                                                            // bytes after it
                Mpeg1Packet(std::string("\x20\x00\x04\xBF\x20", 5), payload, streamId)};  // no marker bits
            packets.push_back(malformed[index / 3 % 5]);
        }
        packets.push_back(packet);
    }
    return packets;
}
