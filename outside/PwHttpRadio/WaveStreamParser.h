// The PCM audio of a WAV stream: reads the RIFF header up to its "data"
// chunk, then cuts the samples into blocks of whole sample frames.
#pragma once

#include <windows.h>
#include <mmreg.h>

#include <cstdint>
#include <string>
#include <vector>

class CWaveStreamParser
{
public:
    enum class State { Header, Data, Unsupported };

    // Adds stream bytes; whole blocks of about 50 ms go to the end of blocks.
    void Feed(const uint8_t* data, size_t size, std::vector<std::string>& blocks);
    State GetState() const { return m_state; }
    // Valid once the state is Data: 8- or 16-bit PCM with 1 or 2 channels.
    const WAVEFORMATEX& Format() const { return m_format; }

private:
    // Reads chunks until "data"; false while more bytes are needed.
    bool ReadHeader();

    State m_state = State::Header;
    std::string m_pending;
    WAVEFORMATEX m_format = {};
    size_t m_blockBytes = 0;
};
