// The navigation interface of the outside DVD-Video and audio-CD source
// filters ("PW DVD(Plus) Source Filter", "PW CD Audio Source"): a title (a
// track on a CD) and chapter are selected, then applied, which offers the
// selected title's streams on the output pins. Callers use it by position,
// the three IUnknown methods being 0 to 2; the reserved slots are passed
// through by the library's players and answer E_NOTIMPL.
#pragma once

#include <objbase.h>

// {23275BC4-101D-4F01-992E-111D32D877E5}
inline constexpr IID IID_IDvdPlusControls2 = {
    0x23275BC4, 0x101D, 0x4F01, {0x99, 0x2E, 0x11, 0x1D, 0x32, 0xD8, 0x77, 0xE5}};

struct IDvdPlusControls2 : public IUnknown
{
    // 3: the selected title.
    virtual HRESULT STDMETHODCALLTYPE GetSelectedTitle(LONG* title) = 0;
    // 4: selects a title from its start to its end.
    virtual HRESULT STDMETHODCALLTYPE SelectTitle(LONG title) = 0;
    // 5: selects a title from the start of one of its chapters to its end.
    virtual HRESULT STDMETHODCALLTYPE SelectChapter(LONG title, LONG chapter) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved6(LONG, LONG, LONG, LONG) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved7(LONG, LONG) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved9(LONG, LONG) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved10(LONG, LONG) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved11(LONG) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved12(LONG) = 0;
    // 13: applies the selection: the output pins offer the selected title's
    // streams and deliver it from the selected start. VFW_E_NOT_STOPPED
    // while the filter runs.
    virtual HRESULT STDMETHODCALLTYPE Apply() = 0;
};
