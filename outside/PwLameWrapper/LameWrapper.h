// "PW LameWrapper": encodes 16-bit PCM into MP3 through lame_enc.dll. Its
// configuration is the library's BE_CONFIG block (ILameWrapperConfig). The
// stream begins with LAME's placeholder for the Xing/Info frame; at the end
// the filled-in frame follows as a preroll sample, for the writer to put in
// the placeholder's place, so that players know the encoder's delay and
// padding and the exact length.
#pragma once

#include "AudioEncoderFilter.h"
#include "ILameWrapperConfig.h"
#include "LameLibrary.h"

#include <BladeMP3EncDLL.h>

#include <string>
#include <vector>

class CLameWrapper : public CAudioEncoderFilter, public ILameWrapperConfig
{
public:
    explicit CLameWrapper(IUnknown* outer);
    ~CLameWrapper() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // ILameWrapperConfig
    HRESULT STDMETHODCALLTYPE GetConfig(LameWrapperConfigBlock* config) override;
    HRESULT STDMETHODCALLTYPE SetConfig(LameWrapperConfigBlock config) override;

protected:
    HRESULT CheckInputFormat(const PcmFormat& input) override;
    HRESULT GetOutputFormat(const PcmFormat& input, CMediaType& output) override;
    long MaxPacketSize(const PcmFormat& input) override;
    bool PacketsJoin() const override { return true; }
    HRESULT PrepareEncoder() override;
    HRESULT BeginStream(const PcmFormat& input, DWORD& timeRate, std::vector<EncodedPacket>& packets) override;
    HRESULT Encode(const BYTE* pcm, size_t frames, std::vector<EncodedPacket>& packets) override;
    HRESULT EndStream(std::vector<EncodedPacket>& packets) override;
    void AbandonStream() override;
    HRESULT ApplyParameters(AudioEncoderParams& params) override;

private:
    // Takes a checked block; refused while a stream is open or when it would
    // change the type of a connected output.
    HRESULT StoreConfig(const BE_CONFIG& config);
    // Streaming thread.
    HRESULT EncodeChunk(const SHORT* samples, DWORD count, std::vector<EncodedPacket>& packets);
    void CutFrames(std::vector<EncodedPacket>& packets);
    HRESULT FinalInfoFrame(std::string& frame);
    void CloseStream();

    CCritSec m_configLock;
    BE_CONFIG m_config;
    CLameLibrary m_library;

    // The open stream, on the streaming thread.
    HBE_STREAM m_stream = 0;
    bool m_open = false;
    WORD m_channels = 0;
    bool m_downmix = false;
    DWORD m_chunkSamples = 0;
    std::vector<BYTE> m_output;
    std::vector<SHORT> m_pending;
    std::string m_bytes;
    bool m_placeholderAhead = false;
    std::string m_placeholder;
};
