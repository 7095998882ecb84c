// Developer output to the debugger, switched on by the environment variable
// _MSI_WEB_BOOTSTRAP_DEBUG beginning with "1" (read at the first call).
#pragma once

#include <string>

void DebugOut(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sent to the debugger whatever the switch (resource values, the product
// version, result texts).
void DebugAlways(const std::string& text);
