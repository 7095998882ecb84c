// The ISO 9660 image of a file tree with a Joliet tree beside the primary
// one (Unicode names up to 64 characters), laid out once and then read in
// pieces: the directories are held in memory, file contents are read from
// their sources as the image is read.
#pragma once

#include "FileTree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cutlane {

class IsoImage
{
public:
    static constexpr uint32_t kSector = 2048;

    // A tree with a file of 4 GB or more cannot be laid out: IsValid is false.
    IsoImage(const FileTree& tree, const std::string& label, const std::string& systemText,
             const std::string& publisher);

    bool IsValid() const { return m_valid; }
    uint64_t Size() const { return static_cast<uint64_t>(m_sectors) * kSector; }
    // size bytes from offset; false with the system's error when a source cannot be read.
    bool Read(uint64_t offset, uint32_t size, uint8_t* buffer, unsigned long* error) const;

private:
    struct Dir;
    struct Extent
    {
        uint32_t sector;
        uint32_t node;
    };

    const FileTree& m_tree;
    bool m_valid = true;
    uint32_t m_sectors = 0;
    std::vector<uint8_t> m_head;  // every sector before the first file
    std::vector<Extent> m_files;  // in sector order
};

}  // namespace cutlane
