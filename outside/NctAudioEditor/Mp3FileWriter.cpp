/*
 * Encodes the clip to MP3 with LAME at a constant bit rate, block by block. LAME puts a
 * placeholder frame at the start of its output, and its final content is known only after the
 * flush. The order is therefore fixed: encode all blocks, flush, then fetch the finished tag frame
 * and write it over the placeholder at offset 0.
 */
#include "EncodedFile.h"

#include <lame/lame.h>

#include <memory>
#include <vector>

namespace {

constexpr int kBitRate = 192;

struct LameCloser
{
    void operator()(lame_global_flags* lame) const { lame_close(lame); }
};

}  // namespace

// Constant bit rate with LAME's Info frame first, so players know the exact length.
HRESULT WriteMp3File(CPartFile& file, const PcmClip& clip, const ProgressCallback& progress)
{
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame)
        return E_OUTOFMEMORY;
    lame_set_in_samplerate(lame.get(), static_cast<int>(clip.sampleRate));
    lame_set_num_channels(lame.get(), clip.channels);
    lame_set_mode(lame.get(), clip.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame.get(), kBitRate);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_bWriteVbrTag(lame.get(), 1);
    // Without automatic ID3 tags the placeholder is the very first thing in the file, which the
    // write at offset 0 relies on.
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0)
        return E_INVALIDARG;

    std::vector<unsigned char> encoded;
    const auto write = [&](int bytes) -> HRESULT {
        if (bytes < 0)
            return E_FAIL;
        return bytes ? file.Write(encoded.data(), static_cast<DWORD>(bytes)) : S_OK;
    };
    HRESULT hr = ForEachBlock(clip, progress, [&](const int16_t* samples, size_t frames) {
        // LAME's worst case is 1.25 bytes a sample plus 7200: a full block of 18432 frames gets
        // 30240 bytes.
        encoded.resize(frames * 5 / 4 + 7200);
        // LAME takes non-const pointers, hence the copy.
        std::vector<short> block(samples, samples + frames * clip.channels);
        const int bytes = clip.channels == 1
                              ? lame_encode_buffer(lame.get(), block.data(), block.data(), static_cast<int>(frames),
                                                   encoded.data(), static_cast<int>(encoded.size()))
                              : lame_encode_buffer_interleaved(lame.get(), block.data(), static_cast<int>(frames),
                                                               encoded.data(), static_cast<int>(encoded.size()));
        return write(bytes);
    });
    if (FAILED(hr))
        return hr;
    encoded.resize(7200);
    hr = write(lame_encode_flush(lame.get(), encoded.data(), static_cast<int>(encoded.size())));
    if (FAILED(hr))
        return hr;
    // Asked with no room, LAME returns the size it needs; the second call must then fill exactly
    // that many bytes.
    std::vector<unsigned char> tag(lame_get_lametag_frame(lame.get(), nullptr, 0));
    if (tag.empty() || lame_get_lametag_frame(lame.get(), tag.data(), tag.size()) != tag.size())
        return E_FAIL;
    return file.WriteAt(0, tag.data(), static_cast<DWORD>(tag.size()));
}
