// The shell's document: the single document template names it; Bravik
// opens no document through it.
#pragma once

#include <afxwin.h>

class CTonwharfDoc : public CDocument
{
    DECLARE_DYNCREATE(CTonwharfDoc)
};
