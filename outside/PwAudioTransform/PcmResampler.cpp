/*
 * Wraps one libswresample context per stream. Open builds and initialises it, then Convert and
 * Drain both go through Run, which sizes a buffer, calls the library and appends the result. Since
 * the library has no packed 24-bit format, such samples are widened before the call and narrowed
 * after it. A failed Open leaves no context, and Run then answers E_UNEXPECTED until an Open
 * succeeds.
 */
#include "PcmResampler.h"

#include "PcmChannelLayout.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <limits>
#include <vector>

namespace {

const WORD kMostChannels = 8;

// 24-bit samples go through the library as 32-bit ones.
WORD LibraryBits(WORD bits)
{
    return bits == 24 ? 32 : bits;
}

AVSampleFormat SampleFormatOf(WORD bits)
{
    // These are the library's interleaved formats, so Run can pass a single plane pointer whatever
    // the channel count.
    switch (LibraryBits(bits)) {
    case 8:
        return AV_SAMPLE_FMT_U8;
    case 16:
        return AV_SAMPLE_FMT_S16;
    default:
        return AV_SAMPLE_FMT_S32;
    }
}

// Mono at its own level into the centre speaker, else into the front pair
// (the library's own mix puts it 3 dB down into the pair); any other layout
// takes it in its first channel.
std::vector<double> MonoMatrix(const AVChannelLayout& output)
{
    // One gain per output channel, in the layout's order. Stereo gives {1, 1}; a layout of front
    // left, front right, centre and others gives {0, 0, 1, 0, ...}. A negative index means that
    // the layout lacks the speaker.
    std::vector<double> matrix(output.nb_channels, 0.0);
    const int centre = av_channel_layout_index_from_channel(&output, AV_CHAN_FRONT_CENTER);
    if (centre >= 0) {
        matrix[centre] = 1.0;
        return matrix;
    }
    bool placed = false;
    for (AVChannel channel : {AV_CHAN_FRONT_LEFT, AV_CHAN_FRONT_RIGHT}) {
        const int index = av_channel_layout_index_from_channel(&output, channel);
        if (index >= 0) {
            matrix[index] = 1.0;
            placed = true;
        }
    }
    if (!placed)
        matrix[0] = 1.0;
    return matrix;
}

// Samples of one width rewritten at another (between 24 and 32 bits).
std::string Rewidened(const BYTE* data, size_t samples, WORD fromBits, WORD toBits)
{
    const WORD from = fromBits / 8, to = toBits / 8;
    std::string result(samples * to, '\0');
    auto* out = reinterpret_cast<BYTE*>(&result[0]);
    for (size_t i = 0; i < samples; ++i)
        WritePcmSample(out + i * to, toBits, ReadPcmSample(data + i * from, fromBits));
    return result;
}

HRESULT LibraryError(int error)
{
    return error == AVERROR(ENOMEM) ? E_OUTOFMEMORY : E_FAIL;
}

}  // namespace

CPcmResampler::CPcmResampler() = default;
CPcmResampler::~CPcmResampler() = default;

bool CPcmResampler::Converts(const PcmFormat& input, const PcmFormat& output)
{
    // Only channel counts are tested; the rates and widths are not looked at here.
    return input.channels <= kMostChannels && output.channels <= kMostChannels;
}

HRESULT CPcmResampler::Open(const PcmFormat& input, const PcmFormat& output)
{
    m_context.reset();
    if (!Converts(input, output))
        return VFW_E_TYPE_NOT_ACCEPTED;
    AVChannelLayout inLayout = ChannelLayoutOf(input);
    AVChannelLayout outLayout = ChannelLayoutOf(output);
    SwrContext* context = nullptr;
    int error = swr_alloc_set_opts2(&context, &outLayout, SampleFormatOf(output.bitsPerSample),
                                    static_cast<int>(output.sampleRate), &inLayout, SampleFormatOf(input.bitsPerSample),
                                    static_cast<int>(input.sampleRate), 0, nullptr);
    // Owned before the error is checked, so that the failure path below frees whatever was
    // allocated.
    m_context.reset(context);
    if (error >= 0 && input.channels == 1) {
        const std::vector<double> matrix = MonoMatrix(outLayout);
        // The matrix has to be set between allocation and swr_init. With one input channel the
        // stride is 1, so entry n is the gain into output channel n.
        error = swr_set_matrix(context, matrix.data(), 1);
    }
    if (error >= 0)
        error = swr_init(context);
    if (error < 0) {
        m_context.reset();
        return LibraryError(error);
    }
    m_input = input;
    m_output = output;
    return S_OK;
}

HRESULT CPcmResampler::Convert(const BYTE* input, size_t frames, std::string& output)
{
    // The library counts frames in an int, so the size is checked before the cast below.
    if (frames > static_cast<size_t>(std::numeric_limits<int>::max() / 2))
        return E_INVALIDARG;
    if (m_input.bitsPerSample == 24) {
        // The widened samples stay in a member because input points into them until Run returns.
        m_widened = Rewidened(input, frames * m_input.channels, 24, 32);
        input = reinterpret_cast<const BYTE*>(m_widened.data());
    }
    return Run(input, static_cast<int>(frames), output);
}

HRESULT CPcmResampler::Drain(std::string& output)
{
    return Run(nullptr, 0, output);
}

HRESULT CPcmResampler::Run(const BYTE* input, int frames, std::string& output)
{
    if (!m_context)
        return E_UNEXPECTED;
    // An upper bound that includes frames held back from earlier calls; the buffer is cut to what
    // was really produced further down.
    const int capacity = swr_get_out_samples(m_context.get(), frames);
    if (capacity < 0)
        return LibraryError(capacity);
    // The block as the library writes it, not as the caller gets it: 24-bit stereo takes 8 bytes
    // here and 6 after narrowing.
    const size_t libraryBlock = m_output.channels * (LibraryBits(m_output.bitsPerSample) / 8);
    std::string converted(static_cast<size_t>(capacity) * libraryBlock, '\0');
    uint8_t* out = reinterpret_cast<uint8_t*>(&converted[0]);
    const uint8_t* in = input;
    // A null input tells the library to flush the frames its filter holds, which is how Drain
    // works.
    const int produced = swr_convert(m_context.get(), &out, capacity, input ? &in : nullptr, frames);
    if (produced < 0)
        return LibraryError(produced);
    converted.resize(static_cast<size_t>(produced) * libraryBlock);
    if (m_output.bitsPerSample == 24)
        converted = Rewidened(reinterpret_cast<const BYTE*>(converted.data()), produced * m_output.channels, 32, 24);
    // Appended only once everything has succeeded, so a failed call leaves the output as it was.
    output += converted;
    return S_OK;
}
