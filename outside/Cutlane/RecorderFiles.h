// Files of the folder recorders: an owned handle, whole writes, and the
// part file that replaces its target only when complete.
#pragma once

#include "UniqueHandle.h"

#include <string>

#include <windows.h>

namespace cutlane {

using File = UniqueKernelHandle;

// Shared for reading; null when the file cannot be opened.
File OpenFile(const std::string& path, DWORD access, DWORD disposition);
bool WriteAll(void* file, const void* data, DWORD size);
// Moves the part file over the target.
bool Replace(const std::string& part, const std::string& target);

}  // namespace cutlane
