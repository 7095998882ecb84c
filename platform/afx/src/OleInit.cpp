/*
 * Starts OLE once, however often AfxOleInit is called, and ends it when static objects are
 * destroyed; a failed start leaves the flag false, so a later call tries again.
 */
#include "afxdisp.h"

#include <ole2.h>

namespace {

BOOL g_bUserCtrl = TRUE;

// Pairs the OleInitialize of AfxOleInit with its OleUninitialize at exit.
struct OleTerm
{
    bool initialised = false;
    ~OleTerm()
    {
        if (initialised)
            OleUninitialize();
    }
};
OleTerm g_oleTerm;

}  // namespace

BOOL AFXAPI AfxOleInit()
{
    if (g_oleTerm.initialised)
        return TRUE;
    if (FAILED(OleInitialize(nullptr)))
        return FALSE;
    g_oleTerm.initialised = true;
    return TRUE;
}

BOOL AFXAPI AfxOleGetUserCtrl()
{
    return g_bUserCtrl;
}

void AFXAPI AfxOleSetUserCtrl(BOOL bUserCtrl)
{
    g_bUserCtrl = bUserCtrl;
}
