/*
 * Builds a libavformat muxer with a single audio stream and routes the bytes it produces into the
 * sink's part file. Create maps a media type to a codec and later turns each non-empty sample into
 * one packet, while CreateEncoded passes the samples to a CMuxInputStream and writes the packets
 * that come back. Begin has to attach the I/O context before Write or Complete runs, because
 * whichever of them comes first writes the header. The muxer's output comes back through
 * WriteCallback and SeekCallback, which share m_position as the current file offset.
 */
#include "FfmpegMuxLayout.h"

#include "AvioSeek.h"
#include "FfmpegAudioTypes.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstring>

namespace {

constexpr int kIoBufferBytes = 64 << 10;
// Reference times count units of 100 ns, so 10,000,000 of them make a second.
constexpr AVRational kUnits = {1, 10000000};
constexpr WORD kMp3Tag = 0x0055;

// The result points into the type's own format block, so it is valid only as long as that block
// is.
const WAVEFORMATEX* WaveOf(const AM_MEDIA_TYPE& type)
{
    if (type.majortype != MEDIATYPE_Audio || type.formattype != FORMAT_WaveFormatEx || !type.pbFormat ||
        type.cbFormat < sizeof(WAVEFORMATEX))
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
}

AVCodecID CodecOf(const AM_MEDIA_TYPE& type)
{
    const WAVEFORMATEX* wave = WaveOf(type);
    if (!wave)
        return AV_CODEC_ID_NONE;
    // PCM is settled here for every sample size: 24-bit PCM gives AV_CODEC_ID_NONE without the
    // codec families below being asked.
    if (wave->wFormatTag == WAVE_FORMAT_PCM)
        return wave->wBitsPerSample == 16 ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_NONE;
    if (wave->wFormatTag == kMp3Tag)
        return AV_CODEC_ID_MP3;
    // The first family that knows the type decides.
    for (AVCodecID (*family)(const AM_MEDIA_TYPE&) : {&AacCodecOf, &Ac3CodecOf, &MpegAudioCodecOf}) {
        const AVCodecID codec = family(type);
        if (codec != AV_CODEC_ID_NONE)
            return codec;
    }
    return AV_CODEC_ID_NONE;
}

// What a sample without a stop time lasts, in samples of the stream: a
// frame of the codec, or the PCM frames it holds.
int64_t FrameDuration(const AVCodecParameters& codec, long size)
{
    switch (codec.codec_id) {
    case AV_CODEC_ID_AAC:
        return 1024;
    case AV_CODEC_ID_AC3:
        return 1536;
    case AV_CODEC_ID_MP2:
    case AV_CODEC_ID_MP3:
        // A 44100 Hz stream gets 1152 samples a frame, a 22050 Hz one 576.
        return codec.sample_rate >= 32000 ? 1152 : 576;
    default:
        // With a block_align of 4, 4096 bytes last 1024 samples; a block_align of 0 gives 0
        // instead of a division by zero.
        return codec.block_align > 0 ? size / codec.block_align : 0;
    }
}

}  // namespace

