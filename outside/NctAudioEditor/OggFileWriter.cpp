/*
 * Encodes the clip to Vorbis at a fixed quality and writes it as a single Ogg stream. Data passes
 * through three stages: samples go to the analysis state, blocks of it become packets, and packets
 * gather in the stream until a page is full and written. Begin writes the header pages and must
 * come first. Encode then takes each block of samples, and a last call with no frames ends the
 * stream and pushes out what is left, so even an empty clip gets headers and an end.
 */
#include "EncodedFile.h"

#include <vorbis/vorbisenc.h>

namespace {

constexpr float kQuality = 0.4f;

// libvorbis's encoder state, cleared in the reverse order of its set-up.
class CVorbisEncoder
{
public:
    CVorbisEncoder()
    {
        vorbis_info_init(&m_info);
        vorbis_comment_init(&m_comment);
    }
    // The flags tell how far Begin came, so a failure halfway clears only what was set up. The
    // block refers to the dsp state and that to the info, so the users go before what they use.
    ~CVorbisEncoder()
    {
        if (m_streamReady)
            ogg_stream_clear(&m_stream);
        if (m_blockReady)
            vorbis_block_clear(&m_block);
        if (m_dspReady)
            vorbis_dsp_clear(&m_dsp);
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
    }
    CVorbisEncoder(const CVorbisEncoder&) = delete;
    CVorbisEncoder& operator=(const CVorbisEncoder&) = delete;

    HRESULT Begin(CPartFile& file, const PcmClip& clip)
    {
        if (vorbis_encode_init_vbr(&m_info, clip.channels, static_cast<long>(clip.sampleRate), kQuality) != 0)
            return E_INVALIDARG;
        if (vorbis_analysis_init(&m_dsp, &m_info) != 0)
            return E_FAIL;
        m_dspReady = true;
        vorbis_block_init(&m_dsp, &m_block);
        m_blockReady = true;
        ogg_stream_init(&m_stream, 1);
        m_streamReady = true;
        ogg_packet header, comment, code;
        // A decoder needs these three packets, in this order, before any sound.
        vorbis_analysis_headerout(&m_dsp, &m_comment, &header, &comment, &code);
        ogg_stream_packetin(&m_stream, &header);
        ogg_stream_packetin(&m_stream, &comment);
        ogg_stream_packetin(&m_stream, &code);
        ogg_page page;
        // Flushing, unlike pageout, also emits a page that isn't full, so that the sound starts on
        // a fresh page as Vorbis in Ogg demands.
        while (ogg_stream_flush(&m_stream, &page))
            if (HRESULT hr = WritePage(file, page); FAILED(hr))
                return hr;
        return S_OK;
    }

    // Samples in (none: the end), every finished page written.
    HRESULT Encode(CPartFile& file, const int16_t* samples, size_t frames, unsigned channels)
    {
        if (frames) {
            float** buffer = vorbis_analysis_buffer(&m_dsp, static_cast<int>(frames));
            for (size_t frame = 0; frame < frames; ++frame)
                for (unsigned channel = 0; channel < channels; ++channel)
                    buffer[channel][frame] = samples[frame * channels + channel] / 32768.0f;
        }
        // A count of 0 tells libvorbis that the sound ends, which makes it release the last blocks
        // and mark the final packet.
        vorbis_analysis_wrote(&m_dsp, static_cast<int>(frames));
        while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
            // No packet is asked for here, as the bitrate calls that follow hand it out.
            vorbis_analysis(&m_block, nullptr);
            vorbis_bitrate_addblock(&m_block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&m_dsp, &packet)) {
                ogg_stream_packetin(&m_stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&m_stream, &page))
                    if (HRESULT hr = WritePage(file, page); FAILED(hr))
                        return hr;
            }
        }
        ogg_page page;
        // Only the closing call flushes; doing so after each block would cut the stream into
        // needlessly small pages.
        while (!frames && ogg_stream_flush(&m_stream, &page))
            if (HRESULT hr = WritePage(file, page); FAILED(hr))
                return hr;
        return S_OK;
    }

private:
    static HRESULT WritePage(CPartFile& file, const ogg_page& page)
    {
        HRESULT hr = file.Write(page.header, static_cast<DWORD>(page.header_len));
        return SUCCEEDED(hr) ? file.Write(page.body, static_cast<DWORD>(page.body_len)) : hr;
    }

    vorbis_info m_info{};
    vorbis_comment m_comment{};
    vorbis_dsp_state m_dsp{};
    vorbis_block m_block{};
    ogg_stream_state m_stream{};
    bool m_dspReady = false;
    bool m_blockReady = false;
    bool m_streamReady = false;
};

}  // namespace

HRESULT WriteOggFile(CPartFile& file, const PcmClip& clip, const ProgressCallback& progress)
{
    CVorbisEncoder encoder;
    HRESULT hr = encoder.Begin(file, clip);
    if (FAILED(hr))
        return hr;
    hr = ForEachBlock(clip, progress, [&](const int16_t* samples, size_t frames) {
        return encoder.Encode(file, samples, frames, clip.channels);
    });
    return SUCCEEDED(hr) ? encoder.Encode(file, nullptr, 0, clip.channels) : hr;
}
