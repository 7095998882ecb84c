// Stands in for setup in its "/v" mode: checks the file of the command line
// against this program's own signer and exits with the result.
#include "PackageTrust.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    return static_cast<int>(VerifyCommandLine(self, commandLine));
}
