/*
 * Decodes MPEG audio frame headers and uses the computed frame length to step from one frame to
 * the next through a byte stream. CMpegFrameSplitter::Feed collects bytes in m_pending, tries a
 * header at each position through FrameAt and hands out whole frames. The first accepted pair of
 * frames fixes m_format, and later headers must agree with it. Bytes of an unfinished frame stay
 * in m_pending for the next call.
 */
#include "MpegAudioFrame.h"

namespace {

// Kbit/s by bit-rate index 1..14: MPEG-1 layers 1, 2, 3, then MPEG-2/2.5 layer 1 and layers 2 and 3.
const int kBitrates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
const int kSampleRates[3] = {44100, 48000, 32000};

// The splitter keeps no more than this while it looks for a frame.
const size_t kMaxSearch = 8192;

// Bit rate, channels and padding are left out because they may change from frame to frame within
// one stream.
bool SameStream(const MpegFrameHeader& a, const MpegFrameHeader& b)
{
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

}  // namespace

// The caller must provide four readable bytes at p; header is written only on success.
bool ParseMpegFrameHeader(const uint8_t* p, MpegFrameHeader& header)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const int versionBits = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    // These values are reserved, or, for bit-rate index 0, give no frame length. Refusing them
    // here also keeps the table lookups below in range and the divisor above zero.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;

    MpegFrameHeader h;
    h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    h.layer = 4 - layerBits;
    const int table = h.version == 1 ? h.layer - 1 : h.layer == 1 ? 3 : 4;
    h.bitrateKbps = kBitrates[table][bitrateIndex];
    // MPEG-2 halves the MPEG-1 rates and MPEG-2.5 quarters them: 44100 becomes 22050 or 11025.
    h.sampleRate = kSampleRates[rateIndex] / (h.version == 1 ? 1 : h.version == 2 ? 2 : 4);
    h.channels = (p[3] >> 6) == 3 ? 1 : 2;
    const int padding = (p[2] >> 1) & 1;
    // Layer 1 counts its length in 4-byte slots, so the division comes before the multiplication
    // by 4. The bytes FF FB 90 00 mean MPEG-1 layer 3, 128 kbit/s, 44100 Hz: 144 * 128 * 1000 /
    // 44100 gives 417 bytes, or 418 with the padding bit set.
    if (h.layer == 1) {
        h.samplesPerFrame = 384;
        h.frameBytes = (12 * h.bitrateKbps * 1000 / h.sampleRate + padding) * 4;
    } else {
        const bool halfFrame = h.layer == 3 && h.version != 1;
        h.samplesPerFrame = halfFrame ? 576 : 1152;
        h.frameBytes = (halfFrame ? 72 : 144) * h.bitrateKbps * 1000 / h.sampleRate + padding;
    }
    header = h;
    return true;
}

bool CMpegFrameSplitter::FrameAt(size_t offset, MpegFrameHeader& header) const
{
    if (offset + 4 > m_pending.size())
        return false;
    if (!ParseMpegFrameHeader(reinterpret_cast<const uint8_t*>(m_pending.data()) + offset, header))
        return false;
    // After synchronisation this rejects chance sync patterns in damaged data that decode to
    // another format.
    return !m_synchronised || SameStream(header, m_format);
}

void CMpegFrameSplitter::Feed(const uint8_t* data, size_t size, std::vector<std::string>& frames)
{
    m_pending.append(reinterpret_cast<const char*>(data), size);
    size_t pos = 0;
    while (pos + 4 <= m_pending.size()) {
        MpegFrameHeader header;
        // Moving on by a single byte finds a frame at any offset. The count grows over several
        // calls until a frame resets it.
        if (!FrameAt(pos, header)) {
            ++pos;
            ++m_skipped;
            continue;
        }
        const size_t next = pos + static_cast<size_t>(header.frameBytes);
        if (!m_synchronised) {
            // A frame counts only when the next one follows where it ends.
            if (next + 4 > m_pending.size())
                break;
            MpegFrameHeader following;
            if (!ParseMpegFrameHeader(reinterpret_cast<const uint8_t*>(m_pending.data()) + next, following) ||
                !SameStream(header, following)) {
                ++pos;
                ++m_skipped;
                continue;
            }
            m_synchronised = true;
            m_format = header;
        }
        // An incomplete frame is left at pos, so its header is read again once more bytes have
        // arrived.
        if (next > m_pending.size())
            break;
        frames.push_back(m_pending.substr(pos, static_cast<size_t>(header.frameBytes)));
        m_skipped = 0;
        pos = next;
    }
    m_pending.erase(0, pos);
    if (m_pending.size() > kMaxSearch && !m_synchronised) {
        m_skipped += m_pending.size() - kMaxSearch;
        m_pending.erase(0, m_pending.size() - kMaxSearch);
    }
}
