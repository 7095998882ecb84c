// Windows version tests, each computed once.
#pragma once

#include <afx.h>

BOOL KorIsWindowsNT();
BOOL KorIsWindowsXP();
BOOL KorIsWindowsVista();
DWORD KorGetWindowsMajorVersion();
