// Windows version tests, each computed once.
#pragma once

#include <afx.h>

// The system's version record, read once.
const OSVERSIONINFOA& KorGetWindowsVersionInfo();
BOOL KorIsWindowsNT();
BOOL KorIsWindowsXP();
BOOL KorIsWindowsVista();
DWORD KorGetWindowsMajorVersion();
