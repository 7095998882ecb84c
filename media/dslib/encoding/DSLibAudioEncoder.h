// The audio encoding job: reads one audio file through the audio file source
// and writes it as a wave file on the worker, with progress and completion
// reports. The audio tools also open files through it to read their stream
// information and tags, which its query operation hands out.
#pragma once

#include "DSLibBaseEncoder.h"
#include "DSLibRendererInterfaces.h"

class CDSLibAudioEncoder : public CDSLibBaseEncoder
{
public:
    enum : LONG { kFileSource = 0, kWaveFile = 6 };

    // Makes the preview, the source and the writer; the writer's creation
    // result goes to result. The records are the
    // caller's when given. Throws bad_hresult when the graph cannot be made.
    CDSLibAudioEncoder(HRESULT* result, DSLibEncodeStatus* status, DSLibEncodeResult* encodeResult);
    ~CDSLibAudioEncoder() override;

    // The preview's audio renderer (E_POINTER without a preview); any other
    // interface of the source, else of the writer; E_NOTIMPL when neither has it.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Kind 0: a new audio file source. Any other kind: none, E_FAIL.
    HRESULT CreateSource(LONG kind) override;
    // Kind 6: a new wave writer, or the current one given the output name
    // again. E_FAIL for another kind, which leaves the writer as it is.
    HRESULT CreateWriter(LONG kind) override;
    // E_FAIL without a source kind, E_POINTER without a source; else the
    // source's open result.
    HRESULT SetSourceFile(LPCWSTR path, int flag) override;
    // Stops an earlier run of a file source first; S_FALSE when the run
    // started without a progress route.
    HRESULT Start() override;
    // Ends the run, finishes the file and stops the progress reports.
    HRESULT Stop() override;
    // The graph's position and duration; without the graph's duration the
    // source's stream duration. Either one unread fails the call.
    HRESULT GetPosition(LONGLONG* current, LONGLONG* duration) override;
    // Each E_POINTER without a preview. Run starts as Start does, without
    // stopping first; stop ends the run and the progress reports; pausing
    // is not offered.
    HRESULT RunGraph() override;
    HRESULT StopGraph() override;
    HRESULT PauseGraph() override;

private:
    // Start after its stop: the writer on the source, the run, the progress.
    HRESULT StartRun();
};
