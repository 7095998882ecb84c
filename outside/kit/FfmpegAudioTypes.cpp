/*
 * Maps DirectShow audio media types to FFmpeg codec ids and derives from the format block what a
 * decoder needs to start. The codec functions each test one family and answer AV_CODEC_ID_NONE
 * outside it; AudioStreamSetupOf then takes the chosen codec together with the same type. DVD LPCM
 * passes through LpcmLayoutOf both times, first to accept the type and then to build its packet
 * header. Nothing here keeps state between calls.
 */
#include "FfmpegAudioTypes.h"

#include "StandInTypes.h"

#include <mmreg.h>

#include <algorithm>

namespace {

const WAVEFORMATEX* WaveOf(const AM_MEDIA_TYPE& type)
{
    return FormatBlockAs<WAVEFORMATEX>(type, FORMAT_WaveFormatEx);
}

bool IsAudio(const AM_MEDIA_TYPE& type)
{
    return type.majortype == MEDIATYPE_Audio;
}

// The wave format's extra bytes, within the block.
std::vector<BYTE> ExtraBytesOf(const AM_MEDIA_TYPE& type)
{
    const WAVEFORMATEX* wave = WaveOf(type);
    // The size test also protects the unsigned subtraction below, which would wrap for a block
    // shorter than the wave format.
    if (!wave || type.cbFormat <= sizeof(WAVEFORMATEX))
        return {};
    // The smaller of the claimed and the present size counts: with cbSize 5 in a block of 20
    // bytes, only the 2 bytes behind the 18 of WAVEFORMATEX are taken.
    const ULONG size = std::min<ULONG>(wave->cbSize, type.cbFormat - sizeof(WAVEFORMATEX));
    const BYTE* extra = type.pbFormat + sizeof(WAVEFORMATEX);
    return std::vector<BYTE>(extra, extra + size);
}

// The LPCM stream of a DVD as the format block tells it; 16 bits, 48 kHz and
// two channels where it tells nothing.
struct LpcmLayout
{
    WORD bits = 16;
    DWORD rate = 48000;
    WORD channels = 2;
};

// Overwrites the defaults with the nonzero fields of the wave format, then tells whether
// LpcmHeaderOf can express the result. The layout is changed even when the answer is false.
bool LpcmLayoutOf(const AM_MEDIA_TYPE& type, LpcmLayout& layout)
{
    if (const WAVEFORMATEX* wave = WaveOf(type)) {
        if (wave->wBitsPerSample)
            layout.bits = wave->wBitsPerSample;
        if (wave->nSamplesPerSec)
            layout.rate = wave->nSamplesPerSec;
        if (wave->nChannels)
            layout.channels = wave->nChannels;
    }
    // The accepted depths and rates are those that LpcmHeaderOf has a code for; another rate would
    // come out there as 32 kHz.
    const bool bits = layout.bits == 16 || layout.bits == 20 || layout.bits == 24;
    const bool rate = layout.rate == 48000 || layout.rate == 96000 || layout.rate == 44100 || layout.rate == 32000;
    return bits && rate && layout.channels <= 8;
}

// The DVD's audio frame header: no emphasis, not muted, frame 0; the
// quantisation, rate and channels; no dynamic range change.
std::vector<BYTE> LpcmHeaderOf(const LpcmLayout& layout)
{
    // 16, 20 and 24 bits become 0, 1 and 2.
    const BYTE quantisation = static_cast<BYTE>((layout.bits - 16) / 4);
    const BYTE rate = layout.rate == 48000 ? 0 : layout.rate == 96000 ? 1 : layout.rate == 44100 ? 2 : 3;
    // Bits 6-7 hold the depth, 4-5 the rate and 0-2 the channels less one: 24 bits, 96 kHz and 6
    // channels give 0x80 | 0x10 | 0x05 = 0x95. The channel count is 1 to 8 here, as zero never
    // replaces the default of 2.
    const BYTE settings = static_cast<BYTE>(quantisation << 6 | rate << 4 | (layout.channels - 1));
    return {0x00, settings, 0x80};
}

// AMR frames in the storage format: the table-of-contents byte names the
// frame type, which sets the size of the frame that it leads.
size_t AmrNarrowFrameSize(BYTE first)
{
    // The sizes include the leading byte itself, so none is 0 and a caller that steps by them
    // always advances. A first byte of 0x3C has type 7 and gives 32.
    static const BYTE kSizes[16] = {13, 14, 16, 18, 20, 21, 27, 32, 6, 1, 1, 1, 1, 1, 1, 1};
    return kSizes[(first >> 3) & 0x0F];
}

size_t AmrWideFrameSize(BYTE first)
{
    static const BYTE kSizes[16] = {18, 24, 33, 37, 41, 47, 51, 59, 61, 6, 1, 1, 1, 1, 1, 1};
    // The type sits in the same four bits as in the narrow band: 0x44 has type 8 and gives 61.
    return kSizes[(first >> 3) & 0x0F];
}

}  // namespace

