// A memory allocator whose samples come and go without kernel objects: a free
// sample is handed out under a lock, and only a caller that has to wait for
// one sleeps on a condition variable. (Wine's allocator takes and gives back
// a semaphore for every sample, two round trips to the Wine server.)
#pragma once

#include <dshow.h>

// A new allocator with one reference.
HRESULT CreateMemAllocator(IMemAllocator** allocator);
