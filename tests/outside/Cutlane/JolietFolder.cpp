/*
 * Lists the files of one top-level folder of an ISO 9660 image, with their Joliet names and
 * contents, straight from the bytes. ReadJolietFolder finds the Joliet descriptor and takes the
 * root folder's place from it. FolderRecords then decodes the root, and after a match the folder
 * itself.
 */
#include "JolietFolder.h"

#include <cstdint>

namespace {

constexpr size_t kSector = 2048;

// ISO 9660 stores these numbers twice, little-endian first; callers pass the offset of that first
// copy.
uint32_t Le32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 4; i-- > 0;)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

struct Record
{
    std::wstring name;
    uint32_t sector;
    uint32_t size;
};

// The records of the folder at sector, without "." and "..".
std::vector<Record> FolderRecords(const std::string& image, uint32_t sector, uint32_t size)
{
    std::vector<Record> records;
    const size_t begin = sector * kSector;
    for (size_t at = begin; at < begin + size && at < image.size();) {
        const size_t length = static_cast<uint8_t>(image[at]);
        if (length == 0) {
            // A record never crosses a sector border, so a length of 0 means that the rest of this
            // sector is unused.
            at = (at / kSector + 1) * kSector;
            continue;
        }
        const size_t nameLength = static_cast<uint8_t>(image[at + 32]);
        const std::string id = image.substr(at + 33, nameLength);
        if (!(nameLength == 1 && (id[0] == '\0' || id[0] == '\1'))) {
            std::wstring name;
            // Joliet names are big-endian, two bytes to a unit; a surrogate pair comes out as two
            // units.
            for (size_t i = 0; i + 1 < id.size(); i += 2)
                name += static_cast<wchar_t>(static_cast<uint8_t>(id[i]) << 8 | static_cast<uint8_t>(id[i + 1]));
            // Drops the version number that ends a file's name.
            if (name.size() >= 2 && name.compare(name.size() - 2, 2, L";1") == 0)
                name.resize(name.size() - 2);
            records.push_back({name, Le32(image, at + 2), Le32(image, at + 10)});
        }
        at += length;
    }
    return records;
}

}  // namespace

std::vector<JolietEntry> ReadJolietFolder(const std::string& image, const std::wstring& folder)
{
    // The supplementary descriptor with a UCS-2 escape sequence.
    for (size_t at = 16 * kSector; at + kSector <= image.size() && image[at] != '\xFF'; at += kSector) {
        // Type 2 alone is not enough: the escape sequence marks the names as UCS-2.
        if (image[at] != 2 || image.compare(at + 88, 2, "%/") != 0)
            continue;
        const size_t root = at + 156;
        for (const Record& child : FolderRecords(image, Le32(image, root + 2), Le32(image, root + 10))) {
            if (child.name != folder)
                continue;
            std::vector<JolietEntry> entries;
            for (const Record& record : FolderRecords(image, child.sector, child.size))
                entries.push_back({record.name, image.substr(size_t(record.sector) * kSector, record.size)});
            return entries;
        }
    }
    // An image without Joliet names and a missing folder both give an empty list.
    return {};
}
