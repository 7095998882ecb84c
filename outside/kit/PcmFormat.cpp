/*
 * Translates between DirectShow audio types and PcmFormat, and between sample bytes and 32-bit
 * values. PcmFormatOf accepts only formats whose fields agree with each other, so the sample
 * functions can rely on the four known widths. PcmMediaType goes the other way and fills in a
 * default speaker mask where an extensible format has none.
 */
#include "PcmFormat.h"

namespace {

const DWORD kFrontPair = SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT;
const DWORD kBackPair = SPEAKER_BACK_LEFT | SPEAKER_BACK_RIGHT;
const DWORD kSidePair = SPEAKER_SIDE_LEFT | SPEAKER_SIDE_RIGHT;

}  // namespace

bool PcmFormat::operator==(const PcmFormat& other) const
{
    return sampleRate == other.sampleRate && channels == other.channels && bitsPerSample == other.bitsPerSample &&
           channelMask == other.channelMask;
}

bool IsWaveTagSubtype(REFGUID subtype, WORD tag)
{
    // Wave tag subtypes differ from the PCM one only in Data1, so tag 0x0055 gives 00000055
    // followed by the same remainder.
    GUID expected = MEDIASUBTYPE_PCM;
    expected.Data1 = tag;
    return subtype == expected;
}

bool PcmFormatOf(const AM_MEDIA_TYPE& type, PcmFormat& format)
{
    const auto* wave = FormatBlockAs<WAVEFORMATEX>(type, FORMAT_WaveFormatEx);
    if (type.majortype != MEDIATYPE_Audio || !wave)
        return false;
    PcmFormat result;
    result.sampleRate = wave->nSamplesPerSec;
    result.channels = wave->nChannels;
    result.bitsPerSample = wave->wBitsPerSample;
    if (wave->wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
        // Fetched again as the longer structure, since the tag alone does not prove that the block
        // is long enough.
        const auto* extensible = FormatBlockAs<WAVEFORMATEXTENSIBLE>(type, FORMAT_WaveFormatEx);
        // All bits have to be valid: 24 valid bits in a 32-bit container are refused.
        if (!extensible || extensible->SubFormat != MEDIASUBTYPE_PCM ||
            extensible->Samples.wValidBitsPerSample != wave->wBitsPerSample)
            return false;
        result.channelMask = extensible->dwChannelMask;
    } else if (wave->wFormatTag != WAVE_FORMAT_PCM) {
        return false;
    }
    const bool widthKnown = result.bitsPerSample == 8 || result.bitsPerSample == 16 || result.bitsPerSample == 24 ||
                            result.bitsPerSample == 32;
    // The block size has to fit the other fields: 6 channels of 24 bits need 18 bytes.
    if (!widthKnown || result.channels == 0 || result.sampleRate == 0 || wave->nBlockAlign != result.BlockAlign())
        return false;
    // Written only on success, so a refused type leaves the caller's format untouched.
    format = result;
    return true;
}

DWORD DefaultChannelMask(WORD channels)
{
    switch (channels) {
    case 1:
        return SPEAKER_FRONT_CENTER;
    case 2:
        return kFrontPair;
    case 3:
        return kFrontPair | SPEAKER_FRONT_CENTER;
    case 4:
        return kFrontPair | kBackPair;
    case 5:
        return kFrontPair | SPEAKER_FRONT_CENTER | kBackPair;
    case 6:
        return kFrontPair | SPEAKER_FRONT_CENTER | SPEAKER_LOW_FREQUENCY | kBackPair;
    case 8:
        return kFrontPair | SPEAKER_FRONT_CENTER | SPEAKER_LOW_FREQUENCY | kBackPair | kSidePair;
    default:
        // Counts without a default, such as 7, give 0, the same value as a format that names no
        // positions.
        return 0;
    }
}

