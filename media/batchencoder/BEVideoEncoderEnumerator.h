// The video and audio encoders of the batch encoder. The IUnknown part is
// the batch encoder's; the audio catalogue keeps its list (the AMR encoder)
// but answers E_NOTIMPL.
#pragma once

#include "BEEnumeratorInterfaces.h"

#include <mutex>
#include <vector>

class CDSLibBEVideoEncoderEnumerator : public IBEVideoEncodersEnumerator, public IBEAudioEncodersEnumerator
{
public:
    CDSLibBEVideoEncoderEnumerator();
    CDSLibBEVideoEncoderEnumerator(const CDSLibBEVideoEncoderEnumerator&) = delete;
    CDSLibBEVideoEncoderEnumerator& operator=(const CDSLibBEVideoEncoderEnumerator&) = delete;
    virtual ~CDSLibBEVideoEncoderEnumerator() = default;

    // Makes the registered video encoder, the QVM2 encoder, the one available.
    virtual HRESULT BuildVideoEncoders();
    // Makes the registered audio encoder, the AMR encoder, the one available.
    virtual HRESULT BuildAudioEncoders();

    HRESULT STDMETHODCALLTYPE GetEncoderCount(long reserved, long* count) override;
    // A copy of the index-th video encoder: E_INVALIDARG beyond them.
    HRESULT STDMETHODCALLTYPE GetEncoder(long reserved, long index, BEEncoderInfo* info) override;
    // The text of a new QVM2 encoder profile document; S_FALSE.
    HRESULT STDMETHODCALLTYPE GetEncoderProfilesXml(long reserved1, long reserved2, std::string* text) override;

    HRESULT STDMETHODCALLTYPE GetAudioEncoderCount(long reserved, long* count) override;
    HRESULT STDMETHODCALLTYPE GetAudioEncoder(long reserved, long index, BEEncoderInfo* info) override;
    HRESULT STDMETHODCALLTYPE GetAudioEncoderProfilesXml(long, long, std::string*) override { return E_NOTIMPL; }

private:
    std::recursive_mutex m_videoLock;
    std::vector<BEEncoderInfo> m_video;
    std::recursive_mutex m_audioLock;
    std::vector<BEEncoderInfo> m_audio;
};
