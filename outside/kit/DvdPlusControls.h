// The navigation interface of the disc sources with its reserved slots
// answered: a source implements the selection and Apply.
#pragma once

#include "IDvdPlusControls2.h"

#include <vfwmsgs.h>

struct CDvdPlusControls : public IDvdPlusControls2
{
    HRESULT STDMETHODCALLTYPE Reserved6(LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved7(LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved8() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved9(LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved10(LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved11(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved12(LONG) override { return E_NOTIMPL; }
};
