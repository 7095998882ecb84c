#include "KorOpenProgressDialogs.h"

// Changed by the main thread as progress dialogs open and close.
CTypedPtrArray<CPtrArray, CWnd*> KorOpenProgressDialogs;
