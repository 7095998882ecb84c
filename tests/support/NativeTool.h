// Linux programs of this machine (ffprobe, sox ...) run from a test under
// Wine. Wine starts a native executable given by its Unix path but hands back
// neither a process handle nor the standard handles, so a shell writes the
// program's output and exit code into files that the caller waits for.
#pragma once

#include <afx.h>
#include <string>

namespace testsupport {

// Runs commandLine with /bin/sh (Unix paths, shell quoting, PATH of the
// system's programs, the C locale) and gives back its standard output and
// error in output. Returns the exit code, or -1 when the shell could not be
// started or did not finish within waitMs.
int RunNativeTool(const std::string& commandLine, std::string& output, DWORD waitMs = 120000);

// The Unix path of a Windows path (the file need not exist yet); empty when
// Wine cannot map it.
std::string UnixPathOf(LPCSTR path);

// The Unix path of a Windows path quoted for the shell, for RunNativeTool's
// command lines.
std::string NativePathArgument(LPCSTR path);

}  // namespace testsupport
