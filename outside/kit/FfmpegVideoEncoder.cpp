/*
 * Turns uncompressed samples into coded ones through an FFmpeg encoder, with everything that
 * belongs to one stream kept in m_stream. Type negotiation opens a short-lived context just to
 * learn the output type, while streaming opens its own on the first sample. From there
 * ProcessSample numbers and converts a picture, Encode hands it to the codec and empties the codec
 * of packets, and DeliverPacket copies each packet into a downstream sample. DrainStream sends the
 * null picture that releases held packets and then writes first-pass statistics. Dropping the
 * stream forgets numbering, timing and statistics together.
 */
#include "FfmpegVideoEncoder.h"

#include "AllocatorRequest.h"

#include <dvdmedia.h>

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
}

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// In 100-ns units: 400000 is 40 ms, so an input type without a frame time counts as 25 pictures a
// second.
constexpr REFERENCE_TIME kDefaultFrameTime = 400000;
constexpr REFERENCE_TIME kUnitsPerSecond = 10000000;
// The first word of a measurement that a first pass without codec statistics writes.
constexpr const char* kMeasurementTag = "measured";

// S_OK for a success of FFmpeg, else its error as a result.
HRESULT Checked(int result)
{
    return result < 0 ? FfmpegResult(result) : S_OK;
}

REFERENCE_TIME FrameTimeOf(const EncoderInputLayout& layout)
{
    return layout.frameTime > 0 ? layout.frameTime : kDefaultFrameTime;
}

// The picture size of a compressed output type.
bool OutputSizeOf(const AM_MEDIA_TYPE& type, LONG& width, LONG& height)
{
    const BITMAPINFOHEADER* bitmap = nullptr;
    if (const auto* info = FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_VideoInfo))
        bitmap = &info->bmiHeader;
    else if (const auto* mpeg2 = FormatBlockAs<MPEG2VIDEOINFO>(type, FORMAT_MPEG2Video))
        bitmap = &mpeg2->hdr.bmiHeader;
    // A negative height is valid, since it marks a top-down bitmap, so only zero is refused and
    // the sign is removed below.
    if (!bitmap || bitmap->biWidth <= 0 || bitmap->biHeight == 0)
        return false;
    width = bitmap->biWidth;
    height = std::abs(bitmap->biHeight);
    return true;
}

// An empty file still counts as read and gives an empty text, so callers that need content check
// for that themselves.
bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    text = bytes.str();
    return !file.bad();
}

bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing before the test flushes the buffer, so a write that fails only at that point is
    // reported too.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace

bool MeasuredBitrate(const std::string& statsPath, double& bitsPerSecond)
{
    std::string text;
    if (!ReadFile(statsPath, text))
        return false;
    std::istringstream in(text);
    std::string tag;
    long long bytes = 0, frames = 0, frameTime = 0;
    if (!(in >> tag >> bytes >> frames >> frameTime) || tag != kMeasurementTag || bytes <= 0 || frames <= 0 ||
        frameTime <= 0)
        return false;
    // Bits divided by seconds: 1000000 bytes in 250 pictures of 400000 units last 10 s and give
    // 800000 bits per second. The checks above keep the divisor over zero.
    bitsPerSecond = static_cast<double>(bytes) * 8 / (static_cast<double>(frames) * frameTime / kUnitsPerSecond);
    return true;
}

struct CFfmpegVideoEncoder::Stream
{
    CodecContextPtr context;
    VideoEncoderPass pass;
    std::string statsIn;  // the codec reads it while the stream lasts
    std::string statsOut;
    EncoderInputLayout layout;
    REFERENCE_TIME frameTime = 0;
    CEncoderInputConverter converter;
    std::unique_ptr<AVFrame, FfmpegDeleter> frame;
    std::unique_ptr<AVPacket, FfmpegDeleter> packet;
    // Set once a sample with a time has fixed origin; until then pictures are just counted.
    bool timed = false;
    REFERENCE_TIME origin = 0;
    // The number of the last picture taken in; -1 makes the first one 0.
    int64_t lastPts = -1;
    long long bytesOut = 0;
    long long picturesOut = 0;
    bool discontinuity = true;
};

