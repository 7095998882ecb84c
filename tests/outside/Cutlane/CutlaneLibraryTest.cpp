// The library as the program calls it: the scan, a data disc written from a
// file tree and read back with xorriso, an audio CD as cue/bin, erasing,
// aborting from another thread, and the EN codes of refused writes.
#include "JolietFolder.h"
#include "LibraryFixture.h"

#include "support/IsoImageCheck.h"
#include "support/NativeLink.h"
#include "support/NativeTool.h"
#include "support/WaveFile.h"
#include "support/WideText.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

using namespace CutlaneLib;
using testsupport::FileExistsAt;

namespace {

// Returns true only when the whole of bytes reached the file. An existing file of that name is
// replaced, and empty bytes leave an empty file, since a write of 0 bytes succeeds with written at
// 0. The wide call takes names that the system's char code page may not hold.
bool WriteWideFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

// Reads the first 64 bytes at most, plenty for the one-digit indexes that the tests store as file
// contents. A file that cannot be opened gives an empty string, because read stays 0.
std::string ReadWideFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char buffer[64] = {};
    DWORD read = 0;
    if (file != INVALID_HANDLE_VALUE)
        ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
    CloseHandle(file);
    return std::string(buffer, read);
}

using testsupport::Wide;

}  // namespace

class CutlaneLibrary : public LibraryFixture
{
protected:
    // A tree of the folder "compilation": nested folders, a long and two
    // non-ASCII names, a file of 3 MB.
    uint32_t MakeTree(CString& source)
    {
        // Handed back so that a test can compare the tree's item path and the extracted files with
        // this folder.
        source = m_folder / "compilation";
        const std::wstring root = Wide(source);
        CreateDirectoryW(root.c_str(), nullptr);
        CreateDirectoryW((root + L"\\Fotos 2024").c_str(), nullptr);
        CreateDirectoryW((root + L"\\Fotos 2024\\Sommer").c_str(), nullptr);
        CreateDirectoryW((root + L"\\Fotos 2024\\Sommer\\M\u00fcnchen \u65e5\u672c").c_str(), nullptr);
        // The 123 bytes beyond 3 MB make the file end inside a 2048-byte block.
        EXPECT_TRUE(WriteWideFile(root + L"\\big.bin", testsupport::PatternBytes(3 * 1024 * 1024 + 123, 1)));
        EXPECT_TRUE(
            WriteWideFile(root + L"\\A rather long file name that goes well beyond eight dot 3.txt", "long name\n"));
        EXPECT_TRUE(WriteWideFile(root + L"\\Fotos 2024\\Sommer\\M\u00fcnchen \u65e5\u672c\\Gr\u00fc\u00dfe.txt",
                                  testsupport::PatternBytes(5000, 2)));
        EXPECT_TRUE(WriteWideFile(root + L"\\Fotos 2024\\empty.txt", ""));
        uint32_t tree = 0;
        // EXPECT rather than ASSERT: GoogleTest's ASSERT macros return without a value, which a
        // function returning the handle does not allow. After a failure the later calls therefore
        // still run.
        EXPECT_EQ(EN_SUCCESS, Ordinal<TreeCreateFn>(ORD_TREE_CREATE)(&tree, m_errorText, sizeof(m_errorText),
                                                                     &m_systemError, Collect, this, 1, 0, 0, 1));
        EXPECT_EQ(EN_SUCCESS,
                  TREE_CALL(Ordinal<TreeAddItemFn>(ORD_TREE_ADD_ITEM), tree, source, "compilation", 2, nullptr))
            << m_errorText;
        // The volume name goes in with mixed case; the data disc test finds it as HOLIDAY in the
        // primary descriptor.
        EXPECT_EQ(EN_SUCCESS, TREE_CALL(Ordinal<TreeSetVolumeFn>(ORD_TREE_SET_VOLUME), tree, 0, 4, 1, "Holiday",
                                        "Cutlane", "Bravik"));
        // Callers get a tree whose image is prepared, ready to be written, and have to close the
        // handle themselves.
        EXPECT_EQ(EN_SUCCESS, TREE_CALL(Ordinal<TreePrepareImageFn>(ORD_TREE_PREPARE_IMAGE), tree));
        return tree;
    }

    // Asks the drive anew at each call, so that a test can follow the disc from blank through
    // appendable to complete.
    uint8_t DiscStatus(uint32_t drive)
    {
        DiscInformation info = {};
        EXPECT_EQ(EN_SUCCESS, DRIVE_CALL(Ordinal<GetDiscInformationFn>(ORD_GET_DISC_INFORMATION), drive, &info));
        return info.bytes[DiscInformation::STATUS];
    }

