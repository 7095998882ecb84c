/*
 * Defines the program-wide array of window pointers, empty at start.
 */
#include "KorOpenProgressDialogs.h"

CTypedPtrArray<CPtrArray, CWnd*> KorOpenProgressDialogs;
