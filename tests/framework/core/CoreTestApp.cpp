/*
 * Defines the one MFC application object, which registers itself on construction.
 */
#include "CoreTestApp.h"

CWinApp theApp;
