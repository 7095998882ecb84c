// setup's command line: its mode and its arguments.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

enum class SetupMode { None = 0, Usage = 1, Verify = 2, Admin = 3, Quiet = 4 };

// The argument tokens: separated by blanks and tabs, a token in double quotes
// runs to the closing quote (the quotes are dropped).
std::vector<std::string> SplitArguments(const char* commandLine);

// The mode given by the first argument token.
SetupMode ClassifyCommandLine(const char* commandLine);

// For a patch exactly one token must follow the switch (the administrative
// image, into imagePath); for a package none. 0 or ERROR_BAD_ARGUMENTS.
DWORD ParseAdminArguments(bool isPatch, const char* commandLine, std::string& imagePath);
