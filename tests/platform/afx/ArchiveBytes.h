// Helpers for archive tests: byte images written as hex, archives over
// memory files, and the causes of archive exceptions.
#pragma once

#include <afx.h>
#include <functional>
#include <string>

namespace archivetest {

// "FF 2C 01" as bytes.
std::string Hex(const char* text);
// Bytes as "FF 2C 01", for readable failures.
std::string ToHex(const std::string& bytes);

using ArchiveStep = std::function<void(CArchive&)>;

// The bytes that write stores.
std::string Store(const ArchiveStep& write, int nBufSize = 4096);
// Loads the bytes with read; the test fails when read leaves bytes unread.
void Load(const std::string& bytes, const ArchiveStep& read, int nBufSize = 4096);
// The cause of the CArchiveException* that read throws on the bytes; -1 when
// it throws none.
int LoadFailure(const std::string& bytes, const ArchiveStep& read);

}  // namespace archivetest
