// What one input of a multiplexing file writer adds to the file: the stream's
// codec parameters, and the packets made of each sample it receives. The
// stream as delivered is copied; a subclass may encode it first.
#pragma once

#include "DShowMediaType.h"
#include "FfmpegDeleter.h"

#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/codec_id.h>
}

struct AVCodecParameters;
struct AVRational;

using PacketPtr = std::unique_ptr<AVPacket, FfmpegDeleter>;

// The codec of a compressed or PCM type that the writers store as it is:
// MPEG-4 part 2 (MP4V, MP4S, M4S2, DIVX, DX50, XVID, FMP4, QVM2), H.264
// (H264, X264, AVC1 with length-prefixed pictures), MJPEG, FLV1, H.263,
// WMV2; 16-bit PCM, MPEG audio, AAC, AMR-NB, AC-3, IMA ADPCM, G.726, WMA 2.
AVCodecID MuxCodecOf(const AM_MEDIA_TYPE& type);

class CMuxInputStream
{
public:
    virtual ~CMuxInputStream() = default;
    // The stream's parameters and the time base its packets come in; the
    // muxer may pick another time base for the file.
    virtual HRESULT Describe(AVCodecParameters& parameters, AVRational& timeBase) const = 0;
    // The packets of one sample (start and stop in 100-ns units; stop equals
    // start when the sample has none), in the stream's time base.
    virtual HRESULT Packets(IMediaSample* sample, REFERENCE_TIME start, REFERENCE_TIME stop,
                            std::vector<PacketPtr>& packets) = 0;
    // The packets still held back at the end of the file.
    virtual HRESULT Drain(std::vector<PacketPtr>&) { return S_OK; }
    virtual bool IsVideo() const = 0;
};

// The stream of a type that MuxCodecOf knows, copied sample by sample (MP3
// frame by frame); with keepTag the video FOURCC of the type goes into the
// file (audio always gets the container's own tag of its codec).
HRESULT MakePassThroughStream(const AM_MEDIA_TYPE& type, bool keepTag, std::unique_ptr<CMuxInputStream>& stream);
