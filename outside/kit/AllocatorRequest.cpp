/*
 * Raises the pin's buffer request to the given minimums and lets the allocator's actual grant, not
 * the request, decide success.
 */
#include "AllocatorRequest.h"

#include <algorithm>

HRESULT RequestBuffers(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request, long bytes, long buffers, long needed)
{
    request->cbBuffer = std::max(request->cbBuffer, bytes);
    request->cBuffers = std::max(request->cBuffers, buffers);
    ALLOCATOR_PROPERTIES actual = {};
    const HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer < needed ? E_FAIL : S_OK;
}