AVCodecID AacCodecOf(const AM_MEDIA_TYPE& type)
{
    const bool aac = type.subtype.Data1 == 0x0AAC || BaseSubtypeField(type.subtype) == 0x00FF;
    return IsAudio(type) && aac ? AV_CODEC_ID_AAC : AV_CODEC_ID_NONE;
}

AVCodecID AmrCodecOf(const AM_MEDIA_TYPE& type)
{
    if (!IsAudio(type))
        return AV_CODEC_ID_NONE;
    switch (type.subtype.Data1) {
    case 0x003A: {
        const WAVEFORMATEX* wave = WaveOf(type);
        // One subtype serves both bands, so the sample rate decides; without a wave format it
        // counts as narrow band.
        return wave && wave->nSamplesPerSec == 16000 ? AV_CODEC_ID_AMR_WB : AV_CODEC_ID_AMR_NB;
    }
    case 0x414D524E:
        return AV_CODEC_ID_AMR_NB;
    case 0x414D5257:
        return AV_CODEC_ID_AMR_WB;
    default:
        return AV_CODEC_ID_NONE;
    }
}

AVCodecID Ac3CodecOf(const AM_MEDIA_TYPE& type)
{
    const DWORD tag = BaseSubtypeField(type.subtype);
    const bool ac3 = type.subtype == MEDIASUBTYPE_DOLBY_AC3 || tag == 0x0092 || tag == 0x0240 || tag == 0x0241 ||
                     tag == 0x2000;
    return IsAudio(type) && ac3 ? AV_CODEC_ID_AC3 : AV_CODEC_ID_NONE;
}

AVCodecID DtsCodecOf(const AM_MEDIA_TYPE& type)
{
    const bool dts = type.subtype.Data1 == 0xFFAA || BaseSubtypeField(type.subtype) == 0x2001;
    return IsAudio(type) && dts ? AV_CODEC_ID_DTS : AV_CODEC_ID_NONE;
}

AVCodecID LpcmCodecOf(const AM_MEDIA_TYPE& type)
{
    LpcmLayout layout;
    const bool lpcm = IsAudio(type) && type.subtype == MEDIASUBTYPE_DVD_LPCM_AUDIO && LpcmLayoutOf(type, layout);
    return lpcm ? AV_CODEC_ID_PCM_DVD : AV_CODEC_ID_NONE;
}

AVCodecID MpegAudioCodecOf(const AM_MEDIA_TYPE& type)
{
    const DWORD tag = BaseSubtypeField(type.subtype);
    const bool mpeg = type.subtype == MEDIASUBTYPE_MPEG1Packet || type.subtype == MEDIASUBTYPE_MPEG1Payload ||
                      type.subtype == MEDIASUBTYPE_MPEG2_AUDIO || tag == WAVE_FORMAT_MPEG ||
                      tag == WAVE_FORMAT_MPEGLAYER3;
    if (!IsAudio(type) || !mpeg)
        return AV_CODEC_ID_NONE;
    // The tag in the subtype settles layer 3 before the format block is looked at.
    if (tag == WAVE_FORMAT_MPEGLAYER3)
        return AV_CODEC_ID_MP3;
    const auto* mpeg1 = FormatBlockAs<MPEG1WAVEFORMAT>(type, FORMAT_WaveFormatEx);
    // The layer field belongs to the MPEG-1 wave format, so it is read only when the block's own
    // tag says that it is one.
    if (mpeg1 && mpeg1->wfx.wFormatTag == WAVE_FORMAT_MPEG) {
        switch (mpeg1->fwHeadLayer) {
        case ACM_MPEG_LAYER1:
            return AV_CODEC_ID_MP1;
        case ACM_MPEG_LAYER3:
            return AV_CODEC_ID_MP3;
        // fwHeadLayer is a set of flags; layer 2 or a combination of layers falls through to layer
        // 2.
        default:
            break;
        }
    }
    return AV_CODEC_ID_MP2;
}

AudioStreamSetup AudioStreamSetupOf(const AM_MEDIA_TYPE& type, AVCodecID codec)
{
    AudioStreamSetup setup;
    setup.codec = codec;
    if (const WAVEFORMATEX* wave = WaveOf(type)) {
        setup.sampleRate = wave->nSamplesPerSec;
        setup.channels = wave->nChannels;
    }
    if (codec == AV_CODEC_ID_AAC)
        setup.extradata = ExtraBytesOf(type);
    if (codec == AV_CODEC_ID_AMR_NB)
        setup.frameSizeOf = &AmrNarrowFrameSize;
    if (codec == AV_CODEC_ID_AMR_WB)
        setup.frameSizeOf = &AmrWideFrameSize;
    // The layout replaces the rate and channels set above, so that zeros in the wave format become
    // the same defaults that the packet header states.
    LpcmLayout layout;
    if (codec == AV_CODEC_ID_PCM_DVD && LpcmLayoutOf(type, layout)) {
        setup.packetHeader = LpcmHeaderOf(layout);
        setup.sampleRate = layout.rate;
        setup.channels = layout.channels;
    }
    return setup;
}
