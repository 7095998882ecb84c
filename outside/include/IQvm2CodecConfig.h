// The configuration interface of the QVM2 codec family's encoder and decoder
// filters, as far as the library calls it. The meaning of the options and
// their data blocks belongs to the codecs.
#pragma once

#include <objbase.h>

#include <cstddef>
#include <cstdint>

// {4444BBA8-4D61-492B-B650-EE19B5E69801}
inline constexpr IID IID_IQvm2CodecConfig = {
    0x4444BBA8, 0x4D61, 0x492B, {0xB6, 0x50, 0xEE, 0x19, 0xB5, 0xE6, 0x98, 0x01}};

// The size of the data block that the decoder options use.
inline constexpr int kQvm2DecoderOptionBlockSize = 48;

struct IQvm2CodecConfig : public IUnknown
{
    // Slot 3: writes an option from its data block; the last argument is 0.
    virtual HRESULT STDMETHODCALLTYPE SetOption(int option, void* data, int reserved) = 0;
};

// The encoder's settings block, written as option 5 and then as option 3
// (option 3 with only `version` set comes first). Little endian, every field
// 32 bits apart from the statistics path; fields the program leaves at zero
// keep their place. The path is held in the block itself, so the layout is
// the same for 32-bit and 64-bit callers.
struct Qvm2EncoderOptions
{
    int32_t version;           // 5
    int32_t profile;           // 0 unrestricted, 1 hand-held, 2 portable, 3 home theatre, 4 high definition
    int32_t quantizationType;  // 0 H.263, 1 MPEG
    int32_t interlacing;
    int32_t bFrames;  // 0 or 1
    int32_t numBFrames;
    int32_t pass;              // 0 single, 1 first (writes the statistics), 2 second (reads them)
    int32_t useQuantizer;      // 1: constant `quantizer` instead of `bitrate`
    int32_t bitrate;           // kbit/s
    float quantizer;           // 1 (best) to 31
    char statsPath[260];       // statistics file of a two-pass encoding, ANSI
    int32_t quality;           // 0 highest to 5 real time
    int32_t keyFrameInterval;  // frames
    int32_t colorspace;        // 127
    int32_t debugLevel;
    int32_t analysisDebugLevel;
    int32_t quarterpel;  // 0 or 1
    int32_t updateStatus;
    int32_t updateGraph;
    int32_t debugConsole;
    int32_t twoPassDebugLevel;
    int32_t inputInterlaced;  // 0 progressive, 1 top first, 2 bottom first
    int32_t crop;
    int32_t cropTop;
    int32_t cropBottom;
    int32_t cropLeft;
    int32_t cropRight;
    int32_t resize;  // 0 or 1
    int32_t resizeMethod;
    int32_t resizeWidth;
    int32_t resizeHeight;
    int32_t filter;
    int32_t fourcc;  // 0 QVM2, 1 DX50, 2 XVID, 3 MP4V, 4 MP4S
    int32_t language;
    float rcDeviation;  // 0 to 1
    int32_t psychovisualLevel;
    int32_t pixelAspectX;  // 1
    int32_t pixelAspectY;  // 1
    int32_t vfwFlags;
    int32_t contentType;
    int32_t discardFirstPass;
};

inline constexpr int kQvm2EncoderOptionBlockSize = 420;
static_assert(sizeof(Qvm2EncoderOptions) == kQvm2EncoderOptionBlockSize, "the encoder's option block is 420 bytes");
static_assert(offsetof(Qvm2EncoderOptions, statsPath) == 40 && offsetof(Qvm2EncoderOptions, quality) == 300 &&
                  offsetof(Qvm2EncoderOptions, quarterpel) == 320 &&
                  offsetof(Qvm2EncoderOptions, inputInterlaced) == 340 && offsetof(Qvm2EncoderOptions, resize) == 364 &&
                  offsetof(Qvm2EncoderOptions, fourcc) == 384 && offsetof(Qvm2EncoderOptions, rcDeviation) == 392 &&
                  offsetof(Qvm2EncoderOptions, contentType) == 412,
              "the option block's fields sit where the program writes them");

// The option numbers.
inline constexpr int kQvm2OptionReset = 3;
inline constexpr int kQvm2OptionSettings = 5;
