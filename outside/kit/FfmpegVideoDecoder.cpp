/*
 * Decodes compressed video samples and delivers them as uncompressed pictures. ProcessSample opens
 * the codec stream at the first sample and feeds it the payload; for each frame that comes out,
 * DeliverPicture fetches a buffer, converts the frame, lets the subclass draw on it and sends it
 * on. DrainStream uses the same path for frames the codec still holds. The layout, the next start
 * time and the discontinuity flag carry over from picture to picture and are set anew with each
 * stream.
 */
#include "FfmpegVideoDecoder.h"

#include "AllocatorRequest.h"

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

constexpr LONG kDefaultWidth = 320;
constexpr LONG kDefaultHeight = 240;
// 40 ms, or 25 pictures a second.
constexpr REFERENCE_TIME kDefaultFrameTime = 400000;

// The picture size and frame time that the decoder delivers for an input type.
VideoStreamSetup OutputPictureOf(const AM_MEDIA_TYPE& input, AVCodecID codec)
{
    VideoStreamSetup setup = VideoStreamSetupOf(input, codec);
    // If either dimension is missing both are replaced, so a default is not mixed with a value
    // from the input.
    if (setup.width <= 0 || setup.height <= 0) {
        setup.width = kDefaultWidth;
        setup.height = kDefaultHeight;
    }
    if (setup.frameTime <= 0)
        setup.frameTime = kDefaultFrameTime;
    return setup;
}

}  // namespace

// The kind is held by reference and must outlive the filter.
CFfmpegVideoDecoder::CFfmpegVideoDecoder(IUnknown* outer, const FfmpegVideoDecoderKind& kind)
    : CStreamTransformFilter(kind.name, outer, *kind.clsid), m_kind(kind)
{
}

CFfmpegVideoDecoder::~CFfmpegVideoDecoder() = default;

HRESULT CFfmpegVideoDecoder::CheckInputType(const AM_MEDIA_TYPE& type)
{
    const AVCodecID codec = m_kind.codecOf(type);
    // Knowing the codec is not enough: the FFmpeg in use must also contain a decoder for it.
    return codec != AV_CODEC_ID_NONE && avcodec_find_decoder(codec) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CFfmpegVideoDecoder::GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output)
{
    const VideoStreamSetup picture = OutputPictureOf(input, m_kind.codecOf(input));
    // YUY2 pairs pixels: an odd width has RGB32 only; YV12 also pairs rows.
    const bool yuy2 = picture.width % 2 == 0;
    const bool yv12 = yuy2 && picture.height % 2 == 0 && !m_kind.packedOnly;
    const int packedTypes = yuy2 ? 2 : 1;
    // Pictures whose pixels are not square come first with their aspect ratio.
    const bool anamorphic = picture.aspectX > 0 && picture.aspectY > 0 &&
                            static_cast<LONGLONG>(picture.aspectX) * picture.height !=
                                static_cast<LONGLONG>(picture.aspectY) * picture.width;
    const int variants = anamorphic ? 2 : 1;
    // YV12 comes after every packed type: a renderer is offered the packed ones first.
    const int planarStart = variants * packedTypes;
    // For 720 x 576 at 16:9, 16 * 576 differs from 9 * 720, so there are two variants of two
    // packed types and planarStart is 4. Positions 0 and 1 are YUY2 and RGB32 with the ratio, 2
    // and 3 the same without it, 4 and 5 YV12 with and without it, and 6 ends the list.
    if (position < 0 || position >= planarStart + (yv12 ? variants : 0))
        return VFW_S_NO_MORE_ITEMS;
    const bool planar = position >= planarStart;
    const int variant = planar ? position - planarStart : position / packedTypes;
    const bool withAspect = anamorphic && variant == 0;
    const GUID& subtype = planar                                ? MEDIASUBTYPE_YV12
                          : yuy2 && position % packedTypes == 0 ? MEDIASUBTYPE_YUY2
                                                                : MEDIASUBTYPE_RGB32;
    output = MakePictureType(subtype, picture.width, picture.height, picture.frameTime,
                             withAspect ? picture.aspectX : 0, withAspect ? picture.aspectY : 0);
    return S_OK;
}

HRESULT CFfmpegVideoDecoder::CheckOutputType(const AM_MEDIA_TYPE& input, const AM_MEDIA_TYPE& output)
{
    const VideoStreamSetup picture = OutputPictureOf(input, m_kind.codecOf(input));
    PictureLayout layout;
    // The aspect ratio is not compared, so it does not decide whether a type is taken.
    const bool same = PictureLayoutOf(output, layout) && layout.width == picture.width &&
                      layout.height == picture.height && !(layout.Planar() && m_kind.packedOnly);
    return same ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CFfmpegVideoDecoder::DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                                              ALLOCATOR_PROPERTIES* request)
{
    PictureLayout layout;
    if (!PictureLayoutOf(output, layout))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return RequestBuffers(allocator, request, layout.Bytes(), 3, layout.Bytes());
}

