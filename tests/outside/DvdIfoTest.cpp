// The IFO reader of the DVD source on discs that the tests build byte by byte,
// on damaged copies of them, and on the dvdauthor disc of the test media.
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "DvdIfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

namespace {

// IFO headers point to their tables by sector number, so every table the builders write has to
// start on a multiple of this size; a pointer of 1 means byte 0x800.
constexpr size_t kSector = 2048;
// The two caps that the reader has to keep: 255 listed titles come back as 99 and 65535 chapters
// as 999.
constexpr size_t kMaxTitles = 99;
constexpr size_t kMaxChapters = 999;
// Chapter lengths are in units of 100 ns.
constexpr LONGLONG kOneSecond = 10000000;

using Files = std::map<std::wstring, std::vector<BYTE>>;

// Writes a big-endian field, growing the image to hold it.
void Put(std::vector<BYTE>& image, size_t at, DWORD value, size_t size)
{
    // The image only grows here, so a field can be filled in after later ones. Gaps read as zero,
    // and the builders leave fields they don't set at that value. Putting 0x0102 with size 2
    // writes the bytes 01 02.
    image.resize(std::max(image.size(), at + size));
    for (size_t index = 0; index < size; ++index)
        image[at + index] = static_cast<BYTE>(value >> (8 * (size - 1 - index)));
}

void PutText(std::vector<BYTE>& image, size_t at, const char* text)
{
    // No terminator is written: the identifiers and language codes in an IFO have a fixed length.
    for (size_t index = 0; text[index]; ++index)
        Put(image, at + index, static_cast<BYTE>(text[index]), 1);
}

void PadToSector(std::vector<BYTE>& image)
{
    // Rounds up to whole sectors: 2049 bytes become 4096, while 2048 stay as they are. The next
    // table can then start at the image's end.
    image.resize((image.size() + kSector - 1) / kSector * kSector);
}

// VIDEO_TS.IFO of region 1 listing titles as (title set, title in the set).
std::vector<BYTE> Manager(const std::vector<std::pair<int, int>>& titles)
{
    std::vector<BYTE> vmg;
    PutText(vmg, 0, "DVDVIDEO-VMG");
    // A set bit bars a region. 0xFE leaves only bit 0 clear, which the reader reports inverted, as
    // the region mask 0x01.
    Put(vmg, 0x23, 0xFE, 1);
    // The number of title sets. It is fixed at 1, so the titles passed in should all lie in title
    // set 1.
    Put(vmg, 0x3E, 1, 2);
    // The title table's sector, the pointer that some damaged discs overwrite.
    Put(vmg, 0xC4, 1, 4);
    const size_t table = kSector;
    Put(vmg, table, static_cast<DWORD>(titles.size()), 2);
    // The offset of the table's last byte, not of the one after it. With two titles of 12 bytes
    // each behind the 8-byte header it is 8 + 24 - 1 = 31.
    Put(vmg, table + 4, static_cast<DWORD>(8 + titles.size() * 12 - 1), 4);
    for (size_t index = 0; index < titles.size(); ++index) {
        const size_t entry = table + 8 + index * 12;
        // One angle. The entry's chapter count at offset 2 stays zero, so the chapters of a built
        // disc can come only from the title set's own table.
        Put(vmg, entry + 1, 1, 1);
        Put(vmg, entry + 6, titles[index].first, 1);
        Put(vmg, entry + 7, titles[index].second, 1);
    }
    PadToSector(vmg);
    return vmg;
}

// A title set of PAL MPEG-2 at 720x576 with one English AC-3 stream. Title t
// plays PGC t; its chapters are the PGC's programs in turn (at most 255
// programs), each one cell of one second.
std::vector<BYTE> TitleSet(int titles, int chapters)
{
    std::vector<BYTE> vts;
    PutText(vts, 0, "DVDVIDEO-VTS");
    // The top bits 01 01 stand for MPEG-2 and PAL, the next two zero bits for 4:3. The byte after
    // it stays zero, which means the full 720x576 picture.
    Put(vts, 0x200, 0x50, 1);
    Put(vts, 0x202, 1, 2);
    // The top three bits are zero for AC-3. The 0x04 says that a language code is given, which is
    // what makes the "en" at 0x206 count.
    Put(vts, 0x204, 0x04, 1);
    // The low three bits hold the channels less one, so this is stereo; the zero bits above them
    // mean 48 kHz.
    Put(vts, 0x205, 0x01, 1);
    PutText(vts, 0x206, "en");

    const size_t ptt = kSector;
    // A PGC counts its programs in one byte. Further chapters start over at program 1: chapter
    // index 255 gives 255 % 255 + 1 = 1.
    const int programs = std::min(chapters, 255);
    Put(vts, 0xC8, 1, 4);
    Put(vts, ptt, titles, 2);
    // The chapter entries follow the 8-byte header and one 4-byte offset per title. With two
    // titles the first entry lies 16 bytes into the table.
    size_t entry = ptt + 8 + titles * 4;
    for (int title = 1; title <= titles; ++title) {
        // Titles count from 1, so title 1 has its offset at table + 8. Offsets are relative to the
        // table: with two titles of two chapters they are 16 and 24.
        Put(vts, ptt + 4 + title * 4, static_cast<DWORD>(entry - ptt), 4);
        for (int chapter = 0; chapter < chapters; ++chapter, entry += 4) {
            // Each 4-byte entry names a PGC and a program in it.
            Put(vts, entry, title, 2);
            Put(vts, entry + 2, chapter % programs + 1, 2);
        }
    }
    // The end is known only after the loop, and again names the last byte: 31 for two titles of
    // two chapters. The reader has to keep within it whatever the title count claims.
    Put(vts, ptt + 4, static_cast<DWORD>(entry - ptt - 1), 4);
    PadToSector(vts);

    const size_t pgcTable = vts.size();
    // A header of 0xEC bytes, then for each program one byte of program map and 24 bytes of cell
    // playback data. Two programs take 236 + 50 = 286 bytes.
    const size_t pgcSize = 0xEC + programs * 25;
    Put(vts, 0xCC, static_cast<DWORD>(pgcTable / kSector), 4);
    Put(vts, pgcTable, titles, 2);
    size_t pgc = pgcTable + 8 + titles * 8;
    for (int title = 1; title <= titles; ++title, pgc += pgcSize) {
        // The 8-byte search pointers start at table + 8 and hold the PGC's offset in their second
        // half, hence 0x100C for the first PGC of the small disc.
        Put(vts, pgcTable + title * 8 + 4, static_cast<DWORD>(pgc - pgcTable), 4);
        Put(vts, pgc + 2, programs, 1);
        Put(vts, pgc + 3, programs, 1);
        // The offsets of the program map and of the cell table, both counted from the start of the
        // PGC.
        Put(vts, pgc + 0xE6, 0xEC, 2);
        Put(vts, pgc + 0xE8, 0xEC + programs, 2);
        for (int program = 0; program < programs; ++program) {
            // Program n starts at cell n, so a chapter lasts exactly as long as one cell.
            Put(vts, pgc + 0xEC + program, program + 1, 1);
            // Hours, minutes, seconds and frames take one BCD byte each. The top two bits of the
            // frame byte are the rate, so 0x40 is frame 0 at 25 fps.
            Put(vts, pgc + 0xEC + programs + program * 24 + 4, 0x00000140, 4);  // 00:00:01.00 at 25 fps
        }
    }
    Put(vts, pgcTable + 4, static_cast<DWORD>(pgc - pgcTable - 1), 4);
    PadToSector(vts);
    return vts;
}

// Two titles of two chapters in title set 1. The title set's chapter table
// starts at 0x800 (title offsets at 0x808, 0x80C), its PGC table at 0x1000.
Files SmallDisc()
{
    return {{L"VIDEO_TS.IFO", Manager({{1, 1}, {1, 2}})}, {L"VTS_01_0.IFO", TitleSet(2, 2)}};
}

Files Changed(Files files, const wchar_t* name, size_t at, DWORD value, size_t size)
{
    // The disc comes in by value, so the caller's stays as it was and changes can be nested. A
    // name that the disc lacks would be added as a new file.
    Put(files[name], at, value, size);
    return files;
}

Files Without(Files files, const wchar_t* name)
{
    files.erase(name);
    return files;
}

Files Truncated(Files files, const wchar_t* name, size_t size)
{
    // Meant for sizes below the file's own; a larger one would append zeros instead.
    files[name].resize(size);
    return files;
}

// Reads a disc from images in memory, counting the reads of each file.
class MemoryDisc
{
public:
    explicit MemoryDisc(Files files) : m_files(std::move(files)) {}

