// The writer of the audio encoding job: it owns the job's choice of audio
// compressor and keeps the job's output name with the extension ".wav".
#pragma once

#include "DSLibAudioCodec.h"
#include "DSLibBaseWriter.h"

#include <memory>

class CDSLibWaveWriter : public CDSLibBaseWriter
{
public:
    // The codec's construction result goes to result (E_FAIL without a graph).
    CDSLibWaveWriter(HRESULT* result, CDSLibGraph* graph, CDSLibBaseEncoder* job, DSLibLog* log);

    // The codec and format selector interfaces of its codec; other ids E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    // E_POINTER for a null pointer or without the graph's builder; S_OK once
    // ready, else E_NOTIMPL.
    HRESULT IsReady(const void* pointer) override;
    // Keeps the path with its extension replaced by ".wav", and the flag.
    HRESULT SetOutputFile(LPCWSTR path, int flag) override;

    CDSLibAudioCodec* Codec() const { return m_codec.get(); }

private:
    std::unique_ptr<CDSLibAudioCodec> m_codec;
};
