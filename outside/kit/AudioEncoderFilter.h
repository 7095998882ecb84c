// A filter that encodes integer PCM into a compressed stream. The encoder
// turns input frames into packets, any number per input sample; the base
// times each packet from the count of frames encoded before its end and
// flushes the encoder at the end of the stream.
//
// An encoder whose packets frame themselves (MPEG audio frames) lets them
// share samples: its audio packets go out joined, up to kJoinedPacketBytes a
// sample, so that a stream of small frames costs few deliveries. Headers and
// replacing packets still go out alone; the end of each run's stream sends
// what is joined so far.
//
// Continuation (ISegmentContinuation): while it is on, neither the end of a
// run's stream nor a graph stop ends the encoded stream; the next run goes on
// with it, its times going on too. Switched off, the next end of stream
// flushes and ends it. The end of each run's stream still goes downstream.
//
// The filter answers IAudioEncoderParams for all encoders and ITagWriter for
// those that write tags into their stream.
#pragma once

#include "AudioTags.h"
#include "DShowTransform.h"
#include "IAudioEncoderParams.h"
#include "ISegmentContinuation.h"
#include "ITagWriter.h"
#include "PcmFormat.h"

#include <atomic>
#include <string>
#include <vector>

// The values of IAudioEncoderParams::SetParameters.
struct AudioEncoderParams
{
    LONG sampleRate = 0;
    LONG channels = 0;
    LONG bitsPerSample = 0;
    LONG bitrate = 0;  // bit/s
    bool vbr = false;
};

// One piece of the encoded stream, delivered as one sample.
struct EncodedPacket
{
    std::string data;
    // The frames (at the stream's timing rate) from the previous packet's end
    // to this one's; 0 for headers.
    LONGLONG frames = 0;
    // Goes out as a preroll sample: a final version of the stream's first
    // packet (of the same size), for the writer to put in its place.
    bool replacesFirst = false;
};

class CAudioEncoderFilter : public CTransformFilter,
                            public IAudioEncoderParams,
                            public ISegmentContinuation,
                            public ITagWriter
{
public:
    CAudioEncoderFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;

    // IAudioEncoderParams
    HRESULT STDMETHODCALLTYPE Unused3() override;
    HRESULT STDMETHODCALLTYPE SetParameters(LONG* sampleRate, LONG* channels, LONG* bitsPerSample, LONG* reserved4,
                                            LONG* reserved5, LONG* bitrate, LONG* reserved7, LONG* vbrMode,
                                            LONG* reserved9, LONG* reserved10) override;
    // ISegmentContinuation
    HRESULT STDMETHODCALLTYPE SetContinuation(BOOL on) override;
    // ITagWriter
    HRESULT STDMETHODCALLTYPE AddTag(LPCSTR key, LPCSTR value) override;

    HRESULT CheckInputType(const AM_MEDIA_TYPE& type) override;
    HRESULT GetOutputType(const AM_MEDIA_TYPE& input, int position, CMediaType& output) override;
    HRESULT DecideBufferSize(const AM_MEDIA_TYPE& output, IMemAllocator* allocator,
                             ALLOCATOR_PROPERTIES* request) override;
    // Not used: samples go through ReceiveSample.
    HRESULT Transform(IMediaSample* input, IMediaSample* output) final;

protected:
    // Whether the encoder takes the input: S_OK or a failure. By default
    // 16 bits, one or two channels.
    virtual HRESULT CheckInputFormat(const PcmFormat& input);
    // The one output type for the input.
    virtual HRESULT GetOutputFormat(const PcmFormat& input, CMediaType& output) = 0;
    // The largest packet the encoder makes.
    virtual long MaxPacketSize(const PcmFormat& input) = 0;
    // Before a stopped filter pauses: whether it can encode at all.
    virtual HRESULT PrepareEncoder() { return S_OK; }
    // A new encoded stream from the input; timeRate receives the rate at
    // which the packets count their frames, and packets its headers.
    virtual HRESULT BeginStream(const PcmFormat& input, DWORD& timeRate, std::vector<EncodedPacket>& packets) = 0;
    // Whole input frames in; packets appended.
    virtual HRESULT Encode(const BYTE* pcm, size_t frames, std::vector<EncodedPacket>& packets) = 0;
    // The stream ends: the encoder's last packets appended.
    virtual HRESULT EndStream(std::vector<EncodedPacket>& packets) = 0;
    // The stream is given up without its end.
    virtual void AbandonStream() {}
    // IAudioEncoderParams: S_OK when taken as given, S_FALSE when adjusted
    // (the values changed in place), a failure when they cannot be encoded.
    virtual HRESULT ApplyParameters(AudioEncoderParams& params) = 0;
    // Whether the stream carries tags (ITagWriter is answered).
    virtual bool TakesTags() const { return false; }
    // Whether the packets frame themselves, so that several may share a sample.
    virtual bool PacketsJoin() const { return false; }

    // The tags given so far.
    CAudioTags Tags();
    // Whether an encoded stream is open.
    bool Streaming();

    HRESULT ReceiveSample(IMediaSample* input) override;
    HRESULT EndOfStreamReached() override;
    void FlushEnded() override;

private:
    // Under the stream lock.
    HRESULT StartIfNeeded(std::vector<EncodedPacket>& packets);
    void AbandonLocked();
    HRESULT DeliverPackets(const std::vector<EncodedPacket>& packets);
    HRESULT DeliverJoined();
    HRESULT DeliverSample(const std::string& data, LONGLONG frames, bool preroll);

    std::atomic<bool> m_continuation{false};
    CCritSec m_tagsLock;
    CAudioTags m_tags;

    CCritSec m_streamLock;
    bool m_streaming = false;
    PcmFormat m_input;
    DWORD m_timeRate = 0;
    LONGLONG m_framesOut = 0;
    std::string m_partialFrame;
    // Audio packets joined for the next sample, and their frames.
    std::string m_joined;
    LONGLONG m_joinedFrames = 0;
};
