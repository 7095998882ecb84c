// The MP3 ACM codec beside the tests added as a driver of this process, as
// the program adds it, and what the tests do through the ACM with it.
#pragma once

#include <afx.h>
#include <mmreg.h>
#include <msacm.h>

#include <string>

struct AcmTestDriver
{
    AcmTestDriver();
    ~AcmTestDriver();
    AcmTestDriver(const AcmTestDriver&) = delete;
    AcmTestDriver& operator=(const AcmTestDriver&) = delete;

    HMODULE module = nullptr;
    HACMDRIVERID id = nullptr;
    HACMDRIVER driver = nullptr;
};

// The 16-bit PCM of a WAV file: its format and its data.
struct WavePcm
{
    WAVEFORMATEX format = {};
    std::string data;
};
bool ReadWavePcm(LPCSTR path, WavePcm& pcm);
