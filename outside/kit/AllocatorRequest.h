// The buffers an output pin asks of its allocator.
#pragma once

#include <dshow.h>

// At least `buffers` buffers of at least `bytes` each, on top of what the
// request already asks; a failure when the allocator's buffers hold less
// than `needed` bytes.
HRESULT RequestBuffers(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request, long bytes, long buffers, long needed);
