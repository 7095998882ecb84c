// Writing and erasing the disc of a recorder. Every write goes to a
// temporary file that replaces the disc's image only when it is complete, so
// an aborted or failed write leaves the disc as it was.
#pragma once

#include "Library.h"

#include <string>
#include <vector>

namespace cutlane {

struct AudioSource
{
    std::string path;
    uint32_t pregapFrames = 0;
};

// The tree's image as the data disc; closeSession makes the disc complete,
// else it stays appendable.
int32_t WriteData(Drive& drive, Tree& tree, bool simulate, bool closeSession, CallErrors& errors);
// An ISO image file as the data disc.
int32_t WriteImageFile(Drive& drive, const std::string& path, CallErrors& errors);
// Audio tracks after those on the disc (track at once: the session stays
// open) or as a whole new disc.
int32_t WriteAudio(Drive& drive, const std::vector<AudioSource>& tracks, bool trackAtOnce, CallErrors& errors);
int32_t Erase(Drive& drive, int32_t mode, CallErrors& errors);
// The data disc's image into a file.
int32_t ReadDiscImage(Drive& drive, const std::string& path, CallErrors& errors);

}  // namespace cutlane
