// Jobs for whole runs of the batch encoder: a clip made by the native ffmpeg,
// the settings of a container with a chosen video and audio encoder, and a
// run to its end with what the callbacks saw.
#pragma once

#include <afx.h>

#include "BEBatchEncoder.h"

#include <string>
#include <vector>

namespace betest {

// The codec options of an uncompressed AVI clip for testsupport::MakeClip.
inline constexpr char kRawClipOptions[] = "-c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le";

struct JobChoice
{
    long container;
    LPCSTR videoClass;  // null: no video stream
    LPCSTR audioClass;  // null: no audio stream
    int width = 160;
    int height = 120;
    bool twoPass = false;
    LONGLONG splitMegabytes = 0;
};

// A job from the clip to the destination with those choices; its span is
// the whole clip when seconds is positive, else unknown.
CDSLibBEJobEntry MakeJob(const JobChoice& choice, LPCSTR clip, LPCSTR destination, double seconds);
// The clip as the job's source (its first seconds when positive) and the
// job's video and audio streams over its format settings' own.
void AddSourceAndStreams(CDSLibBEJobEntry& job, LPCSTR clip, double seconds, bool video, bool audio);

struct RunResult
{
    HRESULT finished = E_PENDING;
    std::vector<BEErrorInfo> errors;
    std::string ErrorText() const;
};

// Runs the jobs to the end (at most the time-out) through the encoder.
RunResult RunJobs(CDSLibBatchEncoder& encoder, std::vector<CDSLibBEJobEntry*> jobs, DWORD timeoutMs = 240000);

}  // namespace betest
