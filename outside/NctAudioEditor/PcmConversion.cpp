/*
 * Converts a clip's rate and channel count with libswresample, keeping 16-bit samples on both
 * sides. ConvertClip checks the formats, sets up the resampler, feeds it the source block by block
 * and finally asks for the frames it still holds back. The result is built apart and moved into
 * the output at the end, so an error return leaves the output clip as it was, and source and
 * output may be the same clip.
 */
#include "PcmConversion.h"

#include "FfmpegDeleter.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The source goes through the resampler in blocks, so no count exceeds its int.
constexpr size_t kBlockFrames = 1 << 16;
// Room beyond the computed length for the resampler's rounding.
constexpr size_t kSlackFrames = 64;

// Appends what the resampler makes of the frames (none: what it holds back),
// through scratch, so out grows only by what it keeps.
bool Resample(SwrContext* resampler, const int16_t* samples, size_t frames, WORD channels,
              std::vector<int16_t>& scratch, std::vector<int16_t>& out)
{
    // An upper bound in frames, counting what the resampler still holds from earlier calls as well
    // as the new input. Less room would make swr_convert keep the surplus back.
    const int capacity = swr_get_out_samples(resampler, static_cast<int>(frames));
    if (capacity < 0)
        return false;
    scratch.resize(static_cast<size_t>(capacity) * channels);
    auto* outData = reinterpret_cast<uint8_t*>(scratch.data());
    const auto* inData = reinterpret_cast<const uint8_t*>(samples);
    // A null input makes swr_convert give out its held frames. Its result counts frames per
    // channel, hence the factor below.
    const int done = swr_convert(resampler, &outData, capacity, samples ? &inData : nullptr, static_cast<int>(frames));
    if (done < 0)
        return false;
    out.insert(out.end(), scratch.begin(), scratch.begin() + static_cast<ptrdiff_t>(done) * channels);
    return true;
}

}  // namespace

ULONGLONG ConvertedFrames(const PcmClip& source, DWORD sampleRate)
{
    if (!source.sampleRate)
        return 0;
    // Rounded up, so a part of a frame counts as one: 100 frames from 44100 to 8000 Hz are 18.14,
    // giving 19. The rescaling avoids overflow in the product.
    return static_cast<ULONGLONG>(
        av_rescale_rnd(static_cast<int64_t>(source.Frames()), sampleRate, source.sampleRate, AV_ROUND_UP));
}

HRESULT ConvertClip(const PcmClip& source, DWORD sampleRate, WORD channels, PcmClip& converted)
{
    if (!source.channels || !channels || sampleRate < kMinSampleRate || source.sampleRate < kMinSampleRate)
        return E_INVALIDARG;
    PcmClip result;
    result.sampleRate = sampleRate;
    result.channels = channels;
    // Equal formats need no resampler, and the samples stay exactly as they are.
    if (source.SameFormat(result)) {
        converted = source;
        return S_OK;
    }
    AVChannelLayout in{}, out{};
    av_channel_layout_default(&in, source.channels);
    av_channel_layout_default(&out, channels);
    SwrContext* raw = nullptr;
    const int made = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, static_cast<int>(sampleRate), &in,
                                         AV_SAMPLE_FMT_S16, static_cast<int>(source.sampleRate), 0, nullptr);
    // Owned before the checks, so the early return releases it too.
    std::unique_ptr<SwrContext, FfmpegDeleter> resampler(raw);
    if (made < 0 || swr_init(resampler.get()) < 0)
        return E_FAIL;

    // Reserving the expected length up front spares the growing vector repeated copies of a long
    // sound.
    result.samples.reserve((static_cast<size_t>(ConvertedFrames(source, sampleRate)) + kSlackFrames) * channels);
    std::vector<int16_t> scratch;
    const size_t frames = source.Frames();
    for (size_t at = 0; at < frames; at += kBlockFrames) {
        const size_t count = std::min(kBlockFrames, frames - at);
        if (!Resample(resampler.get(), source.samples.data() + at * source.channels, count, channels, scratch,
                      result.samples))
            return E_FAIL;
    }
    // Without this last call the tail of the sound would be lost, since the resampler delays its
    // output.
    if (!Resample(resampler.get(), nullptr, 0, channels, scratch, result.samples))
        return E_FAIL;
    converted = std::move(result);
    return S_OK;
}
