// The settings and the package that setup carries as resources of its own type.
#pragma once

#include <windows.h>
#include <string>

// Reads the named resource of type 40 of module as text: UTF-16 converted to
// the ANSI code page, a terminating zero dropped. Returns 0,
// ERROR_RESOURCE_NAME_NOT_FOUND when there is none, ERROR_FUNCTION_FAILED
// when the conversion fails. A resource that cannot be locked reads as empty.
// The name and the value always go to the debugger output.
DWORD ReadSetupResource(HMODULE module, const char* name, std::string& value);

// The raw bytes of the named resource of type 40 (the package). 0,
// ERROR_RESOURCE_NAME_NOT_FOUND when there is none,
// ERROR_RESOURCE_DATA_NOT_FOUND when it cannot be loaded.
DWORD ReadSetupResourceBytes(HMODULE module, const char* name, std::string& bytes);
