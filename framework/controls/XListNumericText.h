// What an in-place edit of a numeric cell accepts.
#pragma once

#include <windows.h>

// Number-like text: not empty, at least one digit, and none of the letters
// or the signs and punctuation `~[]{}-_=+\|'/?>,< (so "12.5" passes and
// "-3", "1,5" and "abc" do not).
bool XListIsNumericText(LPCSTR lpszText);