HRESULT CFfmpegVideoDecoder::StartIfNeeded()
{
    if (m_stream)
        return S_OK;
    const AVCodecID codec = m_kind.codecOf(InputType());
    if (codec == AV_CODEC_ID_NONE || !PictureLayoutOf(OutputType(), m_layout))
        return VFW_E_NOT_CONNECTED;
    auto stream = std::make_unique<CFfmpegVideoStream>();
    // The codec gets the setup as the input tells it; the default size and frame time serve the
    // output only.
    const HRESULT hr = stream->Open(VideoStreamSetupOf(InputType(), codec));
    if (FAILED(hr))
        return hr;
    m_frameTime = OutputPictureOf(InputType(), codec).frameTime;
    m_nextStart = 0;
    m_receivedData = false;
    m_discontinuity = true;
    // Set last, so a failed start leaves no stream behind and the next sample tries again.
    m_stream = std::move(stream);
    return S_OK;
}

HRESULT CFfmpegVideoDecoder::ProcessSample(IMediaSample* input)
{
    HRESULT hr = StartIfNeeded();
    BYTE* data = nullptr;
    if (SUCCEEDED(hr))
        hr = input->GetPointer(&data);
    const long size = input->GetActualDataLength();
    if (SUCCEEDED(hr) && size > 0) {
        REFERENCE_TIME start = 0, stop = 0;
        // A sample without a stop time still counts as timed, since only its start is used.
        const bool timed = SUCCEEDED(input->GetTime(&start, &stop));
        // Set before TakePayload is asked, so refused samples also count as data when DrainStream
        // judges the stream.
        m_receivedData = true;
        const BYTE* payload = data;
        size_t payloadSize = static_cast<size_t>(size);
        // A refused or empty payload leaves hr a success: the sample is dropped and the stream
        // goes on.
        if (TakePayload(payload, payloadSize) && payloadSize > 0)
            hr = m_stream->Decode(payload, payloadSize, timed ? start : AV_NOPTS_VALUE,
                                  [this](const AVFrame& picture) { return DeliverPicture(picture); });
    }
    return hr;
}

HRESULT CFfmpegVideoDecoder::DeliverPicture(const AVFrame& picture)
{
    const REFERENCE_TIME start = picture.best_effort_timestamp != AV_NOPTS_VALUE ? picture.best_effort_timestamp
                                                                                 : m_nextStart;
    // A repeated field or frame lengthens the picture by half a frame each.
    REFERENCE_TIME stop = start + m_frameTime + m_frameTime * picture.repeat_pict / 2;
    // With a frame time of 400000 and a repeat_pict of 1, a picture at 0 ends at 600000. This is
    // stored before the early return below, so undelivered pictures still move the time on for
    // those without a stamp.
    m_nextStart = stop;
    // A picture from -200000 to 200000 reaches into the segment and is still delivered.
    if (stop <= 0)
        return S_OK;
    ComPtr<IMediaSample> sample;
    HRESULT hr = GetDeliveryBuffer(sample.Put());
    if (FAILED(hr))
        return FromDownstream(hr);
    // The renderer may ask for another layout (a wider stride) with a sample.
    AM_MEDIA_TYPE* changed = nullptr;
    if (sample->GetMediaType(&changed) == S_OK && changed) {
        PictureLayout layout;
        // Only a layout of the same picture size is taken, and it stays for the following
        // pictures, because a type comes only with the sample where it changes.
        if (PictureLayoutOf(*changed, layout) && layout.width == m_layout.width && layout.height == m_layout.height)
            m_layout = layout;
        // GetMediaType allocates the type for the caller, who has to free it.
        DeleteMediaType(changed);
    }
    BYTE* out = nullptr;
    hr = sample->GetPointer(&out);
    // Checked against the layout as it may just have changed, since a wider stride needs more
    // bytes, and before the converter writes any.
    if (SUCCEEDED(hr) && sample->GetSize() < m_layout.Bytes())
        hr = VFW_E_BUFFER_OVERFLOW;
    if (SUCCEEDED(hr))
        hr = m_converter.Convert(picture, m_layout, out);
    if (FAILED(hr))
        return hr;
    // Comes after the conversion, so the subclass draws in the output's pixel format and size.
    DrawOver(out, m_layout, start);
    sample->SetActualDataLength(m_layout.Bytes());
    // SetTime takes pointers to non-const times, hence the copy of start.
    REFERENCE_TIME begin = start;
    sample->SetTime(&begin, &stop);
    // Uncompressed pictures do not depend on one another, so each is a sync point.
    sample->SetSyncPoint(TRUE);
    sample->SetDiscontinuity(m_discontinuity ? TRUE : FALSE);
    // Cleared only here, so when a picture is skipped or fails before this, the next one delivered
    // still carries the mark.
    m_discontinuity = false;
    return FromDownstream(Deliver(sample.Get()));
}

// Needs a running stream, as m_stream is used without a check.
HRESULT CFfmpegVideoDecoder::DrainStream()
{
    const HRESULT hr = m_stream->Drain([this](const AVFrame& picture) { return DeliverPicture(picture); });
    if (FAILED(hr))
        return hr;
    // A stream that received no data ends normally. Pictures are counted as the stream decoded
    // them, not as delivered, so one whose pictures all end before the segment is no error.
    return m_receivedData && !m_stream->DecodedPictures() ? VFW_E_INVALID_FILE_FORMAT : S_OK;
}
