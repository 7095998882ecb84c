// The paths of the running program and of loaded modules.
#pragma once

#include <afx.h>

// Full long path of the running program's executable; empty when it cannot be found.
CString KorGetCurrentProcessPath();
// GetModuleFileName of a module in its long form, or empty.
CString KorGetModulePath(HMODULE hModule);