    bool Read(DvdDisc& disc)
    {
        // The callback answers for the files, so the path need not exist. Its folder above
        // VIDEO_TS still supplies the volume name.
        return ReadDvdDisc(L"C:\\nowhere\\VIDEO_TS\\VIDEO_TS.IFO", disc, [this](const std::wstring& path) {
            const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
            // Counted before the lookup, so asking again for a file that the disc lacks shows up
            // as a reread too. Counts add up over calls: use a new MemoryDisc for each read.
            ++m_reads[name];
            const auto found = m_files.find(name);
            // A missing file is an empty image.
            return found == m_files.end() ? std::vector<BYTE>() : found->second;
        });
    }
    // The files read more than once.
    std::vector<std::wstring> Reread() const
    {
        std::vector<std::wstring> names;
        for (const auto& [name, reads] : m_reads)
            if (reads > 1)
                names.push_back(name);
        return names;
    }
    int Reads(const std::wstring& name) const
    {
        // Uses find, as indexing the map would add an entry for a file that was not asked for.
        const auto found = m_reads.find(name);
        return found == m_reads.end() ? 0 : found->second;
    }

private:
    Files m_files;
    std::map<std::wstring, int> m_reads;
};

size_t MostChapters(const DvdDisc& disc)
{
    // Stays 0 for a disc without titles, which keeps the check against the cap valid after a
    // failed read.
    size_t most = 0;
    for (const DvdTitle& title : disc.titles)
        most = std::max(most, title.chapters.size());
    return most;
}

std::wstring DvdauthorDisc()
{
    // The folder that holds VIDEO_TS; the reader takes such a folder as well as the path of an IFO
    // file.
    const CString folder = testsupport::BuildMediaPath("containers\\DVD");
    return std::wstring(folder.GetString(), folder.GetString() + folder.GetLength());
}

}  // namespace

