// The core of the application platform layer: objects, strings, exceptions,
// times and files.
#pragma once

#include "afxbase.h"
#include "afxobj.h"
#include "afxstr.h"
#include "afxexcept.h"
#include "afxtime.h"
#include "afxfile.h"
