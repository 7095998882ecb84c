/*
 * Finds the titles of a DVD-Video folder and turns a title's cells into byte ranges of its VOB
 * files. ReadDvdDisc settles the folder, then takes the titles from the manager's list or, without
 * a manager, from the title sets in turn. Both ways end in ReadTitle, which follows the chapter
 * table to the PGCs, sums cell times and gathers cell sectors. IFO bytes are read through Ifo, so
 * damaged offsets end as zero counts or skipped entries. TitleFileRanges later needs only the
 * folder and the stored sectors, not the IFO files.
 */
#include "DvdIfo.h"

#include "ByteSource.h"
#include "StandInTypes.h"
#include "UniqueHandle.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>

namespace {

constexpr size_t kSector = 2048;
constexpr size_t kTableHeader = 8;  // entry count, reserved word, address of the last byte
constexpr int kMaxTitles = 99;
constexpr int kMaxChapters = 999;
constexpr int kMaxTitleSets = 99;
constexpr LONGLONG kUnitsPerSecond = 10000000;

// A bounded view of an IFO file: what lies outside it reads as 0.
class Ifo
{
public:
    explicit Ifo(std::vector<BYTE> bytes = {}) : m_bytes(std::move(bytes)) {}
    size_t Size() const { return m_bytes.size(); }
    // Compares by subtraction because offset + size could wrap round for a huge offset.
    bool Has(size_t offset, size_t size) const { return offset <= m_bytes.size() && size <= m_bytes.size() - offset; }
    BYTE Byte(size_t offset) const { return Has(offset, 1) ? m_bytes[offset] : 0; }
    WORD Word(size_t offset) const { return Has(offset, 2) ? ReadBigEndian16(&m_bytes[offset]) : 0; }
    DWORD Dword(size_t offset) const { return Has(offset, 4) ? ReadBigEndian32(&m_bytes[offset]) : 0; }
    // The magic must be exactly 12 characters long, as both callers' strings are.
    bool Starts(const char* magic) const { return Has(0, 12) && std::memcmp(m_bytes.data(), magic, 12) == 0; }
    // The offset that lies relative bytes past base, or the end of the file.
    size_t At(size_t base, DWORD relative) const
    {
        // An offset outside the file becomes the file's end, where every later read gives 0;
        // callers need no separate error path.
        return base <= Size() && relative <= Size() - base ? base + relative : Size();
    }
    // The table whose sector number is stored at an offset: 0 when that
    // sector is 0 or the table's header lies outside the file.
    size_t Table(size_t at) const
    {
        const DWORD sector = Dword(at);
        // The sector is bounded before it is multiplied, so the product cannot overflow. Sector 0
        // holds the file's own header, which leaves 0 free to mean that there is no table.
        if (sector < 1 || sector > Size() / kSector)
            return 0;
        return Has(sector * kSector, kTableHeader) ? sector * kSector : 0;
    }
    // One past the last byte of a table, within the file.
    size_t TableEnd(size_t table) const { return std::min(At(table, Dword(table + 4)) + 1, Size()); }
    // The entries of a table that its count gives and its bytes hold.
    int Count(size_t table, size_t entrySize) const
    {
        // The stored count is not relied on alone: with a last byte at 31 and entries of 4 bytes,
        // (32 - 8) / 4 leaves room for 6, so a count of 10 becomes 6.
        const size_t end = TableEnd(table);
        const size_t room = end > table + kTableHeader ? (end - table - kTableHeader) / entrySize : 0;
        return static_cast<int>(std::min<size_t>(Word(table), room));
    }

private:
    std::vector<BYTE> m_bytes;
};

int Bcd(BYTE value)
{
    // Each half byte is one decimal digit: 0x59 gives 5 * 10 + 9 = 59.
    return (value >> 4) * 10 + (value & 0x0F);
}

// A playback time of the IFO files (BCD hours, minutes, seconds, frames).
LONGLONG PlaybackTime(DWORD time)
{
    // The last byte holds the rate in its top two bits and the BCD frame count in the other six.
    // For 0x00013052 that is 1 min 30 s, rate 1 (25 fps) and 12 frames: 900000000 + 4800000 units.
    const BYTE frames = time & 0xFF;
    const double fps = (frames >> 6) == 1 ? 25.0 : 30000.0 / 1001;
    const LONGLONG seconds = Bcd(static_cast<BYTE>(time >> 24)) * 3600 + Bcd(static_cast<BYTE>(time >> 16)) * 60 +
                             Bcd(static_cast<BYTE>(time >> 8));
    return seconds * kUnitsPerSecond + static_cast<LONGLONG>(Bcd(frames & 0x3F) * kUnitsPerSecond / fps);
}

std::string LanguageName(const char code[3])
{
    static const struct
    {
        const char* code;
        const char* name;
    } kLanguages[] = {{"en", "English"}, {"de", "German"},  {"fr", "French"},   {"es", "Spanish"},
                      {"it", "Italian"}, {"nl", "Dutch"},   {"ja", "Japanese"}, {"pt", "Portuguese"},
                      {"ru", "Russian"}, {"sv", "Swedish"}, {"pl", "Polish"},   {"zh", "Chinese"}};
    for (const auto& language : kLanguages)
        if (std::strcmp(code, language.code) == 0)
            return language.name;
    // A language outside the list is shown by its bare code.
    return code;
}

void ReadLanguage(const Ifo& ifo, size_t offset, char (&code)[4], char (&name)[64])
{
    code[0] = static_cast<char>(ifo.Byte(offset));
    code[1] = static_cast<char>(ifo.Byte(offset + 1));
    code[2] = code[3] = 0;
    // A zero first byte means no language, so the second is cleared too and both strings end up
    // empty.
    if (!code[0])
        code[1] = 0;
    std::snprintf(name, sizeof(name), "%s", code[0] ? LanguageName(code).c_str() : "");
}

// The duration of a PGC's program (from 1), the sum of its cells, and the
// cells' sectors; none when the PGC has no such program.
std::optional<LONGLONG> ProgramDuration(const Ifo& ifo, size_t pgc, int program, std::vector<DvdSectors>& sectors)
{
    const int programs = ifo.Byte(pgc + 2);
    if (program < 1 || program > programs)
        return std::nullopt;
    const int cells = ifo.Byte(pgc + 3);
    const size_t programMap = pgc + ifo.Word(pgc + 0xE6);
    const size_t cellTable = pgc + ifo.Word(pgc + 0xE8);
    // The program map gives each program's first cell, counted from 1. A program ends before the
    // next one's first cell, the last program at the final cell: a map of 1, 4 with 6 cells gives
    // cells 1 to 3 and 4 to 6.
    const int first = ifo.Byte(programMap + program - 1);
    const int last = program < programs ? ifo.Byte(programMap + program) - 1 : cells;
    LONGLONG duration = 0;
    // A first cell of 0 ends the loop at once; the program then counts as present, with duration 0
    // and no sectors.
    for (int cell = first; cell >= 1 && cell <= last; ++cell) {
        const size_t entry = cellTable + (cell - 1) * 24;
        duration += PlaybackTime(ifo.Dword(entry + 4));
        sectors.push_back({ifo.Dword(entry + 8), ifo.Dword(entry + 20)});
    }
    return duration;
}

void ReadStreams(const Ifo& vts, size_t firstPgc, DvdTitle& title)
{
    const int audioCount = std::min<int>(vts.Word(0x202), 8);
    for (int stream = 0; stream < audioCount; ++stream) {
        const size_t attributes = 0x204 + stream * 8;
        DvdSourceAudioStreamInfo info = {};
        info.size = sizeof(info);
        info.coding = vts.Byte(attributes) >> 5;
        info.channels = (vts.Byte(attributes + 1) & 0x07) + 1;
        info.sampleRate = (vts.Byte(attributes + 1) & 0x30) ? 96000 : 48000;
        info.bitsPerSample = 16 + 4 * (vts.Byte(attributes + 1) >> 6);
        // The two code bytes are read only when this field says that a language is given.
        if ((vts.Byte(attributes) >> 2 & 3) == 1)
            ReadLanguage(vts, attributes + 2, info.languageCode, info.language);
        // The PGC can map a logical stream to another physical one. A control word of 0x8100 has
        // the top bit set and number 1, so an AC-3 stream gets the id 0x81; without that bit, or
        // without a PGC, the stream's own index serves.
        const WORD control = firstPgc ? vts.Word(firstPgc + 0x0C + stream * 2) : 0;
        const int physical = (control & 0x8000) ? (control >> 8) & 0x07 : stream;
        const LONG base = info.coding == DVD_AUDIO_AC3    ? 0x80
                          : info.coding == DVD_AUDIO_DTS  ? 0x88
                          : info.coding == DVD_AUDIO_LPCM ? 0xA0
                                                          : 0xC0;
        info.streamId = base + physical;
        title.audio.push_back(info);
    }
    const int subpictureCount = std::min<int>(vts.Word(0x254), 32);
    for (int stream = 0; stream < subpictureCount; ++stream) {
        const size_t attributes = 0x256 + stream * 6;
        DvdSourceSubpictureInfo info = {};
        info.size = sizeof(info);
        // With at most 32 streams the ids stay within 0x20 to 0x3F.
        info.streamId = 0x20 + stream;
        if ((vts.Byte(attributes) & 3) == 1)
            ReadLanguage(vts, attributes + 2, info.languageCode, info.language);
        title.subpictures.push_back(info);
    }
}

void ReadVideo(const Ifo& vts, DvdTitle& title)
{
    const BYTE first = vts.Byte(0x200);
    const BYTE second = vts.Byte(0x201);
    title.videoCoding = (first >> 6) == 0 ? 1 : 2;
    const bool pal = ((first >> 4) & 3) == 1;
    title.frameRate = pal ? 25.0 : 30000.0 / 1001;
    if (((first >> 2) & 3) == 3) {
        title.aspectX = 16;
        title.aspectY = 9;
    }
    const LONG fullHeight = pal ? 576 : 480;
    static const LONG kWidths[] = {720, 704, 352, 352};
    const int resolution = (second >> 3) & 7;
    // The mask keeps the index inside the four widths for values 4 to 7; only the value 3 itself
    // halves the height.
    title.width = kWidths[resolution & 3];
    title.height = resolution == 3 ? fullHeight / 2 : fullHeight;
}

// The number of titles in a title set's chapter table.
int TitleCount(const Ifo& vts)
{
    const size_t pttTable = vts.Table(0xC8);
    return pttTable ? vts.Count(pttTable, 4) : 0;
}

// The title of a title set with its chapters (the set's title number, from 1).
bool ReadTitle(const Ifo& vts, int titleNumber, DvdTitle& title)
{
    const size_t pttTable = vts.Table(0xC8);
    const size_t pgcTable = vts.Table(0xCC);
    const int titles = TitleCount(vts);
    // A missing chapter table counts as 0 titles, so this test also keeps pttTable from being used
    // below when it is 0.
    if (titleNumber < 1 || titleNumber > titles || !pgcTable)
        return false;
    // A title's chapters run from its offset to the next title's, within the table.
    const size_t tableEnd = vts.TableEnd(pttTable);
    const auto titleStart = [&](int number) {
        const size_t start = vts.At(pttTable, vts.Dword(pttTable + kTableHeader + (number - 1) * 4));
        // Clamped between the end of the header and the end of the table, so a bad offset can give
        // an empty chapter list but no read from another table.
        return std::max(pttTable + kTableHeader, std::min(start, tableEnd));
    };
    const size_t start = titleStart(titleNumber);
    const size_t end = std::min(titleNumber < titles ? titleStart(titleNumber + 1) : tableEnd,
                                start + kMaxChapters * 4);
    const int pgcs = vts.Count(pgcTable, 8);
    size_t firstPgc = 0;
    // Each entry is a PGC number and a program number, two bytes each. An entry that names a
    // missing PGC or program is skipped, so later chapters move up.
    for (size_t entry = start; entry + 4 <= end; entry += 4) {
        const int pgcNumber = vts.Word(entry);
        const int programNumber = vts.Word(entry + 2);
        if (pgcNumber < 1 || pgcNumber > pgcs)
            continue;
        const size_t pgc = vts.At(pgcTable, vts.Dword(pgcTable + kTableHeader + (pgcNumber - 1) * 8 + 4));
        // The first valid PGC supplies the audio stream mapping for the whole title, even if its
        // program turns out to be missing.
        if (!firstPgc)
            firstPgc = pgc;
        std::vector<DvdSectors> sectors;
        if (const std::optional<LONGLONG> duration = ProgramDuration(vts, pgc, programNumber, sectors)) {
            // Both lists grow together, so one index serves for a chapter's duration and its
            // cells.
            title.chapters.push_back(*duration);
            title.chapterCells.push_back(std::move(sectors));
        }
    }
    ReadVideo(vts, title);
    ReadStreams(vts, firstPgc, title);
    return !title.chapters.empty();
}

Ifo ReadTitleSet(const std::wstring& folder, int titleSet, const IfoFileReader& readFile)
{
    wchar_t name[16];
    std::swprintf(name, std::size(name), L"VTS_%02d_0.IFO", titleSet);
    Ifo vts(readFile(folder + name));
    // A missing file or a wrong signature gives an empty view, in which no tables and hence no
    // titles are found.
    return vts.Starts("DVDVIDEO-VTS") ? vts : Ifo();
}

// The titles that the manager lists, in its order; each title set is read
// once, and only one is held at a time.
std::vector<DvdTitle> ListedTitles(const Ifo& vmg, const std::wstring& folder, const IfoFileReader& readFile)
{
    const size_t table = vmg.Table(0xC4);
    const int count = table ? std::min(vmg.Count(table, 12), kMaxTitles) : 0;
    // The slots keep the manager's order although the sets are visited by number: if the entries
    // name sets 2, 1, 2, set 1 fills the middle slot first and set 2 the outer ones.
    std::vector<std::optional<DvdTitle>> listed(count);
    for (int titleSet = 1; titleSet <= kMaxTitleSets; ++titleSet) {
        std::optional<Ifo> vts;
        for (int index = 0; index < count; ++index) {
            const size_t entry = table + kTableHeader + index * 12;
            if (vmg.Byte(entry + 6) != titleSet)
                continue;
            // Read at the first entry that names the set, so sets that the manager does not list
            // cost no file access.
            if (!vts)
                vts = ReadTitleSet(folder, titleSet, readFile);
            DvdTitle title;
            title.titleSet = titleSet;
            title.angles = vmg.Byte(entry + 1);
            // The entry gives the title's number within its set, not its place on the disc. On
            // failure the slot stays empty and is dropped below.
            if (ReadTitle(*vts, vmg.Byte(entry + 7), title))
                listed[index] = std::move(title);
        }
    }
    std::vector<DvdTitle> titles;
    for (std::optional<DvdTitle>& title : listed)
        if (title)
            titles.push_back(std::move(*title));
    return titles;
}

// The VIDEO_TS folder that a path names, with its trailing backslash.
std::wstring VideoTsFolder(const std::wstring& path)
{
    std::wstring folder = path;
    // Whatever is not a directory is taken as a file name and cut after its last separator; a bare
    // name leaves an empty folder, that is, relative paths.
    if (!PathIsDirectoryW(path.c_str())) {
        const size_t slash = folder.find_last_of(L"\\/");
        folder = slash == std::wstring::npos ? L"" : folder.substr(0, slash + 1);
    } else if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') {
        folder += L'\\';
    }
    // Either file is enough, so a disc without a manager is found too. When the path is VIDEO_TS
    // itself, nothing is nested and the folder stands.
    const std::wstring nested = folder + L"VIDEO_TS\\";
    if (PathFileExistsW((nested + L"VIDEO_TS.IFO").c_str()) || PathFileExistsW((nested + L"VTS_01_0.IFO").c_str()))
        return nested;
    return folder;
}

