/*
 * Gives the document template a class that refuses to open files.
 */
#include "TonwharfDoc.h"

IMPLEMENT_DYNCREATE(CTonwharfDoc, CDocument)

BOOL CTonwharfDoc::OnOpenDocument(LPCSTR)
{
    return FALSE;
}
