// Data disc tests: a source folder to burn, and checks of a data disc image
// with xorriso (its files extracted by their Joliet names and compared with
// the source folder byte for byte).
#pragma once

#include <afx.h>

#include <string>

namespace testsupport {

// Bytes of a repeatable pattern that differs by seed.
std::string PatternBytes(size_t size, unsigned seed);
// Makes the folder "compilation" in the parent: nested folders, a long name
// and a file of 300 KB. Answers its path.
CString MakeCompilationFolder(const CString& parent);

// Extracts the whole image into the folder (made by xorriso).
void ExtractIsoImage(const CString& image, const CString& folder);
// Expects the folder's tree to equal the source's (names, sizes, bytes).
void ExpectSameTree(const CString& source, const CString& copy);

}  // namespace testsupport