CFfmpegVideoEncoder::CFfmpegVideoEncoder(LPCWSTR name, IUnknown* outer, REFCLSID clsid)
    : CStreamTransformFilter(name, outer, clsid)
{
}

CFfmpegVideoEncoder::~CFfmpegVideoEncoder() = default;

HRESULT CFfmpegVideoEncoder::CheckInputType(const AM_MEDIA_TYPE& type)
{
    EncoderInputLayout layout;
    return EncoderInputLayoutOf(type, layout) && avcodec_find_encoder_by_name(EncoderName()) ? S_OK
                                                                                             : VFW_E_TYPE_NOT_ACCEPTED;
}

// Used for negotiation and for streaming. With a null statsIn no pass flag is set and no
// statistics are read here, so negotiation does not depend on the file of a first pass.
HRESULT CFfmpegVideoEncoder::OpenContext(const AM_MEDIA_TYPE& input, CodecContextPtr& context, VideoEncoderPass& pass,
                                         std::string* statsIn)
{
    // The codecs' own warnings (OpenH264's about rate control without
    // dropped pictures among them) would go to the host's console.
    av_log_set_level(AV_LOG_QUIET);
    EncoderInputLayout layout;
    if (!EncoderInputLayoutOf(input, layout))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const AVCodec* codec = avcodec_find_encoder_by_name(EncoderName());
    if (!codec)
        return E_FAIL;
    context.reset(avcodec_alloc_context3(codec));
    if (!context)
        return E_OUTOFMEMORY;
    int num = 0, den = 0;
    // Reduces the frame time to a fraction whose terms fit 65535: 400000/10000000 becomes 1/25,
    // and others may be approximated. Output times do not drift from this, as DeliverPacket
    // multiplies by the frame time itself.
    av_reduce(&num, &den, FrameTimeOf(layout), kUnitsPerSecond, 65535);
    context->time_base = {num, den};
    context->framerate = {den, num};
    context->width = layout.width;
    context->height = layout.height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->sample_aspect_ratio = {1, 1};
    context->thread_count = 1;
    // Runs after the defaults, so that the module can override them, and before avcodec_open2,
    // which reads the settings.
    HRESULT hr = SetUp(*context, pass);
    if (FAILED(hr))
        return hr;
    if (statsIn && pass.codecStatistics && pass.pass == 1) {
        context->flags |= AV_CODEC_FLAG_PASS1;
    } else if (statsIn && pass.codecStatistics && pass.pass == 2) {
        // An empty file is refused like a missing one, because a second pass has nothing to work
        // from without statistics.
        if (!ReadFile(pass.statsPath, *statsIn) || statsIn->empty())
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        context->flags |= AV_CODEC_FLAG_PASS2;
        // The context keeps only this pointer, not a copy, so the string must neither change nor
        // go away while the codec uses it.
        context->stats_in = statsIn->data();
    }
    return Checked(avcodec_open2(context.get(), codec, nullptr));
}

HRESULT CFfmpegVideoEncoder::GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output)
{
    if (position != 0)
        return VFW_S_NO_MORE_ITEMS;
    // A real open is needed because the codec fills in its extradata only then; the context is
    // freed on return.
    CodecContextPtr context;
    VideoEncoderPass pass;
    const HRESULT hr = OpenContext(input, context, pass, nullptr);
    if (FAILED(hr))
        return hr;
    EncoderInputLayout layout;
    EncoderInputLayoutOf(input, layout);
    output = OutputTypeOf(*context, FrameTimeOf(layout));
    return S_OK;
}

