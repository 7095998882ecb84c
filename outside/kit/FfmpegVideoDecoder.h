// A decoder filter of compressed video over FFmpeg: the input takes the types
// whose codec the decoder's kind names, the output offers YUY2 (for an even
// width) and RGB32 pictures of the size that the input's format block tells
// (320 x 240 when it tells none), then planar YV12 ones (for an even width and
// height) unless the kind draws over packed pictures only; pictures of
// another size are scaled to it. When the format block tells a picture aspect
// ratio other than the size's, each is offered first in VIDEOINFOHEADER2
// with that ratio.
// Each picture is timed by the start of the sample it began in, reordered
// with it by the codec, else from the picture before it; pictures that end
// before the segment starts are decoded but not delivered. A sample whose
// payload the module refuses is dropped. A flush or a stop starts a new
// stream, the end of the stream drains the codec. A stream that the codec
// cannot open, or that brought data but no picture at its end, is reported
// with EC_ERRORABORT.
#pragma once

#include "FfmpegVideoStream.h"
#include "PictureFormat.h"
#include "StreamTransformFilter.h"

#include <memory>

struct FfmpegVideoDecoderKind
{
    const CLSID* clsid;
    LPCWSTR name;
    // The codec of a type that the decoder takes; AV_CODEC_ID_NONE for the others.
    AVCodecID (*codecOf)(const AM_MEDIA_TYPE& type);
    // Its DrawOver draws on YUY2 and RGB32 pictures only: no YV12 is offered.
    bool packedOnly;
};

class CFfmpegVideoDecoder : public CStreamTransformFilter
{
public:
    CFfmpegVideoDecoder(IUnknown* outer, const FfmpegVideoDecoderKind& kind);
    ~CFfmpegVideoDecoder() override;

    HRESULT CheckInputType(const AM_MEDIA_TYPE& type) override;
    HRESULT GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output) override;
    HRESULT CheckOutputType(const AM_MEDIA_TYPE& input, const AM_MEDIA_TYPE& output) override;
    HRESULT DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                             ALLOCATOR_PROPERTIES* request) override;

protected:
    // On the streaming thread: draws over a picture of the layout that
    // starts at a time, before it is delivered.
    virtual void DrawOver(BYTE* /*picture*/, const PictureLayout& /*layout*/, REFERENCE_TIME /*start*/) {}
    // On the streaming thread: narrows a sample's bytes to those that go to
    // the codec (by default all); false drops the sample.
    virtual bool TakePayload(const BYTE*& /*data*/, size_t& /*size*/) { return true; }

    HRESULT ProcessSample(IMediaSample* input) final;
    HRESULT DrainStream() final;
    bool StreamRunning() const final { return m_stream != nullptr; }
    void DropStream() final { m_stream.reset(); }

private:
    // Under the stream lock.
    HRESULT StartIfNeeded();
    HRESULT DeliverPicture(const AVFrame& picture);

    const FfmpegVideoDecoderKind& m_kind;
    std::unique_ptr<CFfmpegVideoStream> m_stream;
    CPictureConverter m_converter;
    PictureLayout m_layout;
    REFERENCE_TIME m_frameTime = 0;
    REFERENCE_TIME m_nextStart = 0;
    bool m_receivedData = false;
    bool m_discontinuity = false;
};

// A module's class for one kind: constructed with the outer unknown only.
template <const FfmpegVideoDecoderKind& Kind>
class CFfmpegVideoDecoderOf : public CFfmpegVideoDecoder
{
public:
    explicit CFfmpegVideoDecoderOf(IUnknown* outer) : CFfmpegVideoDecoder(outer, Kind) {}
};
