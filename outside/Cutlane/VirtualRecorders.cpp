/*
 * Finds the recorders named in the environment and reads and updates the disc each one holds.
 * Nothing is cached: the list is built from the variable and the disc's state from "disc.ini" on
 * each call, so changes made outside show up at the next call. A recorder's place in the list
 * gives both its index and its address, which FindRecorder matches.
 */
#include "VirtualRecorders.h"

#include "Cutlane.h"

#include <windows.h>

#include <charconv>
#include <cstring>

namespace cutlane {

namespace {

// The position of a name is its status code, which ReadDisc and WriteStatus both rely on, so the
// order must not change.
const char* const kStatusNames[] = {"blank", "appendable", "complete"};

// Asks for no access rights, which is enough to query a file's identity.
// FILE_FLAG_BACKUP_SEMANTICS is needed because the paths are folders, which CreateFileA does not
// open without it.
bool FileIdOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& info)
{
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const BOOL ok = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return ok != FALSE;
}

uint64_t FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Whole bytes that some disc holds.
std::optional<uint64_t> ParseCapacity(const char* text)
{
    const char* end = text + strlen(text);
    uint64_t bytes = 0;
    const auto [at, error] = std::from_chars(text, end, bytes);
    // The number must fill the whole text, so "700MB" is refused, as are an empty text and a value
    // too big for 64 bits.
    if (error != std::errc() || at != end || bytes > kLargestDiscBytes)
        return std::nullopt;
    return bytes;
}

}  // namespace

std::vector<Recorder> VirtualRecorders()
{
    std::vector<Recorder> recorders;
    char list[4096];
    const DWORD length = GetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", list, sizeof(list));
    // A length of 0 means no variable or an empty one. A list that does not fit returns the size
    // it needs instead, and the buffer then holds nothing usable.
    if (length == 0 || length >= sizeof(list))
        return recorders;
    std::string rest(list, length);
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        std::string folder = rest.substr(0, end);
        rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
            folder.pop_back();
        // Empty entries take no index: "D:\a\;;D:\b" gives D:\a index 0 and D:\b index 1.
        if (folder.empty())
            continue;
        Recorder recorder;
        recorder.index = static_cast<int>(recorders.size());
        recorder.folder = folder;
        recorder.address[0] = 1;
        recorder.address[2] = static_cast<uint8_t>(recorder.index);
        recorders.push_back(recorder);
    }
    return recorders;
}

std::optional<Recorder> FindRecorder(int port, int path, int target, int lun)
{
    for (const Recorder& recorder : VirtualRecorders()) {
        if (recorder.address[0] == port && recorder.address[1] == path && recorder.address[2] == target &&
            recorder.address[3] == lun)
            return recorder;
    }
    return std::nullopt;
}

std::optional<DiscState> ReadDisc(const Recorder& recorder)
{
    const std::string ini = recorder.File("disc.ini");
    // The profile functions return their defaults for a missing file, so without this check an
    // empty recorder would seem to hold a blank disc.
    if (GetFileAttributesA(ini.c_str()) == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    DiscState disc;
    disc.mediaType = static_cast<int>(GetPrivateProfileIntA("Disc", "MediaType", CutlaneLib::MEDIA_CD_R, ini.c_str()));
    char text[64];
    GetPrivateProfileStringA("Disc", "Status", "blank", text, sizeof(text), ini.c_str());
    // Stays in place when the text matches none of the names, which are compared without regard to
    // case.
    disc.status = CutlaneLib::DISC_OTHER;
    for (uint8_t status = 0; status < 3; ++status) {
        if (lstrcmpiA(text, kStatusNames[status]) == 0)
            disc.status = status;
    }
    disc.erasable = GetPrivateProfileIntA("Disc", "Erasable", 0, ini.c_str()) != 0;
    const DWORD length = GetPrivateProfileStringA("Disc", "Capacity", "737280000", text, sizeof(text), ini.c_str());
    // A text cut to fit comes back with a length of sizeof(text) - 1, here 63, so such a length is
    // refused rather than parsed as a shorter number. A refusal leaves the capacity at 0 and sets
    // the fault.
    if (const auto capacity = length + 1 < sizeof(text) ? ParseCapacity(text) : std::nullopt)
        disc.capacity = *capacity;
    else
        disc.fault = "The disc reports a capacity that no disc holds";
    return disc;
}

std::string DriveSetting(const Recorder& recorder, const char* key, const std::string& fallback)
{
    char text[256];
    GetPrivateProfileStringA("Drive", key, fallback.c_str(), text, sizeof(text), recorder.File("disc.ini").c_str());
    return text;
}

// A status without a name is stored as "other", which ReadDisc turns back into DISC_OTHER.
void WriteStatus(const Recorder& recorder, uint8_t status)
{
    WritePrivateProfileStringA("Disc", "Status", status < 3 ? kStatusNames[status] : "other",
                               recorder.File("disc.ini").c_str());
}

// A file that is absent counts as 0 bytes, so the sum works for a data disc, an audio CD and an
// empty one.
uint64_t RecordedBytes(const Recorder& recorder)
{
    return FileSize(recorder.File("disc.iso")) + FileSize(recorder.File("disc.bin"));
}

// Compares file indexes rather than paths, since a drive root that shows the folder has another
// path but the same index. The first matching letter wins.
std::string DriveLetterOf(const Recorder& recorder)
{
    BY_HANDLE_FILE_INFORMATION folder;
    if (!FileIdOf(recorder.folder, folder))
        return std::string();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string root = std::string(1, letter) + ":\\";
        BY_HANDLE_FILE_INFORMATION info;
        if (GetDriveTypeA(root.c_str()) == DRIVE_CDROM && FileIdOf(root, info) &&
            info.nFileIndexHigh == folder.nFileIndexHigh && info.nFileIndexLow == folder.nFileIndexLow)
            return std::string(1, letter) + ":";
    }
    return std::string();
}

}  // namespace cutlane
