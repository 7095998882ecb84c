/*
 * Builds the paths of the test programs from the test program's own folder and reads texts from
 * the string table in its own module. Paths are only put together, so a file that was not built
 * shows up when a test uses it.
 */
#include "SetupNetFiles.h"

#include "support/TempFolder.h"

#include <windows.h>

std::string BuiltProgram(const char* program)
{
    return std::string(testsupport::ProgramFolder()) + program + ".exe";
}

std::string SignedProgram(const char* program, char signer)
{
    return std::string(testsupport::ProgramFolder()) + "setup-net\\" + program + "-signed" + signer + ".exe";
}

bool CopyTo(const std::string& source, const std::string& destination)
{
    // FALSE lets the copy replace an existing destination.
    return CopyFileA(source.c_str(), destination.c_str(), FALSE) != FALSE;
}

std::string SetupString(unsigned id)
{
    char text[1024] = "";
    LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof(text));
    return text;
}

std::string SetupStringWithInsert(unsigned id, const std::string& insert)
{
    char text[2048] = "";
    // The array holds a pointer into insert, which stays valid through the call; %1 takes this
    // first element.
    DWORD_PTR arguments[] = {reinterpret_cast<DWORD_PTR>(insert.c_str())};
    FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, SetupString(id).c_str(), 0, 0, text,
                   sizeof(text), reinterpret_cast<va_list*>(arguments));
    return text;
}
