// The compressed audio types that the sources offer, as FFmpeg's decoders
// take them: the codec of a type, the codec's configuration from the format
// block, and what the format block tells of the decoded stream.
#pragma once

#include "DShowMediaType.h"

#include <cstdint>

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <vector>

// The codec of a type of one family; AV_CODEC_ID_NONE for any other type.
// AAC: first field 0x0AAC, or the wave subtype of tag 0x00FF.
AVCodecID AacCodecOf(const AM_MEDIA_TYPE& type);
// AMR: first field 0x003A (wide band at 16 kHz), 0x414D524E or 0x414D5257 (wide band).
AVCodecID AmrCodecOf(const AM_MEDIA_TYPE& type);
// AC-3: Dolby AC-3, or the wave subtypes of tags 0x0092, 0x0240, 0x0241 and 0x2000.
AVCodecID Ac3CodecOf(const AM_MEDIA_TYPE& type);
// DTS: first field 0xFFAA, or the wave subtype of tag 0x2001.
AVCodecID DtsCodecOf(const AM_MEDIA_TYPE& type);
// DVD LPCM of 16, 20 or 24 bits at 32, 44.1, 48 or 96 kHz, as the format block says.
AVCodecID LpcmCodecOf(const AM_MEDIA_TYPE& type);
// MPEG audio: MPEG-1 packet and payload, MPEG-2 audio, the wave subtypes of
// tags 0x0050 and 0x0055; the layer from the MPEG-1 wave format when it names
// one, else layer 2 (FFmpeg's decoders follow each frame's own layer).
AVCodecID MpegAudioCodecOf(const AM_MEDIA_TYPE& type);

// What a decoder needs of an input type besides the codec.
struct AudioStreamSetup
{
    AVCodecID codec = AV_CODEC_ID_NONE;
    // The codec's configuration (AAC: the AudioSpecificConfig in the wave format's extra bytes).
    std::vector<BYTE> extradata;
    // Bytes put before every sample (DVD LPCM: the audio frame header that the
    // samples come without, made from the format block).
    std::vector<BYTE> packetHeader;
    // For a codec that FFmpeg decodes one frame to a packet and has no parser
    // for (AMR): the size of a frame from its first byte, by which samples
    // are cut into frames.
    size_t (*frameSizeOf)(BYTE first) = nullptr;
    // As the format block tells; 0 where it does not.
    DWORD sampleRate = 0;
    WORD channels = 0;
};

AudioStreamSetup AudioStreamSetupOf(const AM_MEDIA_TYPE& type, AVCodecID codec);
