// The batch encoder's progress and error records, handed by value to its
// callbacks, and the callback types. Both records have fixed layouts (608
// and 796 bytes) on every architecture.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

struct BEProgressInfo
{
    int32_t overallPermille;  // of the whole run; 0 when its length is 0
    int32_t jobPermille;
    int32_t reserved0;  // 0
    int32_t jobIndex;
    int32_t sourceIndex;
    int32_t jobCount;
    int64_t jobBytes;    // the writer's count for the job; 0 when it has none
    int64_t totalBytes;  // jobBytes of every job up to this one
    char destinationFile[260];
    char sourceFile[260];
    int32_t isMediaFile;
    int32_t isDvdVideo;
    int32_t title;
    int32_t reserved1;  // -1
    int32_t chapter;
    int32_t reserved2;     // -1
    int32_t reserved3[3];  // 0
    int32_t pass;          // 1 or 2 in a two-pass job, -1 in a one-pass job
    int32_t passCount;
    int32_t reserved4;  // 0
};
static_assert(sizeof(BEProgressInfo) == 608, "BEProgressInfo is 608 bytes");
static_assert(offsetof(BEProgressInfo, jobBytes) == 24 && offsetof(BEProgressInfo, destinationFile) == 40 &&
                  offsetof(BEProgressInfo, isMediaFile) == 560 && offsetof(BEProgressInfo, pass) == 596,
              "BEProgressInfo layout");

struct BEErrorInfo
{
    HRESULT hr;
    char errorText[160];        // the DirectShow text of hr
    char message[80];           // the encoder's own message
    char destinationFile[260];  // the job's destination name
    char reserved[292];         // 0
};
static_assert(sizeof(BEErrorInfo) == 796, "BEErrorInfo is 796 bytes");

// The callbacks: the record (or the run's result) and the client's value.
// A negative result of the progress or error callback cancels the run; a
// negative result of the started callback ends the worker before any job.
using BEResultCallback = HRESULT (*)(HRESULT result, LONG_PTR user);
using BEProgressCallback = HRESULT (*)(BEProgressInfo info, LONG_PTR user);
using BEErrorCallback = HRESULT (*)(BEErrorInfo info, LONG_PTR user);
