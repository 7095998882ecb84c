// The shell's document: the single document template names it; Bravik
// opens no document through it (a new one is CDocument's empty one).
#pragma once

#include <afxwin.h>

class CTonwharfDoc : public CDocument
{
    DECLARE_DYNCREATE(CTonwharfDoc)
public:
    // Refused: the document holds no data, and files reach the radio page
    // through the application's OpenDocumentFile alone.
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
};
