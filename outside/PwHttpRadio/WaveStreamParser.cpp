/*
 * Turns the bytes of a WAV stream, as they arrive in pieces of arbitrary size, into blocks of PCM
 * samples. Feed gathers everything in m_pending; while the state is Header it lets ReadHeader walk
 * the RIFF chunks, and once the "data" chunk is reached it cuts blocks of m_blockBytes. The state
 * moves from Header to Data or to Unsupported, and Unsupported is final. The format and the block
 * size are set before the state becomes Data.
 */
#include "WaveStreamParser.h"

#include <cstring>

namespace {

// A header longer than this is not a stream we take.
const size_t kMaxHeader = 65536;

// Little-endian; the caller makes sure that four bytes exist at this offset. The top byte is
// widened to unsigned before its shift, since 0x80 or more shifted by 24 would not fit an int.
uint32_t Le32(const std::string& s, size_t at)
{
    const auto* p = reinterpret_cast<const uint8_t*>(s.data() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Le16(const std::string& s, size_t at)
{
    const auto* p = reinterpret_cast<const uint8_t*>(s.data() + at);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

// Starts again from offset 12 at each call, because nothing is erased from m_pending until "data"
// is found. So a header split over several calls is simply read again once more of it is there.
bool CWaveStreamParser::ReadHeader()
{
    if (m_pending.size() < 12)
        return false;
    if (m_pending.compare(0, 4, "RIFF") != 0 || m_pending.compare(8, 4, "WAVE") != 0) {
        m_state = State::Unsupported;
        return false;
    }
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= m_pending.size()) {
        const uint32_t chunkSize = Le32(m_pending, pos + 4);
        // Tested before the chunk's size is looked at: the size of "data" is ignored, and all that
        // follows counts as samples. The format must have come first, as the block size depends on
        // it.
        if (m_pending.compare(pos, 4, "data") == 0) {
            if (!haveFormat) {
                m_state = State::Unsupported;
                return false;
            }
            m_pending.erase(0, pos + 8);
            m_state = State::Data;
            return true;
        }
        // Chunks are padded to an even length: a size of 17 at offset 12 puts the next chunk at 12
        // + 8 + 17 + 1 = 38.
        const size_t next = pos + 8 + chunkSize + (chunkSize & 1);
        if (chunkSize > kMaxHeader || next > kMaxHeader) {
            m_state = State::Unsupported;
            return false;
        }
        if (next > m_pending.size())
            return false;
        if (m_pending.compare(pos, 4, "fmt ") == 0) {
            if (chunkSize < 16) {
                m_state = State::Unsupported;
                return false;
            }
            m_format = {};
            m_format.wFormatTag = Le16(m_pending, pos + 8);
            m_format.nChannels = Le16(m_pending, pos + 10);
            m_format.nSamplesPerSec = Le32(m_pending, pos + 12);
            m_format.wBitsPerSample = Le16(m_pending, pos + 22);
            const bool pcm = m_format.wFormatTag == WAVE_FORMAT_PCM &&
                             (m_format.nChannels == 1 || m_format.nChannels == 2) &&
                             (m_format.wBitsPerSample == 8 || m_format.wBitsPerSample == 16) &&
                             m_format.nSamplesPerSec >= 8000 && m_format.nSamplesPerSec <= 96000;
            if (!pcm) {
                m_state = State::Unsupported;
                return false;
            }
            // The alignment and byte rate are computed, not taken from the stream, so they agree
            // with the checked fields.
            m_format.nBlockAlign = static_cast<WORD>(m_format.nChannels * m_format.wBitsPerSample / 8);
            m_format.nAvgBytesPerSec = m_format.nSamplesPerSec * m_format.nBlockAlign;
            // A twentieth of a second in whole frames: 44100 Hz stereo with 16 bits gives 2205 * 4
            // = 8820 bytes. The accepted ranges keep this above zero, which the loop in Feed needs
            // to end.
            m_blockBytes = (m_format.nSamplesPerSec / 20) * m_format.nBlockAlign;
            haveFormat = true;
        }
        pos = next;
    }
    if (m_pending.size() > kMaxHeader)
        m_state = State::Unsupported;
    return false;
}

void CWaveStreamParser::Feed(const uint8_t* data, size_t size, std::vector<std::string>& blocks)
{
    if (m_state == State::Unsupported)
        return;
    m_pending.append(reinterpret_cast<const char*>(data), size);
    if (m_state == State::Header && !ReadHeader())
        return;
    size_t pos = 0;
    while (m_pending.size() - pos >= m_blockBytes) {
        blocks.push_back(m_pending.substr(pos, m_blockBytes));
        pos += m_blockBytes;
    }
    // The cut blocks are erased in one go; a rest shorter than a block waits for the next call.
    m_pending.erase(0, pos);
}