    // Keeps the order of m_events, on which ExpectProgressTo relies when it compares neighbours.
    std::vector<Event> EventsOf(int code) const
    {
        std::vector<Event> found;
        for (const Event& event : m_events) {
            if (event.code == code)
                found.push_back(event);
        }
        return found;
    }

    // Progress events rise to their total and end there.
    void ExpectProgressTo(long long total) const
    {
        const std::vector<Event> progress = EventsOf(EVENT_PROGRESS);
        // The ASSERT leaves this function before back() is called on an empty vector.
        ASSERT_FALSE(progress.empty());
        for (size_t i = 0; i < progress.size(); ++i) {
            EXPECT_EQ(total, progress[i].total);
            if (i > 0) {
                // Strictly greater: an event that repeats the last value fails as well as one that
                // falls back.
                EXPECT_GT(progress[i].done, progress[i - 1].done);
            }
        }
        EXPECT_EQ(total, progress.back().done);
    }

    // The folder name of m_folder, as the one folder of a data disc with the
    // volume name given, written to the blank disc of recorder 0 (disc.iso).
    void WriteFolderAsDataDisc(const char* name, const char* volume)
    {
        // An ASSERT that fails in here returns from this function only, so callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE to stop the test too.
        uint32_t tree = 0;
        ASSERT_EQ(EN_SUCCESS, Ordinal<TreeCreateFn>(ORD_TREE_CREATE)(&tree, m_errorText, sizeof(m_errorText),
                                                                     &m_systemError, Collect, this, 1, 0, 0, 1));
        ASSERT_EQ(EN_SUCCESS,
                  TREE_CALL(Ordinal<TreeAddItemFn>(ORD_TREE_ADD_ITEM), tree, m_folder / name, name, 2, nullptr));
        ASSERT_EQ(EN_SUCCESS,
                  TREE_CALL(Ordinal<TreeSetVolumeFn>(ORD_TREE_SET_VOLUME), tree, 0, 2, 1, volume, "Cutlane", "Bravik"));
        ASSERT_EQ(EN_SUCCESS, TREE_CALL(Ordinal<TreePrepareImageFn>(ORD_TREE_PREPARE_IMAGE), tree));
        uint32_t drive = OpenDrive(0);
        ASSERT_EQ(EN_SUCCESS, DRIVE_CALL(Ordinal<WriteTreeFn>(ORD_WRITE_TRACK_AT_ONCE), drive, tree, 1, 0, 0, 1, 5))
            << m_errorText;
        CloseDrive(drive);
        // Both handles are closed here; what the caller goes on to check is the image file in the
        // recorder's folder.
        Ordinal<CloseFn>(ORD_CLOSE)(&tree);
    }

    // Transfer events count blocks of 2048 bytes, one beside each progress event.
    void ExpectTransferBlocksOf(long long bytes) const
    {
        const std::vector<Event> transfer = EventsOf(EVENT_TRANSFER_PROGRESS);
        ASSERT_EQ(EventsOf(EVENT_PROGRESS).size(), transfer.size());
        // The total rounds up and the last done value rounds down. For 5000 bytes that would be 3
        // blocks in total and 2 done; for a whole number of blocks the two are equal.
        EXPECT_EQ((bytes + 2047) / 2048, transfer.back().total);
        EXPECT_EQ(bytes / 2048, transfer.back().done);
    }
};

TEST_F(CutlaneLibrary, TheScanReportsEveryRecorderByItsAddress)
{
    // The 5 given to the scan comes back as the first number of each device. The two recorders
    // differ only in the fourth number, 0 and 1, and the comparison also fixes their order.
    ASSERT_EQ(EN_SUCCESS, Ordinal<ScanFn>(ORD_SCAN)(5, 0, Collect, this));
    const std::vector<std::vector<uint8_t>> expected = {{5, 1, 0, 0, 0}, {5, 1, 0, 1, 0}};
    EXPECT_EQ(expected, m_devices);
}

