// The audio writer in a graph of its own, for the tests of the writer and of
// the filters that feed it: its sources, its file and a run to the end.
#pragma once

#include <afx.h>

#include "TestPushSource.h"

#include "DSLibGraph.h"
#include "IAudioWriterControl.h"

#include <string>
#include <vector>

struct WriterGraph
{
    WriterGraph();

    HRESULT SetFile(LPCSTR path);
    // A push source of the type connected straight to a writer's input.
    HRESULT AddPushSource(const AM_MEDIA_TYPE& type, int input = 0);
    // A WAV file through Wine's parser, whose output pin is left unconnected.
    HRESULT AddWaveSource(LPCSTR path, ComPtr<IPin>& parsed);
    // Connects an output pin straight to the writer's first input, with the
    // type when one is given.
    HRESULT ConnectToWriter(IPin* output, const AM_MEDIA_TYPE* type = nullptr);
    // Runs, hands over the samples and the end of the stream, waits for the
    // graph to complete and stops it: the event code, or the failure.
    long RunPushed(const std::vector<std::string>& samples);
    LONGLONG OutputSize();

    CDSLibGraph graph;
    ComPtr<IBaseFilter> writer;
    ComPtr<IAudioWriterControl> control;
    CTestPushSource* source = nullptr;
};
