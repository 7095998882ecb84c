/*
 * Guards a job copy and its run state with one lock, taken separately by each call, so two calls
 * in a row are not one atomic step.
 */
#include "BEJobHolder.h"

#include <new>

typedef std::lock_guard<std::recursive_mutex> Lock;

HRESULT BEJobHolder::SetJob(CDSLibBEJobEntry& source)
{
    Lock hold(lock);
    // The old job goes first, so after a failed copy GetJob returns null. The pass and the
    // two-pass flag are not reset here.
    job.reset();
    try {
        job = std::make_unique<CDSLibBEJobEntry>(source);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    bytesWritten = 0;
    return S_OK;
}

CDSLibBEJobEntry* BEJobHolder::GetJob()
{
    Lock hold(lock);
    return job.get();
}

long BEJobHolder::GetPass()
{
    Lock hold(lock);
    return pass;
}

void BEJobHolder::SetPass(long value)
{
    Lock hold(lock);
    pass = value;
}

bool BEJobHolder::IsTwoPass()
{
    Lock hold(lock);
    return twoPass;
}

void BEJobHolder::SetTwoPass(bool value)
{
    Lock hold(lock);
    twoPass = value;
}

LONGLONG BEJobHolder::GetBytesWritten()
{
    Lock hold(lock);
    return bytesWritten;
}

void BEJobHolder::SetBytesWritten(LONGLONG value)
{
    Lock hold(lock);
    bytesWritten = value;
}
