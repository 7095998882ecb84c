// The writer of the audio encoding job: it owns the job's choice of audio
// compressor and keeps the job's output name with the extension ".wav". Once
// a file writer is attached to the source's output, the name goes to it and
// the end of a run completes its file.
#pragma once

#include "DSLibAudioCodec.h"
#include "DSLibBaseWriter.h"

#include <memory>

class CDSLibWaveWriter : public CDSLibBaseWriter
{
public:
    // The codec's construction result goes to result (E_FAIL without a graph).
    CDSLibWaveWriter(HRESULT* result, CDSLibGraph* graph, CDSLibBaseEncoder* job, DSLibLog* log);
    // Takes the file writer out of the graph.
    ~CDSLibWaveWriter() override;

    // The codec and format selector interfaces of its codec; other ids E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    // E_POINTER for a null pointer or without the graph's builder; S_OK once
    // ready, else E_NOTIMPL.
    HRESULT IsReady(const void* pointer) override;
    // Keeps the path with its extension replaced by ".wav", and the flag.
    HRESULT SetOutputFile(LPCWSTR path, int flag) override;
    // Completes the file writer's file.
    HRESULT OnRunEnd() override;
    // Connects the output to the file writer, which it adds to the graph
    // first, and gives it the output name; S_OK when it is connected already.
    HRESULT AttachFileWriter(IPin* output);

    CDSLibAudioCodec* Codec() const { return m_codec.get(); }

private:
    // Gives the file writer the output name when it has one.
    HRESULT NameFileWriter();

    std::unique_ptr<CDSLibAudioCodec> m_codec;
    ComPtr<IBaseFilter> m_fileWriter;
};