TEST_F(CutlaneLibrary, TheTreeIsWalkedAsAdded)
{
    CString source;
    uint32_t tree = MakeTree(source);
    // Counts the levels below the root, files included: compilation, Fotos 2024, Sommer, the
    // München folder and Grüße.txt make 5.
    EXPECT_EQ(5, Ordinal<TreeGetDepthFn>(ORD_TREE_GET_DEPTH)(tree));
    const uint32_t root = Ordinal<TreeGetRootFn>(ORD_TREE_GET_ROOT)(tree);
    const uint32_t top = Ordinal<TreeGetFirstChildFn>(ORD_TREE_GET_FIRST_CHILD)(tree, root);
    ASSERT_NE(0u, top);
    // A handle of 0 ends a list of siblings, so this says that the added folder is the root's only
    // child.
    EXPECT_EQ(0u, Ordinal<TreeGetNextFn>(ORD_TREE_GET_NEXT)(tree, root, top));
    char path[MAX_PATH], name[MAX_PATH], discPath[MAX_PATH];
    ASSERT_EQ(EN_SUCCESS, Ordinal<TreeGetItemInfoFn>(ORD_TREE_GET_ITEM_INFO)(tree, top, path, name, discPath));
    // The three strings of an item differ: where it lies on the hard disk, its bare name, and its
    // place on the disc, which begins with a backslash.
    EXPECT_EQ(source, path);
    EXPECT_STREQ("compilation", name);
    EXPECT_STREQ("\\compilation", discPath);
    EXPECT_EQ(EN_SUCCESS, Ordinal<CloseFn>(ORD_CLOSE)(&tree));
}

TEST_F(CutlaneLibrary, JunctionsAndLinksInAFolderAreLeftOutOfTheTree)
{
    const CString source = m_folder / "looped";
    CreateDirectoryA(source, nullptr);
    CreateDirectoryA(source + "\\b", nullptr);
    CreateDirectoryA(m_folder / "elsewhere", nullptr);
    ASSERT_TRUE(testsupport::WriteFileBytes(source + "\\one.txt", "one"));
    ASSERT_TRUE(testsupport::WriteFileBytes(source + "\\b\\two.txt", "two"));
    ASSERT_TRUE(testsupport::WriteFileBytes(m_folder / "elsewhere\\three.txt", "three"));
    // Targets are relative to the folder that holds the link. The first leads from b back to
    // looped, so a walk that followed it would never reach an end; the second leads out of the
    // added folder to elsewhere.
    const testsupport::NativeLink loop(source + "\\b\\up", "..");
    const testsupport::NativeLink away(source + "\\away", "../elsewhere");
    // Without this check the test would also pass on a machine where no link could be made.
    ASSERT_TRUE(loop.Made() && away.Made());

    uint32_t tree = 0;
    ASSERT_EQ(EN_SUCCESS, Ordinal<TreeCreateFn>(ORD_TREE_CREATE)(&tree, m_errorText, sizeof(m_errorText),
                                                                 &m_systemError, Collect, this, 1, 0, 0, 1));
    ASSERT_EQ(EN_SUCCESS, TREE_CALL(Ordinal<TreeAddItemFn>(ORD_TREE_ADD_ITEM), tree, source, "looped", 2, nullptr))
        << m_errorText;
    // looped, b and two.txt make 3 levels; a link that was followed would add to the items or to
    // the depth.
    EXPECT_EQ(3, Ordinal<TreeGetDepthFn>(ORD_TREE_GET_DEPTH)(tree));
    std::vector<std::string> items;
    // A std::function, because the lambda calls itself by name for each node's children. The
    // ASSERT inside leaves only the current level of the walk, not the test.
    std::function<void(uint32_t)> walk = [&](uint32_t parent) {
        for (uint32_t node = Ordinal<TreeGetFirstChildFn>(ORD_TREE_GET_FIRST_CHILD)(tree, parent); node != 0;
             node = Ordinal<TreeGetNextFn>(ORD_TREE_GET_NEXT)(tree, parent, node)) {
            char path[MAX_PATH], name[MAX_PATH], discPath[MAX_PATH];
            ASSERT_EQ(EN_SUCCESS, Ordinal<TreeGetItemInfoFn>(ORD_TREE_GET_ITEM_INFO)(tree, node, path, name, discPath));
            items.push_back(discPath);
            walk(node);
        }
    };
    walk(Ordinal<TreeGetRootFn>(ORD_TREE_GET_ROOT)(tree));
    // Sorted so that the order in which the file system lists a folder does not matter.
    std::sort(items.begin(), items.end());
    EXPECT_EQ((std::vector<std::string>{"\\looped", "\\looped\\b", "\\looped\\b\\two.txt", "\\looped\\one.txt"}),
              items);
    Ordinal<CloseFn>(ORD_CLOSE)(&tree);
}

