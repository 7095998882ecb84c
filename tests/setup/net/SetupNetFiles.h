// The files the build makes for these tests, beside the test program, and
// the texts of setup's string table that the tests carry.
#pragma once

#include <string>

// bin/<program>.exe
std::string BuiltProgram(const char* program);
// bin/setup-net/<program>-signed<signer>.exe, signer 'A' or 'B'.
std::string SignedProgram(const char* program, char signer);
// A copy of source at destination; false when it failed.
bool CopyTo(const std::string& source, const std::string& destination);

// String id of setup's table, and the same formatted with insert as %1.
std::string SetupString(unsigned id);
std::string SetupStringWithInsert(unsigned id, const std::string& insert);
