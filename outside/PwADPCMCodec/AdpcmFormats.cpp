/*
 * Computes the numbers that describe both codecs' blocks, without any state. For IMA the order is
 * fixed: the block size comes from the rate, the samples from the block size, and the format and
 * its extra bytes from both.
 */
#include "AdpcmFormats.h"

#include "IAdpcmCodecControl.h"

int ImaBlockBytes(DWORD sampleRate, WORD channels)
{
    const int perChannel = sampleRate <= 11025 ? 256 : sampleRate <= 22050 ? 512 : 1024;
    return perChannel * channels;
}

int ImaSamplesPerBlock(int blockBytes, WORD channels)
{
    // A mono block of 256 bytes has 252 after its header, hence 504 samples, and the header's own
    // makes 505.
    return (blockBytes - 4 * channels) * 8 / (4 * channels) + 1;
}

WAVEFORMATEX ImaFormat(DWORD sampleRate, WORD channels, int blockBytes, int samplesPerBlock)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = ADPCM_CODEC_TAG_IMA;
    format.nChannels = channels;
    format.nSamplesPerSec = sampleRate;
    format.nBlockAlign = static_cast<WORD>(blockBytes);
    format.wBitsPerSample = 4;
    // Bytes per second, rounded to the nearest.
    const ULONGLONG bytes = static_cast<ULONGLONG>(sampleRate) * blockBytes;
    // Adding half the divisor rounds: 22050 Hz mono has 512 bytes for 1017 samples, or 11100.9
    // bytes a second, stored as 11101.
    format.nAvgBytesPerSec = static_cast<DWORD>((bytes + samplesPerBlock / 2) / samplesPerBlock);
    format.cbSize = 2;
    return format;
}

std::vector<BYTE> ImaExtraBytes(int samplesPerBlock)
{
    // Low byte first: 1017 becomes F9 03.
    return {static_cast<BYTE>(samplesPerBlock & 0xFF), static_cast<BYTE>(samplesPerBlock >> 8)};
}

bool G726Fits(DWORD sampleRate, WORD channels)
{
    return sampleRate == 8000 && channels == 1;
}

bool G726BitsFit(WORD bitsPerSample)
{
    return bitsPerSample >= 2 && bitsPerSample <= 5;
}

WAVEFORMATEX G726Format(WORD bitsPerSample)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = ADPCM_CODEC_TAG_G726;
    format.nChannels = 1;
    format.nSamplesPerSec = 8000;
    // Eight samples end on a byte border: a block of as many bytes as bits.
    format.nBlockAlign = bitsPerSample;
    format.wBitsPerSample = bitsPerSample;
    // 8000 samples of n bits are 1000 times n bytes.
    format.nAvgBytesPerSec = 1000u * bitsPerSample;
    return format;
}