// avformat_free_context leaves a custom I/O context alone, so it is freed here. Its buffer is
// reached through m_io because libavformat may have replaced the one that Begin allocated.
CFfmpegMuxLayout::~CFfmpegMuxLayout()
{
    avformat_free_context(m_format);
    if (m_io) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

bool CFfmpegMuxLayout::Accepts(const AM_MEDIA_TYPE& type)
{
    return CodecOf(type) != AV_CODEC_ID_NONE;
}

// The layout is handed out only on success; on an early return the unique_ptr frees the half-built
// one.
HRESULT CFfmpegMuxLayout::Create(const char* format, const AM_MEDIA_TYPE& type,
                                 std::unique_ptr<CAudioFileLayout>& layout)
{
    const AVCodecID codec = CodecOf(type);
    if (codec == AV_CODEC_ID_NONE)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const AudioStreamSetup setup = AudioStreamSetupOf(type, codec);
    std::unique_ptr<CFfmpegMuxLayout> mux(new CFfmpegMuxLayout);
    // The log level is global to FFmpeg, so this silences its messages for the whole process.
    av_log_set_level(AV_LOG_QUIET);
    if (avformat_alloc_output_context2(&mux->m_format, nullptr, format, nullptr) < 0)
        return E_FAIL;
    AVStream* stream = avformat_new_stream(mux->m_format, nullptr);
    if (!stream)
        return E_OUTOFMEMORY;
    AVCodecParameters* codecpar = stream->codecpar;
    codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    codecpar->codec_id = codec;
    codecpar->sample_rate = static_cast<int>(setup.sampleRate);
    av_channel_layout_default(&codecpar->ch_layout, setup.channels);
    if (const WAVEFORMATEX* wave = WaveOf(type)) {
        codecpar->bit_rate = static_cast<int64_t>(wave->nAvgBytesPerSec) * 8;
        codecpar->block_align = wave->nBlockAlign;
        if (codec == AV_CODEC_ID_PCM_S16LE)
            codecpar->bits_per_coded_sample = 16;
    }
    if (!setup.extradata.empty()) {
        const size_t size = setup.extradata.size();
        // The codec parameters free this block with FFmpeg's allocator, so it must come from
        // there, and FFmpeg requires the zeroed padding after the data.
        codecpar->extradata = static_cast<uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!codecpar->extradata)
            return E_OUTOFMEMORY;
        std::memcpy(codecpar->extradata, setup.extradata.data(), size);
        codecpar->extradata_size = static_cast<int>(size);
    }
    // One tick is one audio sample; the fallback avoids a zero denominator. The muxer may pick
    // another time base when the header is written, so Write reads it back from the stream.
    stream->time_base = {1, setup.sampleRate ? static_cast<int>(setup.sampleRate) : 90000};
    layout = std::move(mux);
    return S_OK;
}

HRESULT CFfmpegMuxLayout::CreateEncoded(const char* format, std::unique_ptr<CMuxInputStream> input,
                                        const std::vector<std::pair<std::string, std::string>>& metadata,
                                        std::unique_ptr<CAudioFileLayout>& layout)
{
    std::unique_ptr<CFfmpegMuxLayout> mux(new CFfmpegMuxLayout);
    av_log_set_level(AV_LOG_QUIET);
    if (avformat_alloc_output_context2(&mux->m_format, nullptr, format, nullptr) < 0)
        return E_FAIL;
    AVStream* stream = avformat_new_stream(mux->m_format, nullptr);
    if (!stream)
        return E_OUTOFMEMORY;
    // Fills in the codec parameters and tells the time base in which the input stamps its packets.
    const HRESULT hr = input->Describe(*stream->codecpar, mux->m_inputTimeBase);
    if (FAILED(hr))
        return hr;
    // Only a wish to the muxer, which may change it in the header; m_inputTimeBase keeps the
    // original for WritePacket.
    stream->time_base = mux->m_inputTimeBase;
    for (const auto& [key, value] : metadata)
        if (av_dict_set(&mux->m_format->metadata, key.c_str(), value.c_str(), 0) < 0)
            return E_OUTOFMEMORY;
    mux->m_input = std::move(input);
    layout = std::move(mux);
    return S_OK;
}

int CFfmpegMuxLayout::WriteCallback(void* opaque, uint8_t* buffer, int size)
{
    auto* self = static_cast<CFfmpegMuxLayout*>(opaque);
    const DWORD bytes = static_cast<DWORD>(size);
    // At the end of the file the bytes are appended; after a seek back, as when a muxer patches
    // its header, they overwrite what is there.
    const HRESULT hr = self->m_position == self->m_file->Size()
                           ? self->m_file->Write(buffer, bytes)
                           : self->m_file->WriteAt(self->m_position, buffer, bytes);
    if (FAILED(hr))
        return AVERROR(EIO);
    self->m_position += size;
    return size;
}

int64_t CFfmpegMuxLayout::SeekCallback(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<CFfmpegMuxLayout*>(opaque);
    const LONGLONG size = self->m_file->Size();
    // A size query moves nothing. AVSEEK_FORCE is masked off because it may be combined with the
    // other values.
    if ((whence & ~AVSEEK_FORCE) == AVSEEK_SIZE)
        return size;
    offset = AvioSeekTarget(offset, whence, self->m_position, size);
    // The part file grows only at its end.
    if (offset > size)
        return AVERROR(EINVAL);
    // A negative target goes back as the error, with m_position unchanged.
    if (offset < 0)
        return offset;
    self->m_position = offset;
    return offset;
}

