// The recorders that the library drives: folders named in the environment
// variable BRAVIK_VIRTUAL_RECORDERS (full paths separated by ';'). Recorder i
// has the SCSI address 1, 0, i, 0. Its disc is described by "disc.ini" in
// its folder (no file: no disc) and recorded there as "disc.iso" (a data
// disc) or "disc.cue" with "disc.bin" (an audio CD).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cutlane {

struct Recorder
{
    int index = 0;
    std::string folder;  // without a trailing backslash
    uint8_t address[4] = {};

    std::string File(const char* name) const { return folder + "\\" + name; }
};

std::vector<Recorder> VirtualRecorders();
std::optional<Recorder> FindRecorder(int port, int path, int target, int lun);

// [Disc] MediaType=<code>, Status=blank|appendable|complete, Erasable=0|1,
// Capacity=<bytes>. [Tray] Ejections=<count>: the ejects so far (the disc stays in).
struct DiscState
{
    int mediaType = 0;
    uint8_t status = 0;  // CutlaneLib::DiscStatus
    bool erasable = false;
    uint64_t capacity = 0;        // 0 when the disc cannot be read
    const char* fault = nullptr;  // why the disc cannot be read
};

// The largest disc made: a four-layer BD-R XL of 62500864 blocks.
constexpr uint64_t kLargestDiscBytes = 62500864ull * 2048;

std::optional<DiscState> ReadDisc(const Recorder& recorder);
// [Drive] of "disc.ini": Vendor, Product and Revision replace the drive's
// identification, WriteModes=<four digits 0|1> its write-mode flags.
std::string DriveSetting(const Recorder& recorder, const char* key, const std::string& fallback);
void WriteStatus(const Recorder& recorder, uint8_t status);
// The bytes recorded on the disc (its image files).
uint64_t RecordedBytes(const Recorder& recorder);

// "E:" when a CD-ROM drive letter shows the recorder's folder, else empty.
std::string DriveLetterOf(const Recorder& recorder);

}  // namespace cutlane
