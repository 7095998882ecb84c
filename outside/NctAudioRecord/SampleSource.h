// Where the recorder's samples come from once its device is started: a
// wave-in device or the test tone. 16-bit samples, interleaved.
#pragma once

#include <cstdint>
#include <vector>

struct CaptureFormat
{
    long frequency = 44100;
    long channels = 2;
};

class SampleSource
{
public:
    virtual ~SampleSource() = default;
    // Appends the samples that came in since the last call. Called on the
    // recorder's thread; a source may produce them on another.
    virtual void Take(std::vector<int16_t>& samples) = 0;
    // Ends the production; what came in before stays for Take.
    virtual void Stop() {}
};