// Only the address of the file is kept, so it must outlive all writing through this layout.
HRESULT CFfmpegMuxLayout::Begin(CPartFile& file)
{
    m_file = &file;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    m_io = buffer ? avio_alloc_context(buffer, kIoBufferBytes, 1, this, nullptr, &WriteCallback, &SeekCallback)
                  : nullptr;
    if (!m_io) {
        // The buffer belongs to the I/O context only once that exists; av_free accepts null.
        av_free(buffer);
        return E_OUTOFMEMORY;
    }
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    return S_OK;
}

HRESULT CFfmpegMuxLayout::WriteHeader()
{
    // This may change the stream's time base, so it must come before any time is rescaled.
    if (avformat_write_header(m_format, nullptr) < 0)
        return E_FAIL;
    m_headerWritten = true;
    return S_OK;
}

HRESULT CFfmpegMuxLayout::Write(CPartFile&, IMediaSample* sample)
{
    if (!m_headerWritten) {
        const HRESULT hr = WriteHeader();
        if (FAILED(hr))
            return hr;
    }
    BYTE* data = nullptr;
    HRESULT hr = sample->GetPointer(&data);
    if (FAILED(hr))
        return hr;
    const long size = sample->GetActualDataLength();
    if (size <= 0)
        return S_OK;
    REFERENCE_TIME start = m_nextTime;
    REFERENCE_TIME stop = start;
    hr = sample->GetTime(&start, &stop);
    if (hr == VFW_E_SAMPLE_TIME_NOT_SET) {
        start = stop = m_nextTime;
    } else if (hr == VFW_S_NO_STOP_TIME) {
        // Equal times make the packet below take its length from FrameDuration.
        stop = start;
    }
    // One sample may give no packet or several; the first failure ends the loop.
    if (m_input) {
        std::vector<PacketPtr> packets;
        hr = m_input->Packets(sample, start, stop, packets);
        for (size_t i = 0; SUCCEEDED(hr) && i < packets.size(); ++i)
            hr = WritePacket(packets[i].get());
        return hr;
    }
    AVPacket* packet = av_packet_alloc();
    if (!packet || av_new_packet(packet, static_cast<int>(size)) < 0) {
        av_packet_free(&packet);
        return E_OUTOFMEMORY;
    }
    std::memcpy(packet->data, data, static_cast<size_t>(size));
    const AVRational timeBase = m_format->streams[0]->time_base;
    // Audio packets are not reordered, so both stamps are equal. In a time base of 1/48000, a
    // start of 5,000,000 (half a second) becomes 24000.
    packet->pts = packet->dts = av_rescale_q(start, kUnits, timeBase);
    if (stop > start)
        packet->duration = av_rescale_q(stop - start, kUnits, timeBase);
    else
        packet->duration = FrameDuration(*m_format->streams[0]->codecpar, size);
    packet->stream_index = 0;
    // An untimed sample continues here. At 1/44100, an MP3 frame of 1152 ticks from 0 gives
    // 261224, which rescales to 1152 again.
    m_nextTime = av_rescale_q(packet->pts + packet->duration, timeBase, kUnits);
    const int result = av_write_frame(m_format, packet);
    // av_write_frame does not take over the packet, so it is freed whether or not the write
    // succeeded.
    av_packet_free(&packet);
    return result < 0 ? E_FAIL : S_OK;
}

HRESULT CFfmpegMuxLayout::WritePacket(AVPacket* packet)
{
    // From 1/48000 to 1/1000, for example, a stamp of 1024 becomes 21.
    av_packet_rescale_ts(packet, m_inputTimeBase, m_format->streams[0]->time_base);
    packet->stream_index = 0;
    return av_write_frame(m_format, packet) < 0 ? E_FAIL : S_OK;
}

HRESULT CFfmpegMuxLayout::Complete(CPartFile&)
{
    // A trailer is valid only after a header, so an output without samples still gets both.
    if (!m_headerWritten) {
        const HRESULT hr = WriteHeader();
        if (FAILED(hr))
            return hr;
    }
    if (m_input) {
        std::vector<PacketPtr> packets;
        // The packets the encoder still holds must be written before the trailer.
        HRESULT hr = m_input->Drain(packets);
        for (size_t i = 0; SUCCEEDED(hr) && i < packets.size(); ++i)
            hr = WritePacket(packets[i].get());
        if (FAILED(hr))
            return hr;
    }
    if (av_write_trailer(m_format) < 0)
        return E_FAIL;
    avio_flush(m_io);
    // The flush returns nothing itself; a failed callback shows up in the context's error field.
    return m_io->error < 0 ? E_FAIL : S_OK;
}