std::string VolumeName(const std::wstring& videoTs)
{
    // Drops the trailing separator. For an empty folder the length wraps to npos and substr still
    // gives an empty string.
    std::wstring parent = videoTs.substr(0, videoTs.size() - 1);
    const size_t slash = parent.find_last_of(L"\\/");
    if (parent.size() >= 8 && _wcsicmp(parent.c_str() + parent.size() - 8, L"VIDEO_TS") == 0)
        parent = slash == std::wstring::npos ? L"" : parent.substr(0, slash);
    const size_t nameStart = parent.find_last_of(L"\\/");
    const std::wstring name = nameStart == std::wstring::npos ? parent : parent.substr(nameStart + 1);
    char narrow[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, narrow, MAX_PATH, nullptr, nullptr);
    return narrow;
}

// The parts of the sectors first to last (included) that are not yet in
// read, in order; read then holds them too (as disjoint, merged spans).
std::vector<std::pair<LONGLONG, LONGLONG>> UnreadSectors(std::map<LONGLONG, LONGLONG>& read, LONGLONG first,
                                                         LONGLONG last)
{
    std::vector<std::pair<LONGLONG, LONGLONG>> parts;
    if (last < first)
        return parts;
    for (LONGLONG sector = first; sector <= last;) {
        // The spans are disjoint, so only the one that starts last at or before sector can hold
        // it. With 10-19 and 30-39 read, asking for 15-34 skips to 20, yields 20-29, then skips
        // past 39.
        auto next = read.upper_bound(sector);
        if (next != read.begin() && std::prev(next)->second >= sector) {
            sector = std::prev(next)->second + 1;
            continue;
        }
        const LONGLONG end = next == read.end() ? last : std::min(last, next->first - 1);
        parts.emplace_back(sector, end);
        sector = end + 1;
    }
    LONGLONG mergedFirst = first;
    LONGLONG mergedLast = last;
    auto span = read.lower_bound(first);
    // The + 1 here and in the loop below also joins spans that merely touch; in the example above,
    // one span 10-39 is left.
    if (span != read.begin() && std::prev(span)->second + 1 >= first)
        --span;
    while (span != read.end() && span->first <= last + 1) {
        mergedFirst = std::min(mergedFirst, span->first);
        mergedLast = std::max(mergedLast, span->second);
        span = read.erase(span);
    }
    read[mergedFirst] = mergedLast;
    return parts;
}

}  // namespace

