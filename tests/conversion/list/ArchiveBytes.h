// Archive bytes for the tests: what an object stores, loading from bytes,
// and the bytes as hexadecimal text that failures show readably.
#pragma once

#include <afx.h>

#include <functional>
#include <string>

std::string StoreBytes(const std::function<void(CArchive&)>& store);

// Runs load over the bytes; the cause of the archive exception it throws, -1 when none.
int LoadCause(const std::string& bytes, const std::function<void(CArchive&)>& load);

// "03 9F 00 00": two digits a byte, separated by blanks.
std::string Hex(const std::string& bytes);
// The bytes of such a text (blanks ignored).
std::string Bytes(const std::string& hex);
// A 32-bit little-endian value.
std::string Dword(long value);