TEST_F(CutlaneLibrary, ADataDiscIsAnIsoImageWithTheTreesNamesAndBytes)
{
    CString source;
    uint32_t tree = MakeTree(source);
    uint32_t drive = OpenDrive(0);
    ASSERT_EQ(EN_SUCCESS, DRIVE_CALL(Ordinal<WriteTreeFn>(ORD_WRITE_TRACK_AT_ONCE), drive, tree, 1, 0, 0, 1, 5))
        << m_errorText;
    // Writing the track leaves the disc open for more; only the close of the session below
    // completes it.
    EXPECT_EQ(DISC_APPENDABLE, DiscStatus(drive));
    ASSERT_EQ(EN_SUCCESS, DRIVE_CALL(Ordinal<DriveCallFn>(ORD_CLOSE_SESSION), drive));
    EXPECT_EQ(DISC_COMPLETE, DiscStatus(drive));
    uint32_t high = 0;
    // The size comes back as the return value, with a second part through the pointer. The image
    // of little more than 3 MB fits the first part, so high is not used.
    const long long size = Ordinal<TreeGetImageSizeFn>(ORD_TREE_GET_IMAGE_SIZE)(tree, &high);
    ExpectProgressTo(size);
    ExpectTransferBlocksOf(size);

    const CString image = RecorderFolder(0) + "\\disc.iso";
    const CString extracted = m_folder / "extracted";
    ASSERT_NO_FATAL_FAILURE(testsupport::ExtractIsoImage(image, extracted));
    // The added folder is itself the top item on the disc, so its contents lie one level below the
    // extraction folder.
    testsupport::ExpectSameTree(source, extracted + "\\compilation");
    std::string output;
    ASSERT_EQ(0, testsupport::RunNativeTool(
                     "LANG=C.UTF-8 xorriso -indev " + testsupport::NativePathArgument(image) + " -pvd_info", output));
    // The primary descriptor carries the name in capitals, although MakeTree set it as "Holiday".
    EXPECT_NE(std::string::npos, output.find("Volume Id    : HOLIDAY")) << output;
    CloseDrive(drive);
    Ordinal<CloseFn>(ORD_CLOSE)(&tree);
}

