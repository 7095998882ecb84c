// One job of the batch encoder's list: its own copy of the client's job, the
// writer's byte count at the job's last progress report and the job's pass.
#pragma once

#include "BEJobEntry.h"

#include <memory>
#include <mutex>

struct BEJobHolder
{
    BEJobHolder() = default;
    BEJobHolder(const BEJobHolder&) = delete;
    BEJobHolder& operator=(const BEJobHolder&) = delete;

    // Replaces the held copy by a copy of the job and zeroes the byte count;
    // E_OUTOFMEMORY when the copy cannot be made.
    HRESULT SetJob(CDSLibBEJobEntry& job);
    CDSLibBEJobEntry* GetJob();
    long GetPass();
    void SetPass(long value);
    bool IsTwoPass();
    void SetTwoPass(bool value);
    LONGLONG GetBytesWritten();
    void SetBytesWritten(LONGLONG value);

private:
    std::recursive_mutex lock;
    std::unique_ptr<CDSLibBEJobEntry> job;
    LONGLONG bytesWritten = 0;
    bool twoPass = false;
    // 0 one-pass job; 1 in the first pass of a two-pass job, 2 from its second.
    long pass = 0;
};
