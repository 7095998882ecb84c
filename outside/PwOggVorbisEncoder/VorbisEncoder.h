// "Ogg Vorbis audio encoder filter.": encodes 16-bit PCM with libvorbis into
// Vorbis packets for the audio writer's Ogg files (VorbisPacketType.h); the
// tags given before the stream begins become the comment header's fields.
#pragma once

#include "AudioEncoderFilter.h"
#include "IVorbisEncoderSettings.h"
#include "VorbisSettings.h"

#include <vorbis/codec.h>

class CVorbisEncoder : public CAudioEncoderFilter, public IVorbisEncoderSettings
{
public:
    explicit CVorbisEncoder(IUnknown* outer);
    ~CVorbisEncoder() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IVorbisEncoderSettings
    HRESULT STDMETHODCALLTYPE SetBitrates(LONG minimum, LONG nominal, LONG maximum, LONG quality) override;

protected:
    HRESULT GetOutputFormat(const PcmFormat& input, CMediaType& output) override;
    long MaxPacketSize(const PcmFormat& input) override;
    HRESULT BeginStream(const PcmFormat& input, DWORD& timeRate, std::vector<EncodedPacket>& packets) override;
    HRESULT Encode(const BYTE* pcm, size_t frames, std::vector<EncodedPacket>& packets) override;
    HRESULT EndStream(std::vector<EncodedPacket>& packets) override;
    void AbandonStream() override;
    HRESULT ApplyParameters(AudioEncoderParams& params) override;
    bool TakesTags() const override { return true; }

private:
    // Streaming thread.
    void AddComments(vorbis_comment& comment);
    void Drain(std::vector<EncodedPacket>& packets);
    void Clear();

    CCritSec m_settingsLock;
    VorbisSettings m_settings;

    bool m_open = false;
    WORD m_channels = 0;
    vorbis_info m_info = {};
    vorbis_dsp_state m_dsp = {};
    vorbis_block m_block = {};
    ogg_int64_t m_granule = 0;
};
