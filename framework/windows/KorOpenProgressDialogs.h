// The task progress dialogs that are open; device events wait while any is.
#pragma once

#include <afxwin.h>
#include <afxtempl.h>

extern CTypedPtrArray<CPtrArray, CWnd*> KorOpenProgressDialogs;
