// The application object of the framework tests.
#pragma once

#include "KORWinAppBase.h"

class CFrameworkTestApp : public CKORWinAppBase
{
};

extern CFrameworkTestApp theApp;