TEST(DvdIfo, ReadsABuiltDiscReadingEachFileOnce)
{
    MemoryDisc files(SmallDisc());
    DvdDisc disc;
    ASSERT_TRUE(files.Read(disc));
    EXPECT_EQ("nowhere", disc.volumeName);
    EXPECT_EQ(0x01, disc.regionMask);
    EXPECT_EQ(1, disc.titleSets);
    ASSERT_EQ(2u, disc.titles.size());
    for (const DvdTitle& title : disc.titles) {
        EXPECT_EQ(1, title.titleSet);
        // Two one-second chapters show that the reader went from chapter to PGC, program and cell,
        // as the length is written only in the cell.
        EXPECT_EQ(std::vector<LONGLONG>({kOneSecond, kOneSecond}), title.chapters);
        EXPECT_EQ(720, title.width);
        EXPECT_EQ(576, title.height);
        EXPECT_DOUBLE_EQ(25.0, title.frameRate);
        ASSERT_EQ(1u, title.audio.size());
        EXPECT_STREQ("English", title.audio[0].language);
        // The first AC-3 stream of a title has the id 0x80.
        EXPECT_EQ(0x80, title.audio[0].streamId);
    }
    EXPECT_EQ(1, files.Reads(L"VIDEO_TS.IFO"));
    EXPECT_EQ(1, files.Reads(L"VTS_01_0.IFO"));
    EXPECT_TRUE(files.Reread().empty());
}

