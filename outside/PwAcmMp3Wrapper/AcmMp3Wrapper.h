// "PW MP3 ACM Wrapper": encodes 16-bit PCM into MP3 through the ACM, with
// whichever driver of the process encodes MPEG layer-3 (the program adds its
// MP3 codec as a driver of its own). The output keeps the input's rate and
// channels; the bit rate is the one of the driver's formats nearest to the
// one asked for (128 kbit/s until one is). The ACM's streams are constant
// bit rate.
#pragma once

#include "AcmEncodeStream.h"
#include "AudioEncoderFilter.h"
#include "OutsideFilterClsids.h"

class CAcmMp3Wrapper : public CAudioEncoderFilter
{
public:
    explicit CAcmMp3Wrapper(IUnknown* outer);

protected:
    HRESULT CheckInputFormat(const PcmFormat& input) override;
    HRESULT GetOutputFormat(const PcmFormat& input, CMediaType& output) override;
    long MaxPacketSize(const PcmFormat& input) override;
    bool PacketsJoin() const override { return true; }
    HRESULT BeginStream(const PcmFormat& input, DWORD& timeRate, std::vector<EncodedPacket>& packets) override;
    HRESULT Encode(const BYTE* pcm, size_t frames, std::vector<EncodedPacket>& packets) override;
    HRESULT EndStream(std::vector<EncodedPacket>& packets) override;
    void AbandonStream() override;
    HRESULT ApplyParameters(AudioEncoderParams& params) override;

private:
    // The format of the input's rate and channels at the bit rate nearest to
    // the one asked for; VFW_E_TYPE_NOT_ACCEPTED when no driver has one.
    HRESULT FormatFor(const PcmFormat& input, MPEGLAYER3WAVEFORMAT& format);
    // Streaming thread: one conversion, what comes out as a packet.
    HRESULT Convert(const BYTE* data, DWORD size, DWORD flags, DWORD& used, std::vector<EncodedPacket>& packets);

    CCritSec m_bitrateLock;
    LONG m_bitrate = 128000;

    // The open stream, on the streaming thread.
    CAcmEncodeStream m_stream;
    DWORD m_pieceBytes = 0;
    WORD m_blockAlign = 0;
    bool m_started = false;
    // Frames taken since the last packet.
    LONGLONG m_framesAhead = 0;
};
