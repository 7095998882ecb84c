// An encoder filter between a WAV file and the audio writer, as the program
// joins them: the graph of the encoder filters' tests.
#pragma once

#include "AudioFileChecks.h"
#include "AudioWriterGraph.h"

#include <string>

struct EncoderGraph
{
    // The encoder (known-filters table) and the writer set to the file type.
    EncoderGraph(REFCLSID encoder, LPCWSTR name, REFGUID fileType);

    // The WAV file through Wine's parser into the encoder, the encoder into the writer.
    HRESULT Connect(LPCSTR source, LPCSTR output);
    // Takes the source out and joins the file's in its place, as the
    // segments of one output come.
    HRESULT ReplaceSource(LPCSTR source);
    // One run from the source's start to its end: the event code, or the failure.
    long RunOnce();

    WriterGraph writer;
    ComPtr<IBaseFilter> encoder;

private:
    HRESULT ConnectSource(LPCSTR source);
};

// The frequency of a 16-bit sine decoded from the file, and its frames.
double DecodedFrequency(LPCSTR path, LPCSTR wavePath, WORD channels, DWORD sampleRate, size_t& frames,
                        audiocheck::Decoder decoder);
