// The bounded reader of the profile archive's one entry: the archive comes
// from outside the program, so sizes are checked before anything is read.
#pragma once

#include <windows.h>

#include <string>

// The largest entry text that a profile archive may declare.
constexpr unsigned long long kMaxProfileEntrySize = 4ull * 1024 * 1024;

// The text of the archive's first entry. That entry must have exactly the
// name entryName, be stored or deflated, encrypted under password
// (traditional zip encryption) or not encrypted at all, declare at most kMaxProfileEntrySize bytes and deliver
// exactly the declared bytes with the declared checksum. S_OK, else E_FAIL
// and text empty.
HRESULT ReadProfileArchiveEntry(LPCSTR path, LPCSTR entryName, const std::string& password, std::string& text);
