// A path from wide text to the ANSI code page, as the C runtime opens files.
#pragma once

#include <string>

// False when a character has no ANSI form.
bool AnsiPathOf(const std::wstring& path, std::string& ansi);