TEST(DvdIfo, DamagedDiscsReadWithinTheTablesAndTheCaps)
{
    const wchar_t* const vmg = L"VIDEO_TS.IFO";
    const wchar_t* const vts = L"VTS_01_0.IFO";
    // Where a count and a table's end disagree, the end has to win: 255 titles claimed in a table
    // that ends after two still give two. A title whose chapter offset leaves the table is
    // dropped, and the title before it then runs to the table's end. So the first title has all
    // (31 + 1 - 16) / 4 = 4 entries.
    const struct
    {
        const char* damage;
        Files files;
        // Zero also means that the read as a whole has to fail.
        size_t titles;
        size_t firstTitleChapters;
    } cases[] = {
        {"chapter table ending 4 GB on", Changed(SmallDisc(), vts, 0x804, 0xFFFFFFFF, 4), 2, 2},
        {"second title's chapters 4 GB on", Changed(SmallDisc(), vts, 0x80C, 0xFFFFFFF0, 4), 1, 4},
        {"second title's chapters past the table, where a stray chapter lies",
         Changed(Changed(SmallDisc(), vts, 0x830, 0x00010001, 4), vts, 0x80C, 0x40, 4), 1, 4},
        {"first title's chapters before the table's entries", Changed(SmallDisc(), vts, 0x808, 0, 4), 2, 2},
        {"PGC 4 GB on", Changed(SmallDisc(), vts, 0x100C, 0xFFFFFFFF, 4), 1, 2},
        {"manager's title table in sector 0", Changed(SmallDisc(), vmg, 0xC4, 0, 4), 0, 0},
        {"chapter table in sector 0", Changed(SmallDisc(), vts, 0xC8, 0, 4), 0, 0},
        {"PGC table in sector 0", Changed(SmallDisc(), vts, 0xCC, 0, 4), 0, 0},
        {"a lone title set with its chapter table in sector 0", Without(Changed(SmallDisc(), vts, 0xC8, 0, 4), vmg), 0,
         0},
        {"title table in sector 65535", Changed(SmallDisc(), vmg, 0xC4, 0xFFFF, 4), 0, 0},
        {"255 titles in the manager's table, a stray title after it",
         Changed(Changed(SmallDisc(), vmg, 0x826, 0x0101, 2), vmg, 0x800, 255, 2), 2, 2},
        {"255 titles in the chapter table", Changed(SmallDisc(), vts, 0x800, 255, 2), 2, 2},
        {"65535 PGCs", Changed(SmallDisc(), vts, 0x1000, 0xFFFF, 2), 2, 2},
        {"65535 chapters", {{vmg, Manager({{1, 1}})}, {vts, TitleSet(1, 65535)}}, 1, kMaxChapters},
        {"a title set listed 255 times",
         {{vmg, Manager(std::vector<std::pair<int, int>>(255, {1, 1}))}, {vts, TitleSet(1, 2)}},
         kMaxTitles,
         2},
        {"title sets of 255 titles without a manager",
         {{vts, TitleSet(255, 1)}, {L"VTS_02_0.IFO", TitleSet(255, 1)}},
         kMaxTitles,
         1},
        {"manager shorter than its title table", Truncated(SmallDisc(), vmg, 0x80A), 0, 0},
        {"title set shorter than its PGC table", Truncated(SmallDisc(), vts, 0x1004), 0, 0},
        {"title set ending inside the chapter table", Truncated(SmallDisc(), vts, 0x814), 0, 0},
    };
    // A case passes only if the reader both gives the expected titles and comes to an end without
    // rereading; the trace names the damage.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.damage);
        MemoryDisc files(test.files);
        DvdDisc disc;
        // Success and a non-empty title list have to go together.
        EXPECT_EQ(test.titles > 0, files.Read(disc));
        EXPECT_EQ(test.titles, disc.titles.size());
        EXPECT_EQ(test.firstTitleChapters, disc.titles.empty() ? 0 : disc.titles.front().chapters.size());
        EXPECT_LE(MostChapters(disc), kMaxChapters);
        // Matters most for the title set listed 255 times: many titles lead to one IFO, which
        // still has to be read once.
        EXPECT_TRUE(files.Reread().empty());
    }
}

TEST(DvdIfo, ReadsTheDvdauthorDiscAsAuthored)
{
    DvdDisc disc;
    ASSERT_TRUE(ReadDvdDisc(DvdauthorDisc(), disc));
    EXPECT_EQ("DVD", disc.volumeName);
    // No region is barred on this disc.
    EXPECT_EQ(0xFF, disc.regionMask);
    EXPECT_EQ(1, disc.titleSets);
    ASSERT_EQ(2u, disc.titles.size());
    // At 400000 units a frame these are chapters of 24 and 26 frames, 2 seconds together, and one
    // of 25 frames.
    const std::vector<LONGLONG> chapters[] = {{9600000, 10400000}, {10000000}};
    for (size_t index = 0; index < disc.titles.size(); ++index) {
        SCOPED_TRACE(index);
        const DvdTitle& title = disc.titles[index];
        EXPECT_EQ(1, title.titleSet);
        EXPECT_EQ(chapters[index], title.chapters);
        EXPECT_EQ(352, title.width);
        EXPECT_EQ(288, title.height);
        EXPECT_EQ(4, title.aspectX);
        EXPECT_EQ(3, title.aspectY);
        EXPECT_EQ(2, title.videoCoding);
        EXPECT_DOUBLE_EQ(25.0, title.frameRate);
        EXPECT_EQ(1, title.angles);
        ASSERT_EQ(2u, title.audio.size());
        const char* const languages[] = {"English", "German"};
        for (size_t stream = 0; stream < title.audio.size(); ++stream) {
            const DvdSourceAudioStreamInfo& audio = title.audio[stream];
            EXPECT_STREQ(languages[stream], audio.language);
            EXPECT_EQ(DVD_AUDIO_AC3, audio.coding);
            EXPECT_EQ(1, audio.channels);
            EXPECT_EQ(48000, audio.sampleRate);
            // AC-3 ids count up from 0x80 in the order of the streams: 0x80 for English, 0x81 for
            // German.
            EXPECT_EQ(static_cast<LONG>(0x80 + stream), audio.streamId);
        }
        ASSERT_EQ(1u, title.subpictures.size());
        EXPECT_STREQ("en", title.subpictures[0].languageCode);
        EXPECT_STREQ("English", title.subpictures[0].language);
        EXPECT_EQ(0x20, title.subpictures[0].streamId);
    }
}

