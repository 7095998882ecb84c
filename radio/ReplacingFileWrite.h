// Writing a file so that a failure never leaves it half written.
#pragma once

#include <afx.h>

#include <functional>

// Runs write on a new file "<path>.tmp" beside the target and, when it
// finished, lets that file replace the target. write may throw CException*;
// this never throws: any failure removes the temporary file, keeps the old
// target and answers E_FAIL. A read-only target is not replaced.
HRESULT WriteFileReplacing(LPCSTR path, const std::function<void(CFile&)>& write);
