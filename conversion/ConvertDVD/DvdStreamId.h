// Stream ids in the title grid's "Language" texts, such as "English (0x80)".
#pragma once

#include <afx.h>

// A hexadecimal number with an optional leading "0X" (the text is upper
// case); reading stops at the first character that is no digit; 0 for an
// empty or non-hexadecimal text.
DWORD ParseHexNumber(LPCSTR pszText);

// The number between the last "(" and the last ")", read as hexadecimal
// (blanks trimmed, any case); 0 when a parenthesis is missing or nothing
// lies between them.
DWORD ParseStreamId(const CString& text);