CMediaType PcmMediaType(const PcmFormat& format)
{
    WAVEFORMATEXTENSIBLE wave = {};
    wave.Format.nChannels = format.channels;
    wave.Format.nSamplesPerSec = format.sampleRate;
    wave.Format.wBitsPerSample = format.bitsPerSample;
    wave.Format.nBlockAlign = format.BlockAlign();
    wave.Format.nAvgBytesPerSec = format.BytesPerSecond();
    ULONG size = sizeof(WAVEFORMATEX);
    // A mask forces the extensible form even for 16-bit stereo, because the plain one has no field
    // for it.
    if (format.channels <= 2 && format.bitsPerSample <= 16 && format.channelMask == 0) {
        wave.Format.wFormatTag = WAVE_FORMAT_PCM;
    } else {
        wave.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
        // cbSize counts only the bytes beyond WAVEFORMATEX.
        wave.Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
        wave.Samples.wValidBitsPerSample = format.bitsPerSample;
        wave.dwChannelMask = format.channelMask ? format.channelMask : DefaultChannelMask(format.channels);
        wave.SubFormat = MEDIASUBTYPE_PCM;
        size = sizeof(WAVEFORMATEXTENSIBLE);
    }
    CMediaType type;
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_PCM;
    type.bFixedSizeSamples = TRUE;
    type.lSampleSize = format.BlockAlign();
    type.SetFormat(FORMAT_WaveFormatEx, &wave, size);
    return type;
}

int32_t ReadPcmSample(const BYTE* p, WORD bitsPerSample)
{
    switch (bitsPerSample) {
    case 8:
        // Flipping the top bit makes the unsigned byte signed: silence 0x80 becomes 0, and 0xFF
        // becomes 0x7F000000.
        return static_cast<int32_t>(static_cast<uint32_t>(p[0] ^ 0x80) << 24);
    case 16:
        // Shifting as unsigned puts the sign bit on top without signed overflow: 0x8000 becomes
        // the lowest 32-bit value.
        return static_cast<int32_t>(static_cast<uint32_t>(p[0] | (p[1] << 8)) << 16);
    case 24:
        return static_cast<int32_t>(static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) << 8);
    default:
        return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
    }
}

void WritePcmSample(BYTE* p, WORD bitsPerSample, int32_t value)
{
    const int shift = 32 - bitsPerSample;
    int64_t scaled = value;
    if (shift > 0) {
        // Adding half a step rounds to nearest. At 16 bits 0x7FFFFFFF becomes 32768 and is held at
        // 32767; the lowest value gives -32768, so only the top needs a limit. 64 bits keep the
        // addition from overflowing.
        scaled = (scaled + (int64_t{1} << (shift - 1))) >> shift;
        const int64_t top = (int64_t{1} << (bitsPerSample - 1)) - 1;
        if (scaled > top)
            scaled = top;
    }
    const auto bits = static_cast<uint32_t>(scaled);
    // Wider samples fall through to the lower bytes, so 32 bits write p[3] down to p[0] and 16
    // bits only the last two.
    switch (bitsPerSample) {
    case 8:
        p[0] = static_cast<BYTE>(bits ^ 0x80);
        break;
    case 32:
        p[3] = static_cast<BYTE>(bits >> 24);
        [[fallthrough]];
    case 24:
        p[2] = static_cast<BYTE>(bits >> 16);
        [[fallthrough]];
    default:
        p[1] = static_cast<BYTE>(bits >> 8);
        p[0] = static_cast<BYTE>(bits);
        break;
    }
}

// With blockAlign 4, 3 bytes left over and 6 new ones make 9: two frames go to whole and 1 byte
// stays in partial. blockAlign must not be 0.
size_t TakeWholeFrames(std::string& partial, const BYTE* data, long size, WORD blockAlign, std::string& whole)
{
    whole = partial;
    if (size > 0)
        whole.append(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
    const size_t frames = whole.size() / blockAlign;
    partial = whole.substr(frames * blockAlign);
    whole.resize(frames * blockAlign);
    return frames;
}
