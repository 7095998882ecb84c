/*
 * Walks a buffer of MPEG bytes from start code to start code and gathers each kept stream's first
 * payload bytes and PTS range. ScanMpegBytes steps over packs and packets, ParsePesHeader finds a
 * packet's payload and time, and NotePacket enters them in the MpegScan, which carries the state
 * between calls. The call with fromStart must come first, since only it adds streams; bytes from
 * the end extend those already known.
 */
#include "MpegStreamScan.h"

#include <algorithm>

namespace {

constexpr size_t kHeadBytes = 4096;

// Joins the 33-bit PTS from five bytes, leaving out the marker bit that ends the first, third and
// fifth: 21 00 05 BF 21 gives 65536 + 24448 + 16 = 90000, one second.
LONGLONG ReadPts(const BYTE* p)
{
    return (static_cast<LONGLONG>(p[0] & 0x0E) << 29) | (static_cast<LONGLONG>(p[1]) << 22) |
           (static_cast<LONGLONG>(p[2] & 0xFE) << 14) | (static_cast<LONGLONG>(p[3]) << 7) | (p[4] >> 1);
}

bool IsKeptStream(BYTE id)
{
    return id == 0xBD || (id >= 0xC0 && id <= 0xEF);
}

// The PES header of an MPEG-1 or MPEG-2 packet: payload offset and PTS.
bool ParsePesHeader(const BYTE* packet, size_t length, size_t& payload, LONGLONG& pts)
{
    pts = -1;
    if (length > 9 && (packet[6] & 0xC0) == 0x80) {
        payload = 9 + packet[8];
        if ((packet[7] & 0x80) && length >= 14)
            pts = ReadPts(packet + 9);
        return payload <= length;
    }
    // MPEG-1 gives no header length: 0xFF stuffing comes first, then an optional two-byte buffer
    // size marked by the bits 01, then the times.
    size_t at = 6;
    while (at < length && packet[at] == 0xFF)
        ++at;
    if (at < length && (packet[at] & 0xC0) == 0x40)
        at += 2;
    if (at >= length)
        return false;
    if ((packet[at] & 0xE0) == 0x20 && at + 5 <= length) {
        pts = ReadPts(packet + at);
        at += (packet[at] & 0x10) ? 10 : 5;
    } else {
        ++at;
    }
    payload = at;
    return payload <= length;
}

void NotePacket(MpegScan& scan, BYTE id, const BYTE* payload, size_t size, LONGLONG pts, bool fromStart)
{
    BYTE substream = 0;
    if (id == 0xBD) {
        if (size == 0)
            return;
        substream = payload[0];
    }
    const int key = (id << 8) | substream;
    auto found = scan.streams.find(key);
    if (found == scan.streams.end()) {
        if (!fromStart)
            return;
        MpegStreamInfo info;
        info.streamId = id;
        info.substreamId = substream;
        found = scan.streams.emplace(key, info).first;
    }
    MpegStreamInfo& stream = found->second;
    if (fromStart && stream.head.size() < kHeadBytes)
        stream.head.insert(stream.head.end(), payload, payload + std::min(size, kHeadBytes - stream.head.size()));
    if (pts >= 0) {
        // Packets come in decoding order, so a later one near the start can hold a lower PTS;
        // bytes from the end must not move a known start.
        if (stream.firstPts < 0 || (fromStart && pts < stream.firstPts))
            stream.firstPts = pts;
        if (pts > stream.lastPts)
            stream.lastPts = pts;
    }
}

bool ScanElementary(const BYTE* data, size_t size, MpegScan& scan)
{
    scan.elementary = true;
    MpegStreamInfo& video = scan.streams[0xE000];
    video.streamId = 0xE0;
    video.head.assign(data, data + std::min(size, kHeadBytes));
    for (size_t at = 0; at + 4 <= size; ++at)
        if (data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1 && data[at + 3] == 0)
            ++scan.pictures;
    return true;
}

}  // namespace

bool ScanMpegBytes(const BYTE* data, size_t size, bool fromStart, MpegScan& scan)
{
    if (fromStart && size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0xB3)
        return ScanElementary(data, size, scan);
    if (scan.elementary)
        return true;
    bool sawPack = false;
    size_t at = 0;
    while (at + 6 <= size) {
        if (!(data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1)) {
            ++at;
            continue;
        }
        const BYTE code = data[at + 3];
        if (code == 0xBA) {
            sawPack = true;
            if (at + 14 <= size && (data[at + 4] & 0xC0) == 0x40) {
                scan.mpeg2 = true;
                // The low three bits count the stuffing bytes after the 14-byte header.
                at += 14 + (data[at + 13] & 0x07);
            } else {
                at += 12;
            }
            continue;
        }
        if (code == 0xB9) {
            at += 4;
            continue;
        }
        if (code < 0xBB) {
            ++at;
            continue;
        }
        // The length field counts the bytes after itself, so 07 EC gives 6 + 2028 = 2034. A packet
        // cut off by the buffer's end is not noted, and the step past it ends the loop.
        const size_t length = 6 + ((static_cast<size_t>(data[at + 4]) << 8) | data[at + 5]);
        if (IsKeptStream(code) && at + length <= size) {
            size_t payload = 0;
            LONGLONG pts = -1;
            if (ParsePesHeader(data + at, length, payload, pts))
                NotePacket(scan, code, data + at + payload, length - payload, pts, fromStart);
        }
        at += length;
    }
    return sawPack || !fromStart;
}
