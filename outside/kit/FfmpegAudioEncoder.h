// An encoder filter over one of FFmpeg's audio encoders: 16-bit PCM is cut
// into the codec's frames (the last one filled with silence when the codec
// takes only whole frames) and each packet that the codec makes goes out as
// one sample, lasting the frames that the codec gives it.
#pragma once

#include "AudioEncoderFilter.h"
#include "FfmpegDeleter.h"

#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

class CFfmpegAudioEncoder : public CAudioEncoderFilter
{
public:
    CFfmpegAudioEncoder(LPCWSTR name, IUnknown* outer, REFCLSID clsid);
    ~CFfmpegAudioEncoder() override;

protected:
    // What a subclass says of its codec, read under the filter's lock.
    // FFmpeg's name of the encoder.
    virtual const char* EncoderName() const = 0;
    // Sets the context's options (bit rate, quality ...) for the input;
    // sample rate, channels and sample format are set already.
    virtual HRESULT Configure(AVCodecContext& context, const PcmFormat& input) = 0;
    // The output type of the opened context.
    virtual HRESULT OutputTypeOf(const AVCodecContext& context, const PcmFormat& input, CMediaType& output) = 0;

    // An opened context for the input, as BeginStream opens it.
    HRESULT OpenContext(const PcmFormat& input, std::unique_ptr<AVCodecContext, FfmpegDeleter>& context);

    // The base's check, and the codec opens for the input.
    HRESULT CheckInputFormat(const PcmFormat& input) override;
    HRESULT GetOutputFormat(const PcmFormat& input, CMediaType& output) override;
    long MaxPacketSize(const PcmFormat& input) override;
    HRESULT BeginStream(const PcmFormat& input, DWORD& timeRate, std::vector<EncodedPacket>& packets) override;
    HRESULT Encode(const BYTE* pcm, size_t frames, std::vector<EncodedPacket>& packets) override;
    HRESULT EndStream(std::vector<EncodedPacket>& packets) override;
    void AbandonStream() override;

private:
    // Streaming thread.
    HRESULT EncodeFrame(const int16_t* samples, int frames, std::vector<EncodedPacket>& packets);
    HRESULT Receive(std::vector<EncodedPacket>& packets);

    std::unique_ptr<AVCodecContext, FfmpegDeleter> m_context;
    std::unique_ptr<AVFrame, FfmpegDeleter> m_frame;
    std::unique_ptr<AVPacket, FfmpegDeleter> m_packet;
    // Input samples not yet a whole codec frame.
    std::vector<int16_t> m_pending;
    int64_t m_nextPts = 0;
};
