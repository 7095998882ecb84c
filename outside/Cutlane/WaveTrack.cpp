/*
 * Finds the sound data of a WAV file by walking its RIFF chunks and formats frame counts as cue
 * times. OpenWaveTrack only notes where the data lies and how long it is, then closes the file;
 * whoever wants the samples opens it again by path.
 */
#include "WaveTrack.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace cutlane {

namespace {

constexpr uint64_t kFrameBytes = 4;

}  // namespace

// The track may be filled in even when the result is false, so use it only after true.
bool OpenWaveTrack(const std::string& path, WaveTrack& track)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool found = false;
    bool format = false;
    uint8_t header[12];
    DWORD read = 0;
    if (ReadFile(file, header, sizeof(header), &read, nullptr) && read == sizeof(header) &&
        memcmp(header, "RIFF", 4) == 0 && memcmp(header + 8, "WAVE", 4) == 0) {
        // Keeps the file offset of the next unread chunk header or body, since chunks are skipped
        // by absolute seeks.
        uint64_t position = 12;
        uint8_t chunk[8];
        while (!found && ReadFile(file, chunk, sizeof(chunk), &read, nullptr) && read == sizeof(chunk)) {
            uint32_t size;
            memcpy(&size, chunk + 4, 4);
            position += 8;
            if (memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
                uint8_t fmt[16];
                if (!ReadFile(file, fmt, sizeof(fmt), &read, nullptr) || read != sizeof(fmt))
                    break;
                uint16_t tag, channels, bits;
                uint32_t rate;
                memcpy(&tag, fmt, 2);
                memcpy(&channels, fmt + 2, 2);
                memcpy(&rate, fmt + 4, 4);
                memcpy(&bits, fmt + 14, 2);
                format = tag == WAVE_FORMAT_PCM && channels == 2 && rate == 44100 && bits == 16;
            } else if (memcmp(chunk, "data", 4) == 0) {
                // The data chunk ends the walk, so a format chunk counts only if it comes before
                // it.
                LARGE_INTEGER length;
                if (!GetFileSizeEx(file, &length))
                    break;
                const uint64_t held = static_cast<uint64_t>(length.QuadPart) - position;
                track.path = path;
                track.dataOffset = position;
                // A chunk that declares 1000 bytes in a file holding only 502 of them gives 502 /
                // 4 * 4 = 500.
                track.dataSize = static_cast<uint32_t>(std::min<uint64_t>(size, held) / kFrameBytes * kFrameBytes);
                found = true;
                break;
            }
            // RIFF pads chunks to even length: a body of 5 bytes takes up 6, and missing the pad
            // byte would misread each later header.
            position += size + (size & 1);
            LARGE_INTEGER next;
            next.QuadPart = static_cast<LONGLONG>(position);
            if (!SetFilePointerEx(file, next, nullptr, FILE_BEGIN))
                break;
        }
    }
    CloseHandle(file);
    return found && format;
}

// 4580 frames are 61 seconds and 5 frames, so the text is "01:01:05".
std::string CueTime(uint32_t frames)
{
    char text[16];
    snprintf(text, sizeof(text), "%02u:%02u:%02u", frames / 75 / 60, frames / 75 % 60, frames % 75);
    return text;
}

}  // namespace cutlane