TEST_F(CutlaneLibrary, NamesBeyondTheJolietLengthKeepTheirExtensionAndStayApart)
{
    // Names that agree, but for case, well beyond 64 characters.
    const std::wstring start = L"A concert recording of the whole evening with every encore and applause";
    std::wstring shouted = start;
    // The third name's start differs from the others by case alone, so names that are kept apart
    // only by case would still clash on Windows.
    CharUpperBuffW(&shouted[0], static_cast<DWORD>(shouted.size()));
    // The common start is 71 characters long, so what tells the names apart lies wholly beyond the
    // limit of 64. A plain cut that keeps the extension would make the two "part" names in mixed
    // case identical.
    const std::wstring names[] = {start + L" part one.mp3", start + L" part two.mp3", shouted + L" part three.mp3",
                                  start + L" notes.txt"};
    const std::wstring folder = Wide(m_folder / "long");
    CreateDirectoryW(folder.c_str(), nullptr);
    // Each file holds its own index as text, by which it is recognised once the disc has given it
    // another name.
    for (size_t i = 0; i < std::size(names); ++i)
        ASSERT_TRUE(WriteWideFile(folder + L"\\" + names[i], std::to_string(i)));

    ASSERT_NO_FATAL_FAILURE(WriteFolderAsDataDisc("long", "Long"));
    const CString extracted = m_folder / "extracted";
    ASSERT_NO_FATAL_FAILURE(testsupport::ExtractIsoImage(RecorderFolder(0) + "\\disc.iso", extracted));

    // Each file by its bytes: its name on the disc, cut to 64 characters.
    std::vector<std::wstring> found(std::size(names));
    WIN32_FIND_DATAW entry;
    const std::wstring copy = Wide(extracted) + L"\\long\\";
    HANDLE search = FindFirstFileW((copy + L"*").c_str(), &entry);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    do {
        // Passes over "." and ".." too, which the pattern returns. In a do-while loop, continue
        // goes to the condition, so the next entry is still fetched.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        // Throws on a file without digits, which ends the test as failed. The check below keeps a
        // wrong number from indexing past found.
        const size_t index = static_cast<size_t>(std::stoi(ReadWideFile(copy + entry.cFileName)));
        ASSERT_LT(index, std::size(names));
        found[index] = entry.cFileName;
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    std::vector<std::wstring> uppercase;
    for (size_t i = 0; i < std::size(names); ++i) {
        const std::wstring& name = found[i];
        // An empty name means that no file on the disc held this index.
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_LE(name.size(), 64u) << i;
        const std::wstring extension = names[i].substr(names[i].rfind(L'.'));
        // Compares the tail of the disc name with the extension: for 64 characters and ".mp3" the
        // tail starts at 60. The min keeps the start from going below 0 when the name is shorter
        // than the extension.
        EXPECT_EQ(extension, name.substr(name.size() - std::min(name.size(), extension.size()))) << i;
        std::wstring upper = name;
        CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
        // Looks for the name among those before it in capitals, so two names that differ only by
        // case count as a clash.
        EXPECT_EQ(0, std::count(uppercase.begin(), uppercase.end(), upper)) << i;
        uppercase.push_back(upper);
    }
}

TEST_F(CutlaneLibrary, AJolietNameIsCutBeforeACharacterOutsideThePlane)
{
    // U+1F3B5, two code units.
    const std::wstring note = L"\U0001F3B5";
    // Each name on disk with the name expected on the disc. With 62 letters before it the pair
    // fills units 63 and 64 and stays. With 63 it would need unit 65, so the whole pair goes and
    // 63 units remain. An extension of 4 leaves 60 for the stem: 59 letters and a pair make 61, so
    // the pair goes and the name has 63 units. Combining marks get no such care: a mark at 65 is
    // cut and its "e" stays.
    const struct
    {
        const char* what;
        std::wstring name;
        std::wstring written;
    } cases[] = {
        {"plane only", std::wstring(70, L'b'), std::wstring(64, L'b')},
        {"a pair at 63-64", std::wstring(62, L'p') + note + L"tail", std::wstring(62, L'p') + note},
        {"a pair straddling 64", std::wstring(63, L's') + note + L"tail", std::wstring(63, L's')},
        {"a pair straddling the extension's cut", std::wstring(59, L'e') + note + L"tail.mp3",
         std::wstring(59, L'e') + L".mp3"},
        {"a combining mark at 64", std::wstring(62, L'k') + L"e\u0301tail", std::wstring(62, L'k') + L"e\u0301"},
        {"a combining mark at 65", std::wstring(63, L'm') + L"e\u0301tail", std::wstring(63, L'm') + L"e"},
    };
    const std::wstring folder = Wide(m_folder / "cut");
    CreateDirectoryW(folder.c_str(), nullptr);
    for (size_t i = 0; i < std::size(cases); ++i)
        ASSERT_TRUE(WriteWideFile(folder + L"\\" + cases[i].name, std::to_string(i))) << cases[i].what;

    ASSERT_NO_FATAL_FAILURE(WriteFolderAsDataDisc("cut", "Cut"));

    // Read straight from the bytes of the image, so the names are compared unit by unit as they
    // are recorded, with no file system or extraction tool in between.
    const std::vector<JolietEntry> entries = ReadJolietFolder(
        testsupport::ReadFileBytes(RecorderFolder(0) + "\\disc.iso"), L"cut");
    ASSERT_EQ(std::size(cases), entries.size());
    for (const JolietEntry& entry : entries) {
        // The folder's order on the disc need not be that of the table, so the contents again tell
        // which case an entry belongs to.
        const size_t index = static_cast<size_t>(std::stoi(entry.contents));
        ASSERT_LT(index, std::size(cases));
        EXPECT_TRUE(cases[index].written == entry.name) << cases[index].what;
    }
}

TEST_F(CutlaneLibrary, AnAudioCdIsACueSheetOverOneBinaryOfTheTracks)
{
    // A sector of 2352 bytes holds 588 stereo frames of 4 bytes. 44100 frames fill 75 sectors
    // exactly; 132317 fill 225 and put 17 frames into one more; 5880 fill 10.
    const unsigned frames[] = {44100, 44100 * 3 + 17, 588 * 10};
    SaoTrackList list = {};
    std::string expectedBin;
    for (int i = 0; i < 3; ++i) {
        CString path;
        path.Format("%s\\track%d.wav", m_folder.Path().GetString(), i);
        const std::string wave = testsupport::MakeWaveFile(2, 44100, frames[i]);
        ASSERT_TRUE(testsupport::WriteFileBytes(path, wave));
        // Takes the sound from the end of the file, which leaves out the WAV header.
        expectedBin += wave.substr(wave.size() - testsupport::WaveDataSize(2, frames[i]));
        // Pads with silence to a whole sector, so each track starts on one. The second track has
        // 529268 bytes and gets 2284 zeros to fill 226 sectors; the other two get none.
        expectedBin.resize((expectedBin.size() + 2351) / 2352 * 2352, '\0');
        list.tracks[i].kind = 1;
        // Counted in frames of 1/75 second, so 150 is the 00:02:00 of the cue sheet. The first
        // track has 0 and gets no PREGAP line.
        list.tracks[i].pregapFrames = i == 0 ? 0 : 150;
        strcpy(list.tracks[i].path, path);
    }
    list.count = 3;
    uint32_t wavSize = 0;
    CString first = m_folder / "track1.wav";
    ASSERT_EQ(EN_SUCCESS, TrackSizeOf(first, wavSize));
    EXPECT_EQ(1u, m_systemError);
    // The size is that of the sound alone, 529268 bytes, without the header or the padding that
    // the disc adds.
    EXPECT_EQ(testsupport::WaveDataSize(2, frames[1]), wavSize);

    uint32_t drive = OpenDrive(0);
    ASSERT_EQ(EN_SUCCESS, DRIVE_CALL(Ordinal<WriteAudioSessionAtOnceFn>(ORD_WRITE_AUDIO_SESSION_AT_ONCE), drive, &list,
                                     0, 0, 0, 1, 5))
        << m_errorText;
    // Unlike the data track, the session written at once is complete without a separate call to
    // close it.
    EXPECT_EQ(DISC_COMPLETE, DiscStatus(drive));
    // Compared inside EXPECT_TRUE, so a mismatch does not print some 700 KB of binary. The index
    // times in the sheet below are positions in disc.bin, which holds no pregaps: track 2 starts
    // at sector 75, or 00:01:00, and track 3 at 75 + 226 = 301, or 00:04:01.
    EXPECT_TRUE(testsupport::ReadFileBytes(RecorderFolder(0) + "\\disc.bin") == expectedBin);
    // Tracks of 75, 226 and 10 sectors.
    EXPECT_EQ("FILE \"disc.bin\" BINARY\r\n"
              "  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
              "  TRACK 02 AUDIO\r\n    PREGAP 00:02:00\r\n    INDEX 01 00:01:00\r\n"
              "  TRACK 03 AUDIO\r\n    PREGAP 00:02:00\r\n    INDEX 01 00:04:01\r\n",
              testsupport::ReadFileBytes(RecorderFolder(0) + "\\disc.cue"));
    // Progress counts the bytes of sound without padding: 182297 frames are 729188 bytes, while
    // disc.bin has 731472.
    ExpectProgressTo(static_cast<long long>(testsupport::WaveDataSize(2, frames[0] + frames[1] + frames[2])));
    CloseDrive(drive);
}

TEST_F(CutlaneLibrary, QuickAndFullEraseBlankTheDiscWithProgress)
{
    // An erase counts steps instead of bytes, with one progress event for each: 10 for the quick
    // one, 100 for the full one.
    const struct
    {
        int mode;
        long long steps;
    } cases[] = {{ERASE_QUICK, 10}, {ERASE_FULL, 100}};
    for (const auto& c : cases) {
        // Put anew for each mode, since the erase before it leaves the disc blank.
        PutDisc(0, MEDIA_CD_RW, "complete", true, 737280000);
        ASSERT_TRUE(testsupport::WriteFileBytes(RecorderFolder(0) + "\\disc.iso", std::string(4096, 'x')));
        // The events of the quick erase, with their total of 10, would otherwise fail the check of
        // the full one.
        m_events.clear();
        uint32_t drive = OpenDrive(0);
        EXPECT_EQ(EN_SUCCESS, DRIVE_CALL(Ordinal<EraseFn>(ORD_ERASE), drive, c.mode)) << m_errorText;
        EXPECT_EQ(DISC_BLANK, DiscStatus(drive));
        EXPECT_FALSE(FileExistsAt(RecorderFolder(0) + "\\disc.iso"));
        ExpectProgressTo(c.steps);
        EXPECT_TRUE(EventsOf(EVENT_TRANSFER_PROGRESS).empty());
        EXPECT_EQ(static_cast<size_t>(c.steps), EventsOf(EVENT_PROGRESS).size());
        CloseDrive(drive);
    }
}

TEST_F(CutlaneLibrary, AnAbortFromAnotherThreadLeavesNoImage)
{
    CString source;
    uint32_t tree = MakeTree(source);
    uint32_t drive = 0;
    // The callback is passed as a plain function pointer, so its lambda cannot capture anything;
    // it reaches the handle and the abort function through statics.
    static uint32_t s_drive;
    static AbortFn s_abort;
    s_abort = Ordinal<AbortFn>(ORD_ABORT);
    // The drive reports to this callback; the first progress aborts from a second thread.
    Callback abortAtFirstProgress = [](int32_t code, void* user, void*, void*) {
        // Only the first progress event aborts. The join holds the write inside its callback until
        // the abort has returned, so the abort surely falls in the middle of the write; an abort
        // that waited for the write to end would hang here.
        if (code == EVENT_PROGRESS && (*static_cast<int*>(user))++ == 0)
            std::thread([] { s_abort(s_drive); }).join();
    };
    int progress = 0;
    // Opened directly rather than with OpenDrive, to give the drive this callback and the counter
    // as its user pointer.
    ASSERT_EQ(EN_SUCCESS, Ordinal<OpenFn>(ORD_OPEN)(&drive, m_errorText, sizeof(m_errorText), &m_systemError, &m_cdb,
                                                    abortAtFirstProgress, &progress, 1, 0, 0, 0, 0));
    // Has to be set before the write starts, because the callback reads it from there on.
    s_drive = drive;
    EXPECT_EQ(EN_USER_EXCEPTION,
              DRIVE_CALL(Ordinal<WriteTreeFn>(ORD_WRITE_DISC_AT_ONCE_PQ), drive, tree, 1, 0, 0, 1, 5));
    // No progress follows the abort. The counter stays above 0 from here on, so the callback lets
    // the second write run through.
    EXPECT_EQ(1, progress);
    EXPECT_FALSE(FileExistsAt(RecorderFolder(0) + "\\disc.iso"));
    // Neither the finished image nor the partial file may remain.
    EXPECT_FALSE(FileExistsAt(RecorderFolder(0) + "\\disc.iso.part"));
    EXPECT_EQ(DISC_BLANK, DiscStatus(drive));
    // The next write is not aborted.
    EXPECT_EQ(EN_SUCCESS, DRIVE_CALL(Ordinal<WriteTreeFn>(ORD_WRITE_DISC_AT_ONCE_PQ), drive, tree, 1, 0, 0, 1, 5));
    EXPECT_TRUE(FileExistsAt(RecorderFolder(0) + "\\disc.iso"));
    CloseDrive(drive);
    Ordinal<CloseFn>(ORD_CLOSE)(&tree);
}

TEST_F(CutlaneLibrary, RefusedWritesAnswerTheirEnCode)
{
    CString source;
    uint32_t tree = MakeTree(source);
    // The tree holds more than 3 MB, so a capacity of 1 MB is too small for it. The other two
    // discs have room enough and are refused for their status.
    const struct
    {
        const char* what;
        int mediaType;
        const char* status;
        unsigned long long capacity;
        int32_t en;
    } cases[] = {
        {"full disc", MEDIA_CD_R, "blank", 1024 * 1024, EN_FILE_TOO_BIG},
        {"complete disc not erased", MEDIA_CD_RW, "complete", 737280000, EN_INVALID_STATE},
        {"appendable disc", MEDIA_DVD_PLUS_RW, "appendable", 4700000000ull, EN_INVALID_STATE},
    };
    for (const auto& c : cases) {
        PutDisc(0, c.mediaType, c.status, true, c.capacity);
        uint32_t drive = OpenDrive(0);
        EXPECT_EQ(c.en, DRIVE_CALL(Ordinal<WriteTreeFn>(ORD_WRITE_TRACK_AT_ONCE), drive, tree, 1, 0, 0, 1, 5))
            << c.what;
        // A refusal also leaves a message, not just the code.
        EXPECT_NE('\0', m_errorText[0]) << c.what;
        EXPECT_FALSE(FileExistsAt(RecorderFolder(0) + "\\disc.iso")) << c.what;
        CloseDrive(drive);
    }

    // No recorder at the address.
    uint32_t missing = 0;
    // The address differs from those found by the scan in its third number, 7 instead of 0.
    EXPECT_EQ(EN_NOT_FOUND, Ordinal<OpenFn>(ORD_OPEN)(&missing, m_errorText, sizeof(m_errorText), &m_systemError,
                                                      &m_cdb, Collect, this, 1, 0, 7, 0, 0));
    // A failed open hands out no handle, so there is none to close.
    EXPECT_EQ(0u, missing);

    // No disc: the drive's answer to TEST UNIT READY, medium not present.
    uint32_t empty = OpenDrive(1);
    EXPECT_EQ(EN_SCSI_CDB_FAILED, DRIVE_CALL(Ordinal<DriveCallFn>(ORD_TEST_UNIT_READY), empty));
    // The drive itself refused the command, so its sense data are handed over. In the fixed format
    // byte 12 is the additional sense code, and 3Ah means that no medium is present.
    EXPECT_EQ(1, m_cdb.valid);
    EXPECT_EQ(0x3A, m_cdb.sense[12]);
    EXPECT_EQ(MEDIA_NONE, Ordinal<GetMediaTypeFn>(ORD_GET_MEDIA_TYPE)(empty));
    CloseDrive(empty);
    Ordinal<CloseFn>(ORD_CLOSE)(&tree);
}

TEST_F(CutlaneLibrary, AnAudioCdTakesAtMost99Tracks)
{
    const CString path = m_folder / "short.wav";
    // 588 frames make exactly one sector, which keeps even 99 tracks small.
    ASSERT_TRUE(testsupport::WriteFileBytes(path, testsupport::MakeWaveFile(2, 44100, 588)));
    // make_unique value-initialises the table; the test then sets only the count and the paths.
    auto table = std::make_unique<AudioTrackTable>();
    table->count = 100;
    for (AudioTableEntry& entry : table->entries)
        strcpy(entry.path, path);
    uint32_t drive = OpenDrive(0);
    // The count alone is at fault here: the same table passes below with 99. The refusal comes
    // before any disc.bin exists.
    EXPECT_EQ(EN_RANGE, DRIVE_CALL(Ordinal<WriteAudioDiscAtOnceFn>(ORD_WRITE_AUDIO_DISC_AT_ONCE_PQ), drive, table.get(),
                                   0, 0, 0, 0, 1, 5));
    EXPECT_FALSE(FileExistsAt(RecorderFolder(0) + "\\disc.bin"));
    table->count = 99;
    EXPECT_EQ(EN_SUCCESS, DRIVE_CALL(Ordinal<WriteAudioDiscAtOnceFn>(ORD_WRITE_AUDIO_DISC_AT_ONCE_RAW_PW), drive,
                                     table.get(), 0, 0, 0, 0, 1, 5))
        << m_errorText;
    CloseDrive(drive);
}

TEST_F(CutlaneLibrary, TheWriteSpeedTakenIsHandedBackInTheSystemErrorWord)
{
    uint32_t drive = OpenDrive(0);
    uint32_t size = 0;
    // The first call passes no buffer and learns the size needed; the second fills the descriptor.
    ASSERT_EQ(EN_SUCCESS, DRIVE_CALL(Named<GetWriteSpeedDescrFn>("Cutlane_CdvdBurnerGrabber_GetWriteSpeedDescr"), drive,
                                     nullptr, &size));
    // Must hold before the second call, which writes into a buffer of just this size.
    ASSERT_EQ(sizeof(WriteSpeedDescriptor), size);
    WriteSpeedDescriptor descriptor = {};
    ASSERT_EQ(EN_SUCCESS, DRIVE_CALL(Named<GetWriteSpeedDescrFn>("Cutlane_CdvdBurnerGrabber_GetWriteSpeedDescr"), drive,
                                     &descriptor, &size));
    // Only the speed is changed; the rest of the descriptor stays as the drive gave it. At 176.4
    // kB/s for 1x, 16x is 2822 and 24x is 4233, so 3000 falls to the lower step.
    descriptor.writeSpeed = 3000;  // between 16x and 24x
    ASSERT_EQ(EN_SUCCESS,
              DRIVE_CALL(Named<SetWriteSpeedFn>("Cutlane_CdvdBurnerGrabber_SetWriteSpeed"), drive, &descriptor));
    // The call succeeds all the same: here the word carries the speed taken, not an error.
    EXPECT_EQ(2822u, m_systemError);
    uint32_t speeds[4] = {};
    ASSERT_EQ(EN_SUCCESS,
              DRIVE_CALL(Ordinal<GetSpeedsFn>(ORD_GET_SPEEDS), drive, &speeds[0], &speeds[1], &speeds[2], &speeds[3]));
    // The drive now reports the speed taken, not the 3000 asked for, while the fourth value stays
    // at 7056, which is 40x.
    EXPECT_EQ(2822u, speeds[2]);
    EXPECT_EQ(7056u, speeds[3]);
    CloseDrive(drive);
}
