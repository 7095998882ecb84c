// A DVD/CD audio converter under test with its four callbacks recorded, and
// the jobs and items the tests give it.
#pragma once

#include <afx.h>

#include "DSLibDvdAudioEncoder.h"

#include <functional>
#include <mutex>
#include <vector>

class ConverterRun
{
public:
    ConverterRun();
    ~ConverterRun();

    // Starts the run and waits for the end callback: false when it did not come.
    bool RunToEnd();

    CDSLibDvdAudioEncoder converter;
    // Called on the worker from the callbacks, before they record.
    std::function<HRESULT()> onStart;
    std::function<void(const DSLibDvdAudioProgress&)> onProgress;
    // The error callback's answer.
    HRESULT errorAnswer = S_OK;

    std::mutex lock;
    std::vector<DSLibDvdAudioProgress> progress;
    std::vector<DSLibDvdAudioError> errors;
    int ends = 0;
    HRESULT endResult = E_UNEXPECTED;
    HANDLE ended;
};

// A job writing the destination in the format, 2 channels at 44100 Hz.
DSLibDvdAudioJob MakeAudioJob(LPCSTR destination, REFGUID format);
// An audio-CD item of the disc folder: the track (0 is the first), or the
// whole disc for -1; begin and end give its span.
DSLibDvdAudioItem MakeCdItem(LPCSTR disc, LONG track, double seconds);
// A DVD-Video item of the folder: title and chapter (-1: none) and the
// audio pin's index.
DSLibDvdAudioItem MakeDvdItem(LPCSTR folder, LONG title, LONG chapter, double seconds);