// One byte of the dvdauthor disc changed at a time, to 0 and to 0xFF: every
// read ends within the caps and reads each file once.
TEST(DvdIfo, TheDvdauthorDiscWithAnyByteChangedReadsWithinTheCaps)
{
    const std::wstring folder = DvdauthorDisc() + L"\\VIDEO_TS\\";
    // Read from disk once; the loop below then works on copies in memory.
    const Files disc = {{L"VIDEO_TS.IFO", ReadIfoFile(folder + L"VIDEO_TS.IFO")},
                        {L"VTS_01_0.IFO", ReadIfoFile(folder + L"VTS_01_0.IFO")}};
    // Gathered instead of asserted one by one, so a broken reader yields one message and not
    // thousands.
    std::vector<std::string> faults;
    for (const auto& [name, bytes] : disc) {
        // An unreadable file would leave the loop below with nothing to do, and the test would
        // pass without testing.
        ASSERT_FALSE(bytes.empty());
        for (size_t at = 0; at < bytes.size(); ++at)
            for (const BYTE value : {0x00, 0xFF}) {
                MemoryDisc files(Changed(disc, name.c_str(), at, value, 1));
                DvdDisc read;
                // The result is ignored, because many changes rightly make the disc unreadable.
                // Only the caps and the read counts are checked.
                files.Read(read);
                if (read.titles.size() > kMaxTitles || MostChapters(read) > kMaxChapters || !files.Reread().empty())
                    faults.push_back(std::string(name.begin(), name.end()) + " @" + std::to_string(at));
            }
    }
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front() << " and " << faults.size() - 1 << " more";
}

TEST(DvdIfo, RepeatedAndOverlappingCellsReadEachSectorOnce)
{
    testsupport::TempFolder folder;
    // The two VOBs form one run of sectors: 0 to 9 lie in the first file, 10 to 15 in the second.
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "VTS_01_1.VOB", std::string(10 * kSector, '\1')));
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / "VTS_01_2.VOB", std::string(6 * kSector, '\2')));
    DvdDisc disc;
    const CString path = folder.Path() + "\\";
    // The folder needs its trailing backslash, as file names are appended to it directly.
    disc.folder.assign(path.GetString(), path.GetString() + path.GetLength());
    DvdTitle title;
    title.titleSet = 1;
    // Both ends of a cell's sector range count, so this is four sectors.
    title.chapterCells.push_back({{4, 7}});
    // A cell table that names the whole title set again and again.
    for (size_t chapter = 1; chapter < kMaxChapters; ++chapter)
        title.chapterCells.push_back(std::vector<DvdSectors>(255, {0, 15}));
    // Lies wholly within sectors already named and must add nothing.
    title.chapterCells.back().push_back({2, 9});

    const std::vector<FileRange> ranges = TitleFileRanges(disc, title, 0);
    const std::wstring first = disc.folder + L"VTS_01_1.VOB";
    const std::wstring second = disc.folder + L"VTS_01_2.VOB";
    const LONGLONG sector = kSector;
    // Ranges come in playing order, less the sectors already given. The first cell yields 4 to 7;
    // the first 0 to 15 then yields what is left, 0 to 3 and 8 to 9, and goes on in the second
    // file. That makes 4 + 4 + 2 + 6 = 16 sectors, each once.
    const std::vector<std::tuple<std::wstring, LONGLONG, LONGLONG>> expected = {{first, 4 * sector, 4 * sector},
                                                                                {first, 0, 4 * sector},
                                                                                {first, 8 * sector, 2 * sector},
                                                                                {second, 0, 6 * sector}};
    std::vector<std::tuple<std::wstring, LONGLONG, LONGLONG>> actual;
    for (const FileRange& range : ranges)
        actual.emplace_back(range.path, range.offset, range.length);
    EXPECT_TRUE(expected == actual) << ranges.size() << " ranges";
}
