// The copy-protection probe of a DVD drive through the maker's module
// "Marrowby.dll" beside the program.
#pragma once

#include <afx.h>

namespace Cutlane {
// 1 when the disc in the CD-ROM drive whose root is given is protected;
// 0 for any other path, without the module or when the drive has no address.
int CheckDvdProtection(LPCSTR lpszPath);
}  // namespace Cutlane
