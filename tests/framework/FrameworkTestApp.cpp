/*
 * Defines the one global application object that the tests share.
 */
#include "FrameworkTestApp.h"

CFrameworkTestApp theApp;
