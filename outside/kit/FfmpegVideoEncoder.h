// A video encoder filter over FFmpeg: uncompressed pictures in (see
// EncoderInput.h), one coded picture out per sample, key pictures marked as
// sync points, each timed from its presentation number by the input's frame
// time, counted from the first input picture's start. The encoder's held
// pictures go out at the end of the stream. A stream starts at the first
// picture after a stop or a flush.
//
// Two passes: a first pass writes the statistics file at the end of its
// stream, from FFmpeg's rate control when the codec keeps statistics, else a
// measurement of its own (see MeasuredBitrate); a second pass gives the
// codec's statistics back to it. A stream that cannot start or whose
// statistics cannot be written or read is reported with EC_ERRORABORT.
#pragma once

#include "EncoderInput.h"
#include "FfmpegCodecStream.h"
#include "StreamTransformFilter.h"

#include <memory>
#include <string>

struct AVCodecContext;

// How a module wants one stream encoded.
struct VideoEncoderPass
{
    int pass = 0;  // 0 single, 1 first (statistics written), 2 second
    std::string statsPath;
    // The codec keeps its own statistics (FFmpeg's rate control).
    bool codecStatistics = true;
};

// The bit rate that a first pass without codec statistics measured; false
// when the file holds none.
bool MeasuredBitrate(const std::string& statsPath, double& bitsPerSecond);

class CFfmpegVideoEncoder : public CStreamTransformFilter
{
public:
    CFfmpegVideoEncoder(LPCWSTR name, IUnknown* outer, REFCLSID clsid);
    ~CFfmpegVideoEncoder() override;

    HRESULT CheckInputType(const AM_MEDIA_TYPE& type) override;
    HRESULT GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output) override;
    HRESULT CheckOutputType(const AM_MEDIA_TYPE& input, const AM_MEDIA_TYPE& output) override;
    HRESULT DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                             ALLOCATOR_PROPERTIES* request) override;

protected:
    // The FFmpeg encoder's name.
    virtual const char* EncoderName() const = 0;
    // Sets up a new context, whose size, time base and pixel format (YUV
    // 4:2:0) are set, from the module's settings; the size may change.
    virtual HRESULT SetUp(AVCodecContext& context, VideoEncoderPass& pass) = 0;
    // The output type for the opened context (its extradata set).
    virtual CMediaType OutputTypeOf(const AVCodecContext& context, REFERENCE_TIME frameTime) = 0;
    // A coded picture as it goes out (by default unchanged).
    virtual std::string Payload(const AVCodecContext& /*context*/, const BYTE* data, size_t size, bool /*key*/)
    {
        return std::string(reinterpret_cast<const char*>(data), size);
    }

    HRESULT ProcessSample(IMediaSample* input) final;
    HRESULT DrainStream() final;
    bool StreamRunning() const final { return m_stream != nullptr; }
    void DropStream() final;

private:
    struct Stream;

    // A context opened for the input type; with statsIn (which must outlive
    // the context) also for the module's pass.
    HRESULT OpenContext(const AM_MEDIA_TYPE& input, CodecContextPtr& context, VideoEncoderPass& pass,
                        std::string* statsIn);
    // Under the stream lock.
    HRESULT StartIfNeeded();
    HRESULT Encode(const AVFrame* picture);
    HRESULT DeliverPacket(const AVPacket& packet);
    HRESULT FinishStatistics();

    std::unique_ptr<Stream> m_stream;
};
