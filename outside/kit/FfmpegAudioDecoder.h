// A decoder filter of compressed audio over FFmpeg: the input takes the types
// whose codec the decoder's kind names, the output offers 16-bit interleaved
// PCM. The output format is fixed at connection: the rate and channels that
// the codec finds in the configuration of the format block (AAC), else those
// that the format block tells, else 48 kHz stereo. A stream that turns out
// otherwise is converted into that format from its first frame on, so that
// the connection holds. Output samples are timed from the first input
// sample's start plus the count of decoded frames. The end of the stream
// drains the decoder; a flush or a stop starts a new stream. A stream that
// brought data but no audio at its end is reported with EC_ERRORABORT.
#pragma once

#include "FfmpegAudioStream.h"
#include "PcmOutputFilter.h"

#include <memory>
#include <string>

struct FfmpegAudioDecoderKind
{
    const CLSID* clsid;
    LPCWSTR name;
    // The codec of a type that the decoder takes; AV_CODEC_ID_NONE for the others.
    AVCodecID (*codecOf)(const AM_MEDIA_TYPE& type);
};

class CFfmpegAudioDecoder : public CPcmOutputFilter
{
public:
    CFfmpegAudioDecoder(IUnknown* outer, const FfmpegAudioDecoderKind& kind);
    ~CFfmpegAudioDecoder() override;

    HRESULT CheckInputType(const AM_MEDIA_TYPE& type) override;
    HRESULT GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output) override;
    HRESULT CheckOutputType(const AM_MEDIA_TYPE& input, const AM_MEDIA_TYPE& output) override;

protected:
    // The channels delivered of a stream that has this many.
    virtual WORD OutputChannels(WORD streamChannels) { return streamChannels; }
    // The options a new stream is decoded with.
    virtual AudioDecodingOptions DecodingOptions() { return {}; }
    // On the streaming thread: narrows a sample's bytes to those that go to
    // the codec (by default all); false drops the sample.
    virtual bool TakePayload(const BYTE*& /*data*/, size_t& /*size*/) { return true; }

    void ResetStream() override { m_stream.reset(); }
    HRESULT StartIfNeeded(IMediaSample* first) override;
    HRESULT ProcessSample(const BYTE* data, size_t size, std::string& output) override;
    bool StreamOpen() const override { return m_stream != nullptr; }
    HRESULT DrainStream(std::string& output) override;
    // A stream that had data but decoded to nothing is reported.
    void StreamEnded() override;

private:
    // The output format for an input type; false when the decoder does not take it.
    bool OutputFormatOf(const AM_MEDIA_TYPE& input, PcmFormat& format);

    const FfmpegAudioDecoderKind& m_kind;
    std::unique_ptr<CFfmpegAudioStream> m_stream;
    bool m_receivedData = false;
};

// A module's class for one kind: constructed with the outer unknown only.
template <const FfmpegAudioDecoderKind& Kind>
class CFfmpegAudioDecoderOf : public CFfmpegAudioDecoder
{
public:
    explicit CFfmpegAudioDecoderOf(IUnknown* outer) : CFfmpegAudioDecoder(outer, Kind) {}
};
