// Checks of a data disc image with xorriso: its files extracted by their
// Joliet names and compared with a source folder byte for byte.
#pragma once

#include <afx.h>

namespace testsupport {

// Extracts the whole image into the folder (made by xorriso).
void ExtractIsoImage(const CString& image, const CString& folder);
// Expects the folder's tree to equal the source's (names, sizes, bytes).
void ExpectSameTree(const CString& source, const CString& copy);

}  // namespace testsupport