LONGLONG DvdTitle::Duration() const
{
    LONGLONG total = 0;
    for (LONGLONG chapter : chapters)
        total += chapter;
    return total;
}

std::vector<FileRange> TitleFileRanges(const DvdDisc& disc, const DvdTitle& title, size_t firstChapter)
{
    struct VobFile
    {
        std::wstring path;
        LONGLONG sectors;
    };
    std::vector<VobFile> files;
    for (int number = 1; number <= 9; ++number) {
        wchar_t name[16];
        std::swprintf(name, std::size(name), L"VTS_%02d_%d.VOB", title.titleSet, number);
        WIN32_FILE_ATTRIBUTE_DATA data;
        const std::wstring path = disc.folder + name;
        // Cell sectors count through the files in order, so nothing after a gap could be placed;
        // the search stops at the first missing number.
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
            break;
        const LONGLONG bytes = (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        files.push_back({path, bytes / static_cast<LONGLONG>(kSector)});
    }
    std::vector<FileRange> ranges;
    // Each sector is read once, however often the cells name it.
    std::map<LONGLONG, LONGLONG> read;
    for (size_t chapter = firstChapter; chapter < title.chapterCells.size(); ++chapter) {
        for (const DvdSectors& cell : title.chapterCells[chapter]) {
            for (const auto& [first, last] : UnreadSectors(read, cell.first, cell.last)) {
                // A span may cross files. With files of 100 and 50 sectors, 90-119 becomes 10
                // sectors from sector 90 of the first and 20 from the start of the second.
                LONGLONG sector = first;
                LONGLONG fileStart = 0;
                for (const VobFile& file : files) {
                    if (sector > last)
                        break;
                    const LONGLONG fileEnd = fileStart + file.sectors;
                    if (sector < fileEnd) {
                        const LONGLONG count = std::min<LONGLONG>(last + 1, fileEnd) - sector;
                        ranges.push_back({file.path, (sector - fileStart) * static_cast<LONGLONG>(kSector),
                                          count * static_cast<LONGLONG>(kSector)});
                        sector += count;
                    }
                    fileStart = fileEnd;
                }
                // Sectors beyond the last file found void the whole result, so a caller does not
                // get a title with a hole in it.
                if (sector <= last)
                    return {};
            }
        }
    }
    return ranges;
}

std::vector<BYTE> ReadIfoFile(const std::wstring& path)
{
    const UniqueStdFile file(_wfopen(path.c_str(), L"rb"));
    if (!file)
        return {};
    std::vector<BYTE> bytes;
    BYTE chunk[65536];
    size_t read;
    // 8 MB is 128 full chunks, so a longer file is cut at exactly that size; the chunk read after
    // it is discarded.
    while ((read = std::fread(chunk, 1, sizeof(chunk), file.Get())) > 0 && bytes.size() < (8u << 20))
        bytes.insert(bytes.end(), chunk, chunk + read);
    return bytes;
}

bool ReadDvdDisc(const std::wstring& path, DvdDisc& disc, const IfoFileReader& readFile)
{
    disc = DvdDisc();
    disc.folder = VideoTsFolder(path);
    disc.volumeName = VolumeName(disc.folder);
    const Ifo vmg(readFile(disc.folder + L"VIDEO_TS.IFO"));
    if (vmg.Starts("DVDVIDEO-VMG")) {
        // The stored byte has a bit set for each barred region, hence the inversion: 0xFE becomes
        // 0x01. The cast drops the high bits that ~ sets on the promoted int.
        disc.regionMask = static_cast<BYTE>(~vmg.Byte(0x23));
        disc.titleSets = vmg.Word(0x3E);
        disc.titles = ListedTitles(vmg, disc.folder, readFile);
        // Once a manager is recognised its list is final; the title sets are not searched even if
        // it yields no title.
        return !disc.titles.empty();
    }
    // A folder of title sets without the manager: every title of every set.
    for (int titleSet = 1; titleSet <= kMaxTitleSets; ++titleSet) {
        const Ifo vts = ReadTitleSet(disc.folder, titleSet, readFile);
        // Gaps in the numbering are passed over, so all 99 numbers are tried.
        if (!vts.Starts("DVDVIDEO-VTS"))
            continue;
        ++disc.titleSets;
        const int titles = TitleCount(vts);
        // The limit counts titles over all sets together. Sets found after it is reached still add
        // to titleSets.
        for (int number = 1; number <= titles && static_cast<int>(disc.titles.size()) < kMaxTitles; ++number) {
            DvdTitle title;
            title.titleSet = titleSet;
            if (ReadTitle(vts, number, title))
                disc.titles.push_back(title);
        }
    }
    return !disc.titles.empty();
}
