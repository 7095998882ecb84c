/*
 * Enumerates the PCM and MP3 wave formats, checks given formats against the same tables, and
 * builds and describes them. An index is split by division and remainder into sample rate, channel
 * count and, for MP3, bit rate. Enumeration and checking both get their bit rates from KbpsList,
 * so they agree on which rates go together. A format holds its bit rate only as nAvgBytesPerSec,
 * from which Mp3Kbps works it out.
 */
#include "Mp3Formats.h"

#include <cwchar>
#include <iterator>

namespace l3codec {

namespace {

const DWORD kSampleRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
const DWORD kMpeg1Kbps[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
const DWORD kMpeg2Kbps[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
const DWORD kRateCount = static_cast<DWORD>(std::size(kSampleRates));
// Both bit-rate lists have this length.
const DWORD kKbpsCount = static_cast<DWORD>(std::size(kMpeg1Kbps));
// Either list is indexed up to kKbpsCount, so a shorter second list would be read past its end and
// a longer one would lose entries.
static_assert(std::size(kMpeg1Kbps) == std::size(kMpeg2Kbps));

// The encoder's delay plus the decoder's, in samples.
const WORD kCodecDelay = 1105;

bool IsMpeg1Rate(DWORD sampleRate)
{
    // 32000, 44100 and 48000 Hz belong to MPEG-1; the lower rates in the table belong to MPEG-2
    // and MPEG-2.5.
    return sampleRate >= 32000;
}

const DWORD* KbpsList(DWORD sampleRate)
{
    return IsMpeg1Rate(sampleRate) ? kMpeg1Kbps : kMpeg2Kbps;
}

bool IsKnownRate(DWORD sampleRate)
{
    for (DWORD rate : kSampleRates) {
        if (rate == sampleRate)
            return true;
    }
    return false;
}

}  // namespace

DWORD PcmFormatCount()
{
    return kRateCount * 2;
}

DWORD Mp3FormatCount()
{
    return kRateCount * 2 * kKbpsCount;
}

bool PcmFormatAt(DWORD index, WAVEFORMATEX& format)
{
    if (index >= PcmFormatCount())
        return false;
    format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    // Mono and stereo alternate within a sample rate: index 14 is 44100 Hz mono and 15 is 44100 Hz
    // stereo.
    format.nChannels = static_cast<WORD>(index % 2 + 1);
    format.nSamplesPerSec = kSampleRates[index / 2];
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(2 * format.nChannels);
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    return true;
}

bool Mp3FormatAt(DWORD index, MPEGLAYER3WAVEFORMAT& format)
{
    if (index >= Mp3FormatCount())
        return false;
    // Each sample rate takes 28 indexes, 14 mono and then 14 stereo. Index 219 gives 219 / 28 = 7
    // (44100 Hz), 219 / 14 % 2 + 1 = 2 channels and 219 % 14 = 9 (160 kbit/s).
    const DWORD rate = kSampleRates[index / (2 * kKbpsCount)];
    const WORD channels = static_cast<WORD>(index / kKbpsCount % 2 + 1);
    format = MakeMp3Format(rate, channels, KbpsList(rate)[index % kKbpsCount]);
    return true;
}

bool IsEncodablePcm(const WAVEFORMATEX& format)
{
    // The block size and byte rate must follow from the other fields: 44100 Hz stereo needs 4 and
    // 176400.
    return format.wFormatTag == WAVE_FORMAT_PCM && format.wBitsPerSample == 16 &&
           (format.nChannels == 1 || format.nChannels == 2) && IsKnownRate(format.nSamplesPerSec) &&
           format.nBlockAlign == 2 * format.nChannels &&
           format.nAvgBytesPerSec == format.nBlockAlign * format.nSamplesPerSec;
}

bool IsProducibleMp3(const WAVEFORMATEX& format)
{
    // The remainder test refuses byte rates that Mp3Kbps would round down to a listed rate: 16001
    // bytes per second are 128008 bits and would otherwise pass as 128 kbit/s.
    if (format.wFormatTag != WAVE_FORMAT_MPEGLAYER3 || (format.nChannels != 1 && format.nChannels != 2) ||
        !IsKnownRate(format.nSamplesPerSec) || format.nAvgBytesPerSec * 8 % 1000 != 0)
        return false;
    const DWORD* list = KbpsList(format.nSamplesPerSec);
    for (DWORD i = 0; i < kKbpsCount; ++i) {
        if (list[i] == Mp3Kbps(format))
            return true;
    }
    return false;
}

MPEGLAYER3WAVEFORMAT MakeMp3Format(DWORD sampleRate, WORD channels, DWORD kbps)
{
    MPEGLAYER3WAVEFORMAT format = {};
    format.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    format.wfx.nChannels = channels;
    format.wfx.nSamplesPerSec = sampleRate;
    format.wfx.nAvgBytesPerSec = kbps * 1000 / 8;
    format.wfx.nBlockAlign = 1;
    format.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    format.wID = MPEGLAYER3_ID_MPEG;
    format.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
    // Bytes of a frame without padding: 1152 samples in MPEG-1, 576 after.
    const DWORD samplesPerFrame = IsMpeg1Rate(sampleRate) ? 1152 : 576;
    // For 128 kbit/s at 44100 Hz this is 144 * 128 * 1000 / 44100 = 417 bytes, rounded down.
    format.nBlockSize = static_cast<WORD>(samplesPerFrame / 8 * kbps * 1000 / sampleRate);
    format.nFramesPerBlock = 1;
    format.nCodecDelay = kCodecDelay;
    return format;
}

DWORD SuggestedKbps(DWORD sampleRate, WORD channels)
{
    // Each result, halved for mono or not, is in the bit-rate list of its sample rate: 44100 Hz
    // mono gets 64 and 8000 Hz mono gets 16. Other values here would have to stay within those
    // lists.
    const DWORD stereo = IsMpeg1Rate(sampleRate) ? 128 : sampleRate >= 16000 ? 64 : 32;
    return channels == 1 ? stereo / 2 : stereo;
}

DWORD Mp3Kbps(const WAVEFORMATEX& format)
{
    return format.nAvgBytesPerSec * 8 / 1000;
}

std::wstring DescribeFormat(const WAVEFORMATEX& format)
{
    wchar_t text[64] = {};
    const wchar_t* channels = format.nChannels == 1 ? L"Mono" : L"Stereo";
    if (format.wFormatTag == WAVE_FORMAT_MPEGLAYER3)
        swprintf(text, std::size(text), L"%lu kBit/s, %lu Hz, %ls", static_cast<unsigned long>(Mp3Kbps(format)),
                 static_cast<unsigned long>(format.nSamplesPerSec), channels);
    else
        swprintf(text, std::size(text), L"%lu Hz, %u Bit, %ls", static_cast<unsigned long>(format.nSamplesPerSec),
                 static_cast<unsigned>(format.wBitsPerSample), channels);
    return text;
}

}  // namespace l3codec
