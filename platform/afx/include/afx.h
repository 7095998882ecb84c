// The core of the application platform layer: objects, strings, exceptions,
// times, files, archives and collections.
#pragma once

#include "afxbase.h"
#include "afxobj.h"
#include "afxstr.h"
#include "afxexcept.h"
#include "afxtime.h"
#include "afxfile.h"
#include "afxarch.h"
#include "afxcoll.h"
