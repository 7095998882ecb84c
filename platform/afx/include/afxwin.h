// The Windows application layer. The application object and its command
// line are declared in afxwinapp.h.
#pragma once

#include "afx.h"
#include "afxwinapp.h"