HRESULT CFfmpegVideoEncoder::CheckOutputType(const AM_MEDIA_TYPE& input, const AM_MEDIA_TYPE& output)
{
    CMediaType offered;
    const HRESULT hr = GetOutputType(input, 0, offered);
    if (FAILED(hr))
        return hr;
    // The format blocks are not compared, so a type that differs from the offered one only in size
    // or headers passes.
    const bool same = output.majortype == offered.majortype && output.subtype == offered.subtype &&
                      output.formattype == offered.formattype;
    return same ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CFfmpegVideoEncoder::DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                                              ALLOCATOR_PROPERTIES* request)
{
    LONG width = 0, height = 0;
    if (!OutputSizeOf(output, width, height))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Room for a picture coded worse than raw, and for headers before it.
    const long bytes = width * height * 4 + 65536;
    // At 640x480 this is 640 * 480 * 4 + 65536 = 1294336 bytes. DeliverPacket refuses a payload
    // larger than its sample, so the figure must cover the largest coded picture.
    return RequestBuffers(allocator, request, bytes, 4, bytes);
}

HRESULT CFfmpegVideoEncoder::StartIfNeeded()
{
    if (m_stream)
        return S_OK;
    // Built in a local and moved to m_stream only when complete, so a failure leaves no half-made
    // stream and the next call starts afresh.
    auto stream = std::make_unique<Stream>();
    if (!EncoderInputLayoutOf(InputType(), stream->layout))
        return VFW_E_NOT_CONNECTED;
    HRESULT hr = OpenContext(InputType(), stream->context, stream->pass, &stream->statsIn);
    if (FAILED(hr))
        return hr;
    stream->frameTime = FrameTimeOf(stream->layout);
    stream->frame.reset(av_frame_alloc());
    stream->packet.reset(av_packet_alloc());
    if (!stream->frame || !stream->packet)
        return E_OUTOFMEMORY;
    // The size comes from the opened context rather than the layout, since SetUp may have changed
    // it; av_frame_get_buffer needs all three fields set.
    stream->frame->format = stream->context->pix_fmt;
    stream->frame->width = stream->context->width;
    stream->frame->height = stream->context->height;
    hr = Checked(av_frame_get_buffer(stream->frame.get(), 0));
    if (FAILED(hr))
        return hr;
    m_stream = std::move(stream);
    return S_OK;
}

HRESULT CFfmpegVideoEncoder::ProcessSample(IMediaSample* input)
{
    HRESULT hr = StartIfNeeded();
    BYTE* data = nullptr;
    if (SUCCEEDED(hr))
        hr = input->GetPointer(&data);
    // Convert gets no length, so a sample shorter than the layout must be stopped here.
    if (SUCCEEDED(hr) && input->GetActualDataLength() < m_stream->layout.Bytes())
        hr = E_INVALIDARG;
    if (FAILED(hr))
        return hr;
    Stream& stream = *m_stream;
    REFERENCE_TIME start = 0, stop = 0;
    int64_t pts = stream.lastPts + 1;
    if (SUCCEEDED(input->GetTime(&start, &stop))) {
        if (!stream.timed) {
            stream.timed = true;
            // Places origin so that the first timed picture keeps its running number. After two
            // untimed pictures, a start of 1200000 at 400000 a picture gives 1200000 - 2 * 400000
            // = 400000, and the picture becomes number 2.
            stream.origin = start - (stream.lastPts + 1) * stream.frameTime;
        }
        // The start time is rounded to the nearest picture number, so a gap in the input skips
        // numbers. The maximum keeps them strictly rising when a start repeats or goes back, as
        // encoders require.
        pts = std::max<int64_t>(pts, std::llround(static_cast<double>(start - stream.origin) / stream.frameTime));
    }
    stream.lastPts = pts;
    // The codec may still hold a reference to the last picture's buffer; this gives the frame a
    // new one in that case, so the conversion does not overwrite a picture waiting to be coded.
    hr = Checked(av_frame_make_writable(stream.frame.get()));
    if (SUCCEEDED(hr))
        hr = stream.converter.Convert(data, stream.layout, *stream.frame);
    if (FAILED(hr))
        return hr;
    stream.frame->pts = pts;
    return Encode(stream.frame.get());
}

