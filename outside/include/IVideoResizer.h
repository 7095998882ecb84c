// The private interface of the "PW Video Resizer" filter, which scales
// uncompressed video to a chosen picture size. Callers use it by slot
// position, the three IUnknown methods being 0 to 2; the unused slots answer
// E_NOTIMPL. Settings take effect at the next connection of the output.
#pragma once

#include <objbase.h>

// {BE5C7771-B87C-4A38-82EB-902AAA0B584D}
inline constexpr IID IID_IVideoResizer = {0xBE5C7771, 0xB87C, 0x4A38, {0x82, 0xEB, 0x90, 0x2A, 0xAA, 0x0B, 0x58, 0x4D}};

// How the picture fills the new size.
enum VideoResizeMode : LONG {
    VIDEO_RESIZE_STRETCH = 0,          // the whole picture, its aspect ratio changed
    VIDEO_RESIZE_LETTERBOX = 1,        // the whole picture in its aspect ratio, black bars around
    VIDEO_RESIZE_STRETCH_BORDERS = 2,  // as stretch
    VIDEO_RESIZE_CUT = 3,              // the size filled in the aspect ratio, the overhang cut off
    VIDEO_RESIZE_PAN_SCAN = 4,         // as cut
};

// The scaling filter: 1 fast (the default), 2 bicubic, 3 nearest
// neighbour, 4 and 5 spline, 6 Lanczos, 7 bilinear, 8 Lanczos, 9 bicubic.
#define VIDEO_RESIZE_MIN_ENHANCEMENT 1
#define VIDEO_RESIZE_MAX_ENHANCEMENT 9

struct IVideoResizer : public IUnknown
{
    // 3: the scaling filter (E_INVALIDARG outside its range).
    virtual HRESULT STDMETHODCALLTYPE SetEnhancementMode(LONG mode) = 0;
    // 4: the scaling filter.
    virtual HRESULT STDMETHODCALLTYPE GetEnhancementMode(LONG* mode) = 0;
    // 5: a VideoResizeMode (E_INVALIDARG for others); letterbox until set.
    virtual HRESULT STDMETHODCALLTYPE SetResizeMode(LONG mode) = 0;
    // 6: the resize mode.
    virtual HRESULT STDMETHODCALLTYPE GetResizeMode(LONG* mode) = 0;
    // 7: the output picture size, 2 to 4096 a side (E_INVALIDARG otherwise),
    // odd sides rounded up to even; 0 by 0, the start, keeps the input's size.
    virtual HRESULT STDMETHODCALLTYPE SetOutputSize(LONG width, LONG height) = 0;
    // 8: the output size; 0 by 0 while it follows the input.
    virtual HRESULT STDMETHODCALLTYPE GetOutputSize(LONG* width, LONG* height) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused11() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused13() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused15() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused16() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused17() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused18() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused19() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused20() = 0;
    // 21: with TRUE the output takes the set size; with FALSE (the start)
    // pictures pass at their own size.
    virtual HRESULT STDMETHODCALLTYPE EnableResize(BOOL on) = 0;
};
