// The registry root of the framework tests: one product key per test run,
// removed at the end.
#pragma once

#include <afx.h>

namespace frameworktests {
// "SOFTWARE\BravikTests\Framework-<pid>\" (the product root of this run).
CString ProductRoot();
}  // namespace frameworktests
