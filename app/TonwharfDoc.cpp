#include "TonwharfDoc.h"

IMPLEMENT_DYNCREATE(CTonwharfDoc, CDocument)
