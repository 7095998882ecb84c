// The capture page's output file on the NCT file object: created in the
// chosen format, written block by block, closed.
#pragma once

#include <afx.h>

#include <NctAudio.h>

struct CaptureFileRequest
{
    CString strPath;
    int nFormat = 1;  // CaptureFormatIndex
    LONG nBitrate = 0;
    // WAV only: the object's own format menu first.
    bool bChooseWavFormat = false;
};

struct CaptureFileResult
{
    bool bCreated = false;
    // The message to show when creation failed; 0 for none.
    UINT nMessageId = 0;
    // The layout of the arrays the file takes.
    LONG nChannels = 2;
    LONG nFrequency = 44100;
};

CaptureFileResult CreateCaptureFile(IAudioFile2& file, const CaptureFileRequest& request);
// false when the block could not be written (the call failed or the object
// reports an error after it).
bool WriteCaptureBlock(IAudioFile2& file, VARIANT* samples);
// A file that fails to close counts as closed; the failure is traced.
void CloseCaptureFile(IAudioFile2& file);
