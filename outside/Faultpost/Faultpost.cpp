// Stand-in for the crash-report program that ships beside Bravik. It is
// started with the crashed program's file name and finds the report and the
// dump in its own folder. It records what it was given in "Faultpost.log"
// beside it and tells the user where the report is, unless
// BRAVIK_FAULTPOST_QUIET is set (as the tests do).
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string>

namespace {

std::string OwnFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    std::string folder = OwnFolder();
    std::string program = __argc > 1 ? __argv[1] : "";
    bool report = Exists(folder + "Errorlog.txt");
    bool dump = Exists(folder + "Crash.dmp");

    if (FILE* log = fopen((folder + "Faultpost.log").c_str(), "w")) {
        fprintf(log, "command line: %s\n", GetCommandLineA());
        fprintf(log, "arguments: %d\n", __argc - 1);
        fprintf(log, "program: %s\n", program.c_str());
        fprintf(log, "Errorlog.txt: %s\n", report ? "found" : "missing");
        fprintf(log, "Crash.dmp: %s\n", dump ? "found" : "missing");
        fclose(log);
    }

    if (getenv("BRAVIK_FAULTPOST_QUIET") == nullptr) {
        std::string text = program + " stopped after an error. The report is in " + folder + "Errorlog.txt.";
        MessageBoxA(nullptr, text.c_str(), "Faultpost", MB_OK | MB_ICONINFORMATION);
    }
    return 0;
}