// A null picture starts the codec's draining, after which it takes no further pictures. Reading
// until the codec has no more packets leaves it ready to accept the next send.
HRESULT CFfmpegVideoEncoder::Encode(const AVFrame* picture)
{
    Stream& stream = *m_stream;
    int error = avcodec_send_frame(stream.context.get(), picture);
    if (error < 0)
        return FfmpegResult(error);
    for (;;) {
        error = avcodec_receive_packet(stream.context.get(), stream.packet.get());
        // EAGAIN means that the codec wants another picture first, EOF that draining is complete;
        // both are normal ends.
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF)
            return S_OK;
        if (error < 0)
            return FfmpegResult(error);
        // stats_out holds the text for the latest picture only, so it is collected before the next
        // call replaces it.
        if ((stream.context->flags & AV_CODEC_FLAG_PASS1) && stream.context->stats_out)
            stream.statsOut += stream.context->stats_out;
        const HRESULT hr = DeliverPacket(*stream.packet);
        // Released before the result is tested, so a failed delivery does not keep the packet's
        // data.
        av_packet_unref(stream.packet.get());
        if (FAILED(hr))
            return hr;
    }
}

HRESULT CFfmpegVideoEncoder::DeliverPacket(const AVPacket& packet)
{
    Stream& stream = *m_stream;
    const bool key = (packet.flags & AV_PKT_FLAG_KEY) != 0;
    const std::string payload = Payload(*stream.context, packet.data, static_cast<size_t>(packet.size), key);
    ComPtr<IMediaSample> sample;
    HRESULT hr = GetDeliveryBuffer(sample.Put());
    BYTE* out = nullptr;
    if (SUCCEEDED(hr))
        hr = sample->GetPointer(&out);
    if (SUCCEEDED(hr) && static_cast<size_t>(sample->GetSize()) < payload.size())
        hr = VFW_E_BUFFER_OVERFLOW;
    if (FAILED(hr))
        return FromDownstream(hr);
    std::memcpy(out, payload.data(), payload.size());
    sample->SetActualDataLength(static_cast<long>(payload.size()));
    // A packet without a timestamp takes the count of pictures already sent as its number. With
    // origin 1000000 and 400000 a picture, number 3 runs from 2200000 to 2600000.
    const int64_t number = packet.pts != AV_NOPTS_VALUE ? packet.pts : stream.picturesOut;
    REFERENCE_TIME start = stream.origin + number * stream.frameTime;
    REFERENCE_TIME stop = start + stream.frameTime;
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(key ? TRUE : FALSE);
    sample->SetDiscontinuity(stream.discontinuity ? TRUE : FALSE);
    stream.discontinuity = false;
    stream.bytesOut += static_cast<long long>(payload.size());
    ++stream.picturesOut;
    return FromDownstream(Deliver(sample.Get()));
}

// Only a first pass writes. The measured line reads like "measured 1000000 250 400000": payload
// bytes, pictures and frame time, in the order MeasuredBitrate parses them. A stream without
// output writes zeros, which MeasuredBitrate rejects.
HRESULT CFfmpegVideoEncoder::FinishStatistics()
{
    const Stream& stream = *m_stream;
    if (stream.pass.pass != 1)
        return S_OK;
    std::string text = stream.statsOut;
    if (!stream.pass.codecStatistics) {
        std::ostringstream measured;
        measured << kMeasurementTag << ' ' << stream.bytesOut << ' ' << stream.picturesOut << ' ' << stream.frameTime
                 << '\n';
        text = measured.str();
    }
    return WriteFile(stream.pass.statsPath, text) ? S_OK : HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
}

HRESULT CFfmpegVideoEncoder::DrainStream()
{
    // The held pictures must come out first, as their bytes and statistics belong in the file; if
    // that fails, no file is written.
    const HRESULT hr = Encode(nullptr);
    return SUCCEEDED(hr) ? FinishStatistics() : hr;
}

void CFfmpegVideoEncoder::DropStream()
{
    m_stream.reset();
}
