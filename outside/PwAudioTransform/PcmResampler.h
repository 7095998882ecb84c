// Integer PCM into integer PCM of another sample rate, channel count and
// sample width, through FFmpeg's libswresample (24-bit samples pass through
// 32 bits, which the library takes; channels are mixed by their speaker
// positions, mono at its own level into the centre or the front pair).
#pragma once

#include "FfmpegDeleter.h"
#include "PcmFormat.h"

#include <memory>
#include <string>

struct SwrContext;

class CPcmResampler
{
public:
    CPcmResampler();
    ~CPcmResampler();
    CPcmResampler(const CPcmResampler&) = delete;
    CPcmResampler& operator=(const CPcmResampler&) = delete;

    // Whether the library converts between the two (up to 8 channels).
    static bool Converts(const PcmFormat& input, const PcmFormat& output);
    // A new stream; what was held back of an earlier one is dropped.
    HRESULT Open(const PcmFormat& input, const PcmFormat& output);
    // Whole input frames in; the output's bytes are appended.
    HRESULT Convert(const BYTE* input, size_t frames, std::string& output);
    // The frames the filter holds back, at the end of the stream.
    HRESULT Drain(std::string& output);

private:
    HRESULT Run(const BYTE* input, int frames, std::string& output);

    std::unique_ptr<SwrContext, FfmpegDeleter> m_context;
    PcmFormat m_input;
    PcmFormat m_output;
    std::string m_widened;
};
