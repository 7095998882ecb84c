// What the radio tests share: the MP3 frames of a station's stream (made at
// build time), a check that a file holds nothing but whole frames of it, and
// a log of the radio source's events.
#pragma once

#include <afx.h>

#include "HttpRadioContentInfo.h"
#include "IcyStreamServer.h"
#include "IHttpRadioSourceControl.h"

#include <array>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

// The frames of "media\radio.mp3": 3 s of MPEG-1 layer 3, 44.1 kHz stereo,
// 128 Kbit/s (16,000 bytes a second, frames of 417 and 418 bytes).
std::string RadioStreamFrames();
const unsigned kRadioBytesPerSecond = 16000;
const double kRadioFrameSeconds = 1152.0 / 44100.0;

// A station of those frames at four times real time, with a title block
// every 8000 bytes and a new title (cycling through titles) every 24000.
IcyStreamPlan TitledRadioStream(std::vector<std::string> titles = {"Artist A - Song 1", "Artist B - Song 2",
                                                                   "Artist C - Song 3"});

// The number of frames when the bytes are whole frames of that stream from
// the first byte to the last; -1 otherwise.
int CountWholeRadioFrames(const std::string& bytes);

// One event of the radio source, its record read into texts.
struct RadioEvent
{
    DWORD code = 0;
    std::string stationName, genre, contentType, bitrateText;
    LONG bitrate = 0, channels = 0, sampleRate = 0;
    std::array<std::string, 3> track;
    std::string meta, file;
    BYTE storingFile = 0, titleRecording = 0, titleInfo = 0;
    LONG valueA = 0, valueB = 0;
};

class RadioEventLog
{
public:
    // The radio source's callback type; user is the log.
    static LONG CALLBACK Callback(const ContentInfo* record, void* user);

    void Add(const ContentInfoFields& record);
    std::vector<RadioEvent> Events() const;
    std::vector<DWORD> Codes() const;
    // Waits until count events of the code arrived; false after the time limit.
    bool WaitFor(DWORD code, DWORD timeoutMs, size_t count = 1) const;
    size_t Count(DWORD code) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_added;
    std::vector<RadioEvent> m_events;
};

}  // namespace testsupport
