// The records that the DVD/CD audio converter hands to its owner's progress
// and error callbacks, by value, and the callbacks' forms.
#pragma once

#include <windows.h>

struct DSLibDvdAudioProgress
{
    LONG overallProgress;  // thousandths of the overall length; 0 when that is 0
    LONG itemProgress;     // thousandths of the current item; 0 when its duration is unknown
    LONG jobIndex;
    LONG itemIndex;
    LONG jobCount;
    LONGLONG jobOutputSize;    // what the writer reports for the current job
    LONGLONG outputSizeSoFar;  // of the jobs up to and including the current one
    char jobName[MAX_PATH];    // destination of the current job
    char itemName[MAX_PATH];   // source path of the current item
    LONG bitrate;              // kbit/s
    LONG channels;
    LONG sampleRate;  // Hz
};

struct DSLibDvdAudioError
{
    HRESULT error;
    char errorText[160];  // the DirectShow text of the error
    char message[80];
    char jobName[MAX_PATH];
    char itemName[MAX_PATH];
    LONG jobIndex;
    LONG itemIndex;  // -1 for a failure of the job's output
    LONG itemRefused;
    LONG itemIsDvd;
    LONG itemTitle;
    LONG itemSecondNumber;
};

// The start callback gets 0, the end callback the run's result.
using DSLibDvdAudioResultCallback = HRESULT(__stdcall*)(HRESULT result, LONG_PTR user);
using DSLibDvdAudioProgressCallback = HRESULT(__stdcall*)(DSLibDvdAudioProgress progress, LONG_PTR user);
// A failure returned cancels the run.
using DSLibDvdAudioErrorCallback = HRESULT(__stdcall*)(DSLibDvdAudioError error, LONG_PTR user);
