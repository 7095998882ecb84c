// The order in which the list control with in-cell editors sorts a column.
#pragma once

#include <windows.h>

// Compares two cell texts. When both begin with a digit their leading
// decimal numbers decide, the larger first: 1 when the first number is
// smaller, -1 when it is larger, 0 when equal. Otherwise the texts compare
// character by character without regard to case (-1, 0, 1). The result is a
// strict weak ordering over all texts: texts whose first character comes
// before the digits sort first, then the numbers, then the other texts.
int XListCompareCellTexts(LPCSTR lpszFirst, LPCSTR lpszSecond);
