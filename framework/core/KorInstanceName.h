// Names of the kernel objects that all instances of the program share.
#pragma once

#include <afx.h>

// "Global\" on the NT family from version 5 on, else empty.
CString KorGetGlobalPrefix();
// Prefix + the version block's product id in upper case + suffix; without a
// product id, prefix + the lower-cased program file name + the start-view
// argument + suffix.
CString KorBuildInstanceObjectName(LPCSTR suffix, const CString& exePath, const CString& startViewArg);
// The same for the running program without a start-view argument.
CString KorBuildInstanceObjectName(LPCSTR suffix);
