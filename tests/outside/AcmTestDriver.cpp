/*
 * Loads the codec DLL from the program folder and adds it to the ACM for this process, and reads
 * WAV files as PCM for the tests.
 */
#include "AcmTestDriver.h"

#include "AudioFileChecks.h"
#include "support/TempFolder.h"

#include <cstring>

AcmTestDriver::AcmTestDriver()
{
    module = LoadLibraryA(testsupport::ProgramFolder() + "l3Codecp.acm");
    const auto proc = reinterpret_cast<LPARAM>(GetProcAddress(module, "DriverProc"));
    // A failed step leaves the later handles null, and the destructor releases just what is set.
    if (proc != 0 && acmDriverAddA(&id, module, proc, 0, ACM_DRIVERADDF_FUNCTION) == MMSYSERR_NOERROR)
        acmDriverOpen(&driver, id, 0);
}

AcmTestDriver::~AcmTestDriver()
{
    // Released in reverse order: the DLL goes last because the ACM calls its DriverProc until the
    // driver is removed.
    if (driver != nullptr)
        acmDriverClose(driver, 0);
    if (id != nullptr)
        acmDriverRemove(id, 0);
    if (module != nullptr)
        FreeLibrary(module);
}

bool ReadWavePcm(LPCSTR path, WavePcm& pcm)
{
    const std::string file = testsupport::ReadFileBytes(path);
    const std::string format = audiocheck::RiffChunk(file, "fmt ");
    if (format.size() < sizeof(PCMWAVEFORMAT))
        return false;
    pcm.format = {};
    // PCMWAVEFORMAT has no cbSize, so that field keeps the zero set above.
    memcpy(&pcm.format, format.data(), sizeof(PCMWAVEFORMAT));
    pcm.data = audiocheck::RiffChunk(file, "data");
    return pcm.format.wFormatTag == WAVE_FORMAT_PCM && !pcm.data.empty();
}
