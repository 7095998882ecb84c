// One stream of compressed audio decoded by FFmpeg into 16-bit interleaved
// PCM of a chosen format. An FFmpeg parser goes in front when the codec has
// one and the stream comes without a configuration, or the setup's frame
// sizes cut the stream, so that samples may cut frames anywhere; otherwise
// each sample is one packet of whole frames. The
// decoded audio is converted by libswresample into the output's rate and
// channels, whatever the codec delivers. Packets that the codec rejects are
// skipped and counted: nothing is put in their place.
#pragma once

#include "FfmpegAudioTypes.h"
#include "FfmpegCodecStream.h"
#include "PcmFormat.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct AVFrame;
struct SwrContext;

struct AudioDecodingOptions
{
    // The codec's own options by name, as libavcodec takes them.
    std::map<std::string, std::string> codec;
    double gainDb = 0;
};

class CFfmpegAudioStream
{
public:
    CFfmpegAudioStream();
    ~CFfmpegAudioStream();
    CFfmpegAudioStream(const CFfmpegAudioStream&) = delete;
    CFfmpegAudioStream& operator=(const CFfmpegAudioStream&) = delete;

    // The decoded stream's format as far as it is known before any data: the
    // rate and channels that the codec found in its configuration, else the
    // setup's, else 48 kHz stereo; 16 bits. False when the codec cannot be
    // opened with the configuration.
    static bool Probe(const AudioStreamSetup& setup, PcmFormat& format);

    HRESULT Open(const AudioStreamSetup& setup, const PcmFormat& output, const AudioDecodingOptions& options);
    // A sample's bytes in; the PCM decoded from them so far is appended.
    HRESULT Decode(const BYTE* data, size_t size, std::string& output);
    // The end of the stream: what the parser, codec and converter held back.
    HRESULT Drain(std::string& output);

    bool DecodedAudio() const { return m_decodedAudio; }
    long RejectedPackets() const { return m_codec.RejectedPackets(); }

private:
    // Frames cut by the setup's frame sizes, a frame cut between samples joined.
    HRESULT DecodeFrames(const BYTE* data, size_t size, std::string& output);
    // Converts each decoded frame into the output.
    CFfmpegCodecStream::FrameSink ConvertInto(std::string& output);
    HRESULT Convert(const AVFrame* frame, std::string& output);
    HRESULT Resample(const uint8_t* const* data, int frames, std::string& output);
    HRESULT PrepareResampler(const AVFrame* frame, std::string& output);

    CFfmpegCodecStream m_codec;
    std::unique_ptr<SwrContext, FfmpegDeleter> m_resampler;
    // What the resampler was made for.
    int m_resamplerFormat = -1;
    int m_resamplerRate = 0;
    int m_resamplerChannels = 0;
    std::vector<BYTE> m_packetHeader;
    size_t (*m_frameSizeOf)(BYTE first) = nullptr;
    std::vector<uint8_t> m_partialFrame;
    std::vector<uint8_t> m_sample;
    std::vector<float> m_converted;
    PcmFormat m_output;
    float m_gain = 1;
    bool m_decodedAudio = false;
};
