/*
 * Lays out a tree as a disc image and serves byte ranges of it. The constructor gives each node a
 * name in both trees, orders the folders, assigns sectors to path tables, directories and files in
 * that order, and then writes the part before the files into m_head. Read copies from m_head and
 * opens the source files for the rest. The tree is held by reference, so it must outlive the
 * image, and its nodes and sizes must not change after the layout.
 */
#include "IsoImage.h"

#include "UniqueHandle.h"

#include <windows.h>

#include <algorithm>
#include <deque>

namespace cutlane {

namespace {

constexpr uint32_t kFirstTableSector = 19;  // after the primary, Joliet and closing descriptors
constexpr size_t kJolietNameLength = 64;

void Le16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Be16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

void Le32(uint8_t* p, uint32_t v)
{
    // Le16 keeps just the low 16 bits, so v needs no mask: 0x12345678 is stored as 78 56 34 12.
    Le16(p, v);
    Le16(p + 2, v >> 16);
}

void Be32(uint8_t* p, uint32_t v)
{
    Be16(p, v >> 16);
    Be16(p + 2, v);
}

// ISO 9660 stores such numbers twice, little-endian first: 2048 becomes 00 08 08 00.
void Both16(uint8_t* p, uint32_t v)
{
    Le16(p, v);
    Be16(p + 2, v);
}

void Both32(uint8_t* p, uint32_t v)
{
    Le32(p, v);
    Be32(p + 4, v);
}

uint32_t SectorsOf(uint64_t bytes)
{
    // Rounds up: 0 bytes take no sector, 2048 take one and 2049 take two.
    return static_cast<uint32_t>((bytes + IsoImage::kSector - 1) / IsoImage::kSector);
}

size_t RecordLength(size_t nameLength)
{
    // A directory record has 33 fixed bytes before the name and is padded to an even length. A
    // one-byte name gives 34, a four-byte name 33 + 4 + 1 = 38.
    return 33 + nameLength + (nameLength % 2 == 0 ? 1 : 0);
}

// Uppercase letters, digits and "_" only, at most length characters.
std::string DCharacters(const std::wstring& text, size_t length)
{
    std::string result;
    for (wchar_t c : text) {
        if (result.size() == length)
            break;
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
        // One character comes out for each UTF-16 unit, so a surrogate pair turns into two
        // underscores.
        result += (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ? static_cast<char>(c) : '_';
    }
    return result;
}

// An 8.3 name; attempt > 0 puts its number at the end of the base.
std::string PrimaryName(const TreeItem& item, int attempt)
{
    // The last dot starts the extension: "Long file.name.txt" becomes "LONG_FIL.TXT;1", and with
    // attempt 12 "LONG_F12.TXT;1". A folder has no extension, so its dots turn into underscores:
    // "v1.2" becomes "V1_2".
    const size_t dot = item.folder ? std::wstring::npos : item.name.rfind(L'.');
    std::string base = DCharacters(item.name.substr(0, dot), 8);
    const std::string extension = dot == std::wstring::npos ? std::string() : DCharacters(item.name.substr(dot + 1), 3);
    // A name such as ".cfg" has nothing before its dot and would otherwise leave the base empty;
    // it becomes "_.CFG;1".
    if (base.empty())
        base = "_";
    if (attempt > 0) {
        const std::string number = std::to_string(attempt);
        base = base.substr(0, 8 - number.size()) + number;
    }
    return item.folder ? base : base + "." + extension + ";1";
}

std::string Ucs2Be(const std::wstring& text)
{
    std::string bytes;
    // The high byte goes first, as Joliet requires; this also lets a plain byte comparison sort
    // the names by their UTF-16 units.
    for (wchar_t c : text) {
        bytes += static_cast<char>((c >> 8) & 0xFF);
        bytes += static_cast<char>(c & 0xFF);
    }
    return bytes;
}

// The first length characters of text, less a high surrogate whose low half
// would be cut off.
std::wstring CutBeforeHalfPair(const std::wstring& text, size_t length)
{
    std::wstring cut = text.substr(0, length);
    // Nothing is dropped when the text was short enough to stay whole.
    if (cut.size() < text.size() && !cut.empty() && IS_HIGH_SURROGATE(cut.back()))
        cut.pop_back();
    return cut;
}

// Up to 64 characters with the extension kept (unless it leaves no room for
// the name); attempt > 0 puts its number before the extension.
std::wstring JolietName(const TreeItem& item, int attempt)
{
    const std::wstring number = attempt > 0 ? std::to_wstring(attempt) : std::wstring();
    const size_t dot = item.folder ? std::wstring::npos : item.name.rfind(L'.');
    std::wstring base = item.name.substr(0, dot);
    std::wstring extension = dot == std::wstring::npos ? std::wstring() : item.name.substr(dot);
    // Past this test at least one character is left for the base. A base of 70 characters with
    // ".txt" and attempt 3 keeps 64 - 4 - 1 = 59 of them, then "3" and ".txt", 64 in all.
    if (extension.size() + number.size() >= kJolietNameLength) {
        base = item.name;
        extension.clear();
    }
    return CutBeforeHalfPair(base, kJolietNameLength - extension.size() - number.size()) + number + extension;
}

// Readers compare Joliet names without case.
std::wstring Uppercase(std::wstring text)
{
    if (!text.empty())
        CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

void RecordTime(uint8_t* p, const FILETIME& time)
{
    SYSTEMTIME st = {};
    FileTimeToSystemTime(&time, &st);
    // The year is stored in one byte as years since 1900, so 2024 is 124.
    p[0] = static_cast<uint8_t>(st.wYear - 1900);
    p[1] = static_cast<uint8_t>(st.wMonth);
    p[2] = static_cast<uint8_t>(st.wDay);
    p[3] = static_cast<uint8_t>(st.wHour);
    p[4] = static_cast<uint8_t>(st.wMinute);
    p[5] = static_cast<uint8_t>(st.wSecond);
    // FileTimeToSystemTime yields UTC, so the offset from GMT is zero.
    p[6] = 0;
}

void VolumeTime(uint8_t* p, const FILETIME& time)
{
    SYSTEMTIME st = {};
    FileTimeToSystemTime(&time, &st);
    char text[20];
    // Fourteen digits of date and time and two for hundredths make the 16 characters copied below;
    // the closing null is left out, and byte 16 is the GMT offset.
    wsprintfA(text, "%04u%02u%02u%02u%02u%02u00", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    std::copy(text, text + 16, p);
    p[16] = 0;
}

void PutText(uint8_t* p, size_t length, const std::string& text)
{
    // Descriptor texts are padded with spaces; a text longer than the field is cut.
    std::fill(p, p + length, ' ');
    std::copy(text.begin(), text.begin() + static_cast<ptrdiff_t>(std::min(length, text.size())), p);
}

void PutWideText(uint8_t* p, size_t length, const std::wstring& text)
{
    // The length is in bytes, so a field of 32 holds 16 characters and a longer text is cut there.
    for (size_t i = 0; i + 1 < length; i += 2)
        Be16(p + i, i / 2 < text.size() ? text[i / 2] : L' ');
}

}  // namespace

// A folder as one of the two trees lays it out. The same node has one of these in each tree, since
// the names and so the order and size may differ. The sector and size stay 0 until the layout pass
// assigns them.
struct IsoImage::Dir
{
    uint32_t node = 0;
    // Counted from 1; the root is number 1 and names itself as its parent.
    uint32_t parentNumber = 1;    // in the path table
    std::vector<uint32_t> order;  // children, sorted by their identifiers
    uint32_t sector = 0;
    uint32_t size = 0;
};

IsoImage::IsoImage(const FileTree& tree, const std::string& label, const std::string& systemText,
                   const std::string& publisher)
    : m_tree(tree)
{
    // Identifiers of both trees, unique in each folder.
    uint32_t nodes = 0;
    // The tree gives no count, so the nodes are probed upwards. The tables below are indexed by
    // node number and leave slot 0 unused.
    while (tree.IsNode(nodes + 1))
        ++nodes;
    std::vector<std::string> names[2];
    names[0].resize(nodes + 1);
    names[1].resize(nodes + 1);
    for (uint32_t node = 1; node <= nodes; ++node) {
        const TreeItem& item = tree.Item(node);
        // A directory record has 32 bits for the size. The layout still runs to its end with such
        // a file, so IsValid must be asked before the image is used.
        if (!item.folder && item.size >= 0xFFFFFFFFull)
            m_valid = false;
        for (int kind = 0; kind < 2; ++kind) {
            std::vector<std::string> taken;
            for (uint32_t child : item.children) {
                const TreeItem& childItem = tree.Item(child);
                std::string name;
                std::string key;
                // Attempt 0 is the plain name, and numbers follow until the key is free in this
                // folder. "Document1.txt" and "Document2.txt" both shorten to "DOCUMENT.TXT;1", so
                // the second one becomes "DOCUMEN1.TXT;1".
                for (int attempt = 0;; ++attempt) {
                    if (kind == 0) {
                        name = key = PrimaryName(childItem, attempt);
                    } else {
                        const std::wstring joliet = JolietName(childItem, attempt);
                        name = Ucs2Be(childItem.folder ? joliet : joliet + L";1");
                        // The key is uppercase and has no ";1", so names that differ just by case,
                        // or a file and a folder of the same name, count as equal. The name
                        // written to the disc keeps its case.
                        key = Ucs2Be(Uppercase(joliet));
                    }
                    if (std::find(taken.begin(), taken.end(), key) == taken.end())
                        break;
                }
                taken.push_back(key);
                names[kind][child] = name;
            }
        }
    }

    // Each tree's folders, level by level, each folder's children sorted.
    std::vector<Dir> dirs[2];
    std::vector<uint32_t> numbers[2];
    for (int kind = 0; kind < 2; ++kind) {
        numbers[kind].assign(nodes + 1, 0);
        std::deque<Dir> pending(1);
        pending.front().node = FileTree::kRoot;
        // Goes breadth first. A folder's number is its place in dirs, counted from 1, and its
        // subfolders are queued in sorted order. The path table thus comes out by level, then by
        // parent number, then by name, and a parent has its number before its children need it.
        while (!pending.empty()) {
            Dir dir = pending.front();
            pending.pop_front();
            dir.order = tree.Item(dir.node).children;
            const std::vector<std::string>& ids = names[kind];
            std::sort(dir.order.begin(), dir.order.end(), [&ids](uint32_t a, uint32_t b) { return ids[a] < ids[b]; });
            dirs[kind].push_back(dir);
            numbers[kind][dir.node] = static_cast<uint32_t>(dirs[kind].size());
            for (uint32_t child : dir.order) {
                if (tree.Item(child).folder) {
                    Dir sub;
                    sub.node = child;
                    sub.parentNumber = numbers[kind][dir.node];
                    pending.push_back(sub);
                }
            }
        }
    }

    // Path tables, then folders, then files.
    uint32_t tableSize[2] = {};
    for (int kind = 0; kind < 2; ++kind) {
        for (const Dir& dir : dirs[kind]) {
            // A path table record is 8 bytes plus the name, padded to even; the root's one-byte
            // name gives 10. The writing pass below must advance by the same length.
            const size_t length = dir.node == FileTree::kRoot ? 1 : names[kind][dir.node].size();
            tableSize[kind] += static_cast<uint32_t>(8 + length + length % 2);
        }
    }
    uint32_t next = kFirstTableSector;
    uint32_t tableSector[2][2];
    for (int kind = 0; kind < 2; ++kind) {
        for (int order = 0; order < 2; ++order) {
            // Order 0 is the little-endian table and 1 the big-endian one. If each fits in one
            // sector, the primary tables take 19 and 20, the Joliet tables 21 and 22, and the
            // directories start at 23.
            tableSector[kind][order] = next;
            next += SectorsOf(tableSize[kind]);
        }
    }
    for (int kind = 0; kind < 2; ++kind) {
        for (Dir& dir : dirs[kind]) {
            uint32_t position = 68;  // "." and ".."
            for (uint32_t child : dir.order) {
                const uint32_t length = static_cast<uint32_t>(RecordLength(names[kind][child].size()));
                // A record may not cross a sector border. At position 2030 a record of 40 bytes
                // would end at 2070, so it moves to 2048 and the gap stays zero.
                if (position % kSector + length > kSector)
                    position = SectorsOf(position) * kSector;
                position += length;
            }
            dir.sector = next;
            // Directories are recorded in whole sectors, so an empty folder with its 68 bytes
            // still has size 2048.
            dir.size = SectorsOf(position) * kSector;
            next += dir.size / kSector;
        }
    }
    const uint32_t headSectors = next;
    std::vector<uint32_t> fileSector(nodes + 1, 0);
    for (uint32_t node = 1; node <= nodes; ++node) {
        const TreeItem& item = tree.Item(node);
        if (item.folder)
            continue;
        // Both trees point to this one extent, so contents are stored once. An empty file takes no
        // sector and is left out of m_files; its record carries the sector at which the next file
        // starts.
        fileSector[node] = next;
        if (item.size > 0)
            m_files.push_back({next, node});
        next += SectorsOf(item.size);
    }
    m_sectors = next;

    // The zero fill matters: the writers below skip reserved bytes, padding and sector tails and
    // count on them being zero.
    m_head.assign(static_cast<size_t>(headSectors) * kSector, 0);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // These pointers go into the vectors in dirs, which must not grow from here on.
    std::vector<const Dir*> dirOfNode[2];
    for (int kind = 0; kind < 2; ++kind) {
        dirOfNode[kind].assign(nodes + 1, nullptr);
        for (const Dir& dir : dirs[kind])
            dirOfNode[kind][dir.node] = &dir;
    }
    // Writes one directory record at p. A folder's sector and size come from the tree of this
    // kind, so the layout must be complete; a file's are the same in both trees.
    auto putRecord = [&](uint8_t* p, int kind, uint32_t node, const std::string& id) {
        const TreeItem& item = tree.Item(node);
        const bool folder = item.folder;
        p[0] = static_cast<uint8_t>(RecordLength(id.size()));
        Both32(p + 2, folder ? dirOfNode[kind][node]->sector : fileSector[node]);
        Both32(p + 10, folder ? dirOfNode[kind][node]->size : static_cast<uint32_t>(item.size));
        RecordTime(p + 18, item.time);
        p[25] = folder ? 2 : 0;
        Both16(p + 28, 1);
        p[32] = static_cast<uint8_t>(id.size());
        std::copy(id.begin(), id.end(), p + 33);
    };

    const std::wstring wideLabel = WideOf(label);
    for (int kind = 0; kind < 2; ++kind) {
        // The primary descriptor goes to sector 16 with type 1, the Joliet one to sector 17 with
        // type 2.
        uint8_t* d = &m_head[(16 + kind) * kSector];
        d[0] = static_cast<uint8_t>(kind + 1);
        std::copy_n("CD001", 5, d + 1);
        d[6] = 1;
        if (kind == 0) {
            PutText(d + 8, 32, DCharacters(WideOf(systemText), 32));
            PutText(d + 40, 32, DCharacters(wideLabel, 32));
            // Blanks the text fields from 190 up to the dates at 813, so it must come before the
            // publisher is put inside that range.
            PutText(d + 190, 623, std::string());
            PutText(d + 318, 128, DCharacters(WideOf(publisher), 128));
        } else {
            PutWideText(d + 8, 32, WideOf(systemText));
            PutWideText(d + 40, 32, wideLabel);
            std::copy_n("%/E", 3, d + 88);  // UCS-2 level 3
            PutWideText(d + 190, 128, std::wstring());
            PutWideText(d + 318, 128, WideOf(publisher));
            PutWideText(d + 446, 256, std::wstring());
            PutWideText(d + 702, 110, std::wstring());
        }
        Both32(d + 80, m_sectors);
        Both16(d + 120, 1);
        Both16(d + 124, 1);
        Both16(d + 128, kSector);
        Both32(d + 132, tableSize[kind]);
        Le32(d + 140, tableSector[kind][0]);
        Be32(d + 148, tableSector[kind][1]);
        // The root's record has a single zero byte as its name and so takes 34 bytes, ending right
        // before the text fields at 190.
        putRecord(d + 156, kind, FileTree::kRoot, std::string(1, '\0'));
        VolumeTime(d + 813, now);
        VolumeTime(d + 830, now);
        // Sixteen "0" digits and a zero offset mean that the date is not given; these are the
        // expiration and effective dates.
        std::fill_n(d + 847, 16, '0');
        std::fill_n(d + 864, 16, '0');
        d[881] = 1;

        uint8_t* little = &m_head[tableSector[kind][0] * kSector];
        uint8_t* big = &m_head[tableSector[kind][1] * kSector];
        for (const Dir& dir : dirs[kind]) {
            const std::string id = dir.node == FileTree::kRoot ? std::string(1, '\0') : names[kind][dir.node];
            // Both tables get the same records and differ just in the byte order of the sector and
            // the parent number.
            for (uint8_t* p : {little, big}) {
                p[0] = static_cast<uint8_t>(id.size());
                (p == little ? Le32 : Be32)(p + 2, dir.sector);
                (p == little ? Le16 : Be16)(p + 6, dir.parentNumber);
                std::copy(id.begin(), id.end(), p + 8);
            }
            const size_t length = 8 + id.size() + id.size() % 2;
            little += length;
            big += length;
        }

        for (const Dir& dir : dirs[kind]) {
            uint8_t* start = &m_head[dir.sector * kSector];
            // The folder itself is recorded under the name byte 0 and its parent under the name
            // byte 1, 34 bytes each, which is why the children start at 68. The root is its own
            // parent.
            putRecord(start, kind, dir.node, std::string(1, '\0'));
            const uint32_t parent = dir.node == FileTree::kRoot ? dir.node : tree.Item(dir.node).parent;
            putRecord(start + 34, kind, parent, std::string(1, '\1'));
            uint32_t position = 68;
            for (uint32_t child : dir.order) {
                const uint32_t length = static_cast<uint32_t>(RecordLength(names[kind][child].size()));
                // This must place records exactly as the layout pass did, or they would run past
                // the size reserved for the directory.
                if (position % kSector + length > kSector)
                    position = SectorsOf(position) * kSector;
                putRecord(start + position, kind, child, names[kind][child]);
                position += length;
            }
        }
    }
    // Type 255 closes the list of descriptors.
    m_head[18 * kSector] = 255;
    std::copy_n("CD001", 5, &m_head[18 * kSector + 1]);
    m_head[18 * kSector + 6] = 1;
}

bool IsoImage::Read(uint64_t offset, uint32_t size, uint8_t* buffer, unsigned long* error) const
{
    // Whatever is not copied below, such as the rest of a file's last sector, reads as zero.
    std::fill(buffer, buffer + size, 0);
    const uint64_t end = offset + size;
    if (offset < m_head.size())
        std::copy(m_head.begin() + static_cast<ptrdiff_t>(offset),
                  m_head.begin() + static_cast<ptrdiff_t>(std::min<uint64_t>(end, m_head.size())), buffer);
    // Finds the first file that starts after offset; the one before it may still cover offset.
    // With files at sectors 30 and 32 and offset 63488 (sector 31), the search stops at 32 and
    // steps back to 30. If that file has 3000 bytes it ends at 64440, so 952 bytes come from it.
    auto file = std::upper_bound(m_files.begin(), m_files.end(), offset,
                                 [](uint64_t at, const Extent& e) { return at < uint64_t(e.sector) * kSector; });
    if (file != m_files.begin())
        --file;
    for (; file != m_files.end() && uint64_t(file->sector) * kSector < end; ++file) {
        const TreeItem& item = m_tree.Item(file->node);
        const uint64_t start = uint64_t(file->sector) * kSector;
        const uint64_t from = std::max(offset, start);
        const uint64_t to = std::min(end, start + item.size);
        // The range touches just the padding behind this file's end.
        if (from >= to)
            continue;
        // The source is opened anew for each call and closed at the end of the pass, so no handle
        // is held between reads. Sharing for writing lets a file be read that another program has
        // open for writing.
        const UniqueKernelHandle handle(CreateFileA(item.source.c_str(), GENERIC_READ,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        LARGE_INTEGER position;
        position.QuadPart = static_cast<LONGLONG>(from - start);
        DWORD read = 0;
        if (!handle || !SetFilePointerEx(handle.Get(), position, nullptr, FILE_BEGIN) ||
            !ReadFile(handle.Get(), buffer + (from - offset), static_cast<DWORD>(to - from), &read, nullptr)) {
            *error = GetLastError();
            return false;
        }
    }
    return true;
}

}  // namespace cutlane
