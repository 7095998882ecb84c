// Continuation of one output over several runs of a graph: while it is on,
// the end of a run (its end of stream, the graph's stop) does not end the
// encoded stream or the file; switching it off lets the next end do so.
// Slot 3 after the three IUnknown methods.
#pragma once

#include <objbase.h>

// {7A6F1773-F5F0-4A4A-8053-48C56CA1D24E}
inline constexpr IID IID_ISegmentContinuation = {
    0x7A6F1773, 0xF5F0, 0x4A4A, {0x80, 0x53, 0x48, 0xC5, 0x6C, 0xA1, 0xD2, 0x4E}};

struct ISegmentContinuation : public IUnknown
{
    // 3: TRUE switches continuation on, FALSE off.
    virtual HRESULT STDMETHODCALLTYPE SetContinuation(BOOL on) = 0;
};
