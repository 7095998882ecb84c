/*
 * Wraps an FFmpeg resampler that is set up once in the constructor and then fed block by block. It
 * can keep samples between calls, so the blocks must come in order and a last Convert with null
 * input fetches the rest.
 */
#include "PcmConverter.h"

#include "AudioFileError.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace nctfile {

PcmConverter::PcmConverter(AVSampleFormat inFormat, long inRate, long inChannels, long outRate, long outChannels)
    : m_outChannels(outChannels)
{
    AVChannelLayout in{}, out{};
    av_channel_layout_default(&in, static_cast<int>(inChannels));
    av_channel_layout_default(&out, static_cast<int>(outChannels));
    SwrContext* context = nullptr;
    int result = swr_alloc_set_opts2(&context, &out, AV_SAMPLE_FMT_S16, static_cast<int>(outRate), &in, inFormat,
                                     static_cast<int>(inRate), 0, nullptr);
    // Owned before the checks, so a throw below frees it.
    m_context.reset(context);
    if (result >= 0)
        result = swr_init(context);
    if (result < 0)
        throw AudioFileError(kErrorFormatNotSupported, "The sample format cannot be converted.");
}

void PcmConverter::Convert(const uint8_t* const* in, int frames, std::vector<int16_t>& out)
{
    // An upper bound that counts what the resampler holds; out grows by this much and is cut back
    // afterwards.
    const int room = swr_get_out_samples(m_context.get(), frames);
    if (room <= 0)
        return;
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(room) * static_cast<size_t>(m_outChannels));
    uint8_t* planes[] = {reinterpret_cast<uint8_t*>(out.data() + start)};
    const int made = swr_convert(m_context.get(), planes, room, const_cast<const uint8_t**>(in), frames);
    if (made < 0)
        throw AudioFileError(kErrorFormatNotSupported, "The samples could not be converted.");
    // Room for 1100 stereo frames adds 2200 samples; if 1024 frames were made, 2048 samples
    // remain.
    out.resize(start + static_cast<size_t>(made) * static_cast<size_t>(m_outChannels));
}

}  // namespace nctfile
