#include "PcmConversion.h"

#include "FfmpegDeleter.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <memory>

HRESULT ConvertClip(const PcmClip& source, DWORD sampleRate, WORD channels, PcmClip& converted)
{
    if (!source.channels || !channels || !sampleRate || !source.sampleRate)
        return E_INVALIDARG;
    PcmClip result;
    result.sampleRate = sampleRate;
    result.channels = channels;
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
    std::unique_ptr<SwrContext, FfmpegDeleter> resampler(raw);
    if (made < 0 || swr_init(resampler.get()) < 0)
        return E_FAIL;

    const int inFrames = static_cast<int>(source.Frames());
    const int64_t capacity = swr_get_out_samples(resampler.get(), inFrames) + 64;
    result.samples.resize(static_cast<size_t>(capacity) * channels);
    auto* outData = reinterpret_cast<uint8_t*>(result.samples.data());
    const auto* inData = reinterpret_cast<const uint8_t*>(source.samples.data());
    const int done = swr_convert(resampler.get(), &outData, static_cast<int>(capacity), &inData, inFrames);
    if (done < 0)
        return E_FAIL;
    uint8_t* rest = outData + static_cast<size_t>(done) * channels * sizeof(int16_t);
    const int drained = swr_convert(resampler.get(), &rest, static_cast<int>(capacity - done), nullptr, 0);
    if (drained < 0)
        return E_FAIL;
    result.samples.resize(static_cast<size_t>(done + drained) * channels);
    converted = std::move(result);
    return S_OK;
}
