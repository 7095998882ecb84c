/*
 * Carries out writing, erasing and reading back for a drive whose disc is a set of files. Each
 * operation starts with CheckDisc, then works in steps, polling the drive's abort flag and raising
 * progress in between. Output goes to a ".part" file that takes its target's place when complete.
 * The operations that change the disc call WriteStatus last, so the recorded state follows the
 * files. Results are EN codes, with the details left in CallErrors.
 */
#include "Recording.h"

#include "RecorderFiles.h"
#include "TrackAudio.h"
#include "WaveTrack.h"

#include <windows.h>

#include <algorithm>
#include <memory>

using namespace CutlaneLib;

namespace cutlane {

namespace {

constexpr uint32_t kChunk = 256 * 1024;
constexpr uint32_t kAudioSector = 2352;
constexpr size_t kMaxTracks = 99;

// The disc a write may go to: present and readable.
int32_t CheckDisc(Drive& drive, CallErrors& errors, DiscState& disc)
{
    // An empty result means no disc, a fault text one whose state cannot be used. The disc
    // parameter is filled on success alone, so callers return on any other code before looking at
    // it.
    const auto found = ReadDisc(drive.recorder);
    if (!found)
        return errors.NoMedium();
    if (found->fault)
        return errors.Fail(EN_INVALID_RESPONSE, found->fault);
    disc = *found;
    return EN_SUCCESS;
}

int32_t Aborted(const std::string& part, CallErrors& errors)
{
    // The caller must have closed its handle to the part file: OpenFile does not share for
    // deletion, so the file could not be removed while open.
    DeleteFileA(part.c_str());
    return errors.Fail(EN_USER_EXCEPTION, "Aborted");
}

int32_t SystemFailure(const std::string& part, const char* message, CallErrors& errors)
{
    // Taken before the deletion, which may set an error of its own.
    const DWORD error = GetLastError();
    DeleteFileA(part.c_str());
    return errors.Fail(EN_SYSTEM_CALL_FAILED, message, error);
}

// Copies an open image in chunks with progress into the target's part file,
// then puts it in the target's place; an abort or a failure leaves nothing.
int32_t CopyImage(Drive& drive, void* source, int64_t size, const std::string& target, const char* failure,
                  CallErrors& errors)
{
    const std::string part = target + ".part";
    File file = OpenFile(part, GENERIC_WRITE, CREATE_ALWAYS);
    if (!file)
        return SystemFailure(part, failure, errors);
    std::vector<uint8_t> buffer(kChunk);
    int64_t done = 0;
    DWORD read = 0;
    while (ReadFile(source, buffer.data(), kChunk, &read, nullptr) && read > 0) {
        // Reading and clearing the flag in one step uses the request up, so it does not also stop
        // the next operation.
        if (drive.abort.exchange(false)) {
            file.Reset();
            return Aborted(part, errors);
        }
        if (!WriteAll(file.Get(), buffer.data(), read)) {
            file.Reset();
            return SystemFailure(part, failure, errors);
        }
        done += read;
        RaiseTransferProgress(drive.callback, drive.user, done, size);
    }
    // Closed before the move, which would fail on a file still open without sharing for deletion.
    file.Reset();
    if (!Replace(part, target))
        return SystemFailure(part, failure, errors);
    return EN_SUCCESS;
}

std::string ReadText(const std::string& path)
{
    File file = OpenFile(path, GENERIC_READ, OPEN_EXISTING);
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    // A file that cannot be opened gives an empty text.
    while (file && ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0)
        text.append(buffer, read);
    return text;
}

size_t CountTracks(const std::string& cue)
{
    size_t count = 0;
    // The cue sheets written by WriteAudio have one "TRACK " line for each track, so the matches
    // give the number of tracks.
    for (size_t at = cue.find("TRACK "); at != std::string::npos; at = cue.find("TRACK ", at + 1))
        ++count;
    return count;
}

}  // namespace

int32_t WriteData(Drive& drive, Tree& tree, bool simulate, bool closeSession, CallErrors& errors)
{
    DiscState disc;
    if (const int32_t en = CheckDisc(drive, errors, disc); en != EN_SUCCESS)
        return en;
    if (disc.status != DISC_BLANK)
        return errors.Fail(EN_INVALID_STATE, "The disc is not blank");
    // An image that is already laid out is used as it is, so later changes to the label or the
    // other texts do not reach it. A new one starts with the read position at 0.
    if (!tree.image) {
        tree.image = std::make_unique<IsoImage>(tree.items, tree.label, tree.systemText, tree.publisher);
        tree.readPosition = 0;
    }
    if (!tree.image->IsValid())
        return errors.Fail(EN_FILE_TOO_BIG, "A file of 4 GB or more does not fit an ISO 9660 file system");
    const uint64_t size = tree.image->Size();
    if (size > disc.capacity)
        return errors.Fail(EN_FILE_TOO_BIG, "The disc has no room for the image");

    const std::string part = drive.recorder.File("disc.iso.part");
    File file;
    // In a simulation the file stays null: the loop still reads the whole image and raises
    // progress, but skips the writes.
    if (!simulate && !(file = OpenFile(part, GENERIC_WRITE, CREATE_ALWAYS)))
        return SystemFailure(part, "The image cannot be written", errors);
    std::vector<uint8_t> buffer(kChunk);
    for (uint64_t done = 0; done < size;) {
        if (drive.abort.exchange(false)) {
            file.Reset();
            return Aborted(part, errors);
        }
        // The last chunk is shorter: an image of 614400 bytes goes out as 262144, 262144 and
        // 90112.
        const uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(kChunk, size - done));
        unsigned long error = 0;
        if (!tree.image->Read(done, chunk, buffer.data(), &error)) {
            file.Reset();
            DeleteFileA(part.c_str());
            return errors.Fail(EN_SYSTEM_CALL_FAILED, "A file of the tree cannot be read", error);
        }
        if (file && !WriteAll(file.Get(), buffer.data(), chunk)) {
            file.Reset();
            return SystemFailure(part, "The image cannot be written", errors);
        }
        done += chunk;
        RaiseTransferProgress(drive.callback, drive.user, static_cast<int64_t>(done), static_cast<int64_t>(size));
    }
    // A simulation ends here, with the disc's files and status untouched.
    if (simulate)
        return EN_SUCCESS;
    file.Reset();
    if (!Replace(part, drive.recorder.File("disc.iso")))
        return SystemFailure(part, "The image cannot be written", errors);
    // An open session leaves the disc appendable. WriteData itself still asks for a blank disc the
    // next time.
    WriteStatus(drive.recorder, closeSession ? DISC_COMPLETE : DISC_APPENDABLE);
    return EN_SUCCESS;
}

int32_t WriteImageFile(Drive& drive, const std::string& path, CallErrors& errors)
{
    DiscState disc;
    if (const int32_t en = CheckDisc(drive, errors, disc); en != EN_SUCCESS)
        return en;
    if (disc.status != DISC_BLANK)
        return errors.Fail(EN_INVALID_STATE, "The disc is not blank");
    File source = OpenFile(path, GENERIC_READ, OPEN_EXISTING);
    LARGE_INTEGER size = {};
    if (!source || !GetFileSizeEx(source.Get(), &size))
        return errors.Fail(EN_SYSTEM_CALL_FAILED, "The image file cannot be read", GetLastError());
    // Checked before the copy starts, so an image that is too large creates no part file.
    if (static_cast<uint64_t>(size.QuadPart) > disc.capacity)
        return errors.Fail(EN_FILE_TOO_BIG, "The disc has no room for the image");
    if (const int32_t en = CopyImage(drive, source.Get(), size.QuadPart, drive.recorder.File("disc.iso"),
                                     "The image cannot be written", errors);
        en != EN_SUCCESS)
        return en;
    WriteStatus(drive.recorder, DISC_COMPLETE);
    return EN_SUCCESS;
}

int32_t WriteAudio(Drive& drive, const std::vector<AudioSource>& tracks, bool trackAtOnce, CallErrors& errors)
{
    DiscState disc;
    if (const int32_t en = CheckDisc(drive, errors, disc); en != EN_SUCCESS)
        return en;
    // The comparison relies on the CD types having the lowest media numbers, up to MEDIA_CD_RW.
    if (disc.mediaType > MEDIA_CD_RW)
        return errors.Fail(EN_INVALID_STATE, "Audio tracks need a CD");
    const std::string binName = drive.recorder.File("disc.bin");
    const std::string cueName = drive.recorder.File("disc.cue");
    // Adding tracks needs an open disc that already has a cue sheet. An appendable disc without
    // one, such as WriteData leaves behind, is refused below.
    const bool appending = trackAtOnce && disc.status == DISC_APPENDABLE &&
                           GetFileAttributesA(cueName.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (disc.status != DISC_BLANK && !appending)
        return errors.Fail(EN_INVALID_STATE, "The disc is not blank");
    std::string cue = appending ? ReadText(cueName) : "FILE \"disc.bin\" BINARY\r\n";
    // New tracks are numbered on from the earlier ones, and the limit covers both: 97 on the disc
    // and 3 new ones make 100 and are refused.
    const size_t earlier = CountTracks(cue);
    if (tracks.empty() || earlier + tracks.size() > kMaxTracks)
        return errors.Fail(EN_RANGE, "An audio CD holds 1 to 99 tracks");

    uint64_t sectors = RecordedBytes(drive.recorder) / kAudioSector;
    uint64_t total = 0;
    for (const AudioSource& track : tracks) {
        const TrackAudioSize size = MeasureTrackAudio(track.path);
        if (size.en != EN_SUCCESS)
            return errors.Fail(size.en, size.refusal);
        // Each track is rounded up to whole sectors, so 5000 bytes take 3. The pregap counts
        // against the capacity although it is just a line in the cue sheet and adds no bytes to
        // the image.
        sectors += (size.bytes + kAudioSector - 1) / kAudioSector + track.pregapFrames;
        // Progress counts audio bytes without the padding, as done does below.
        total += size.bytes;
    }
    // The capacity is measured in sectors of 2048 data bytes, so an audio sector of 2352 bytes is
    // charged as one of those.
    if (sectors * IsoImage::kSector > disc.capacity)
        return errors.Fail(EN_FILE_TOO_BIG, "The disc has no room for the tracks");

    const std::string part = binName + ".part";
    // Appending works on a copy of the image, so an abort or a failed read leaves the existing
    // tracks as they were.
    if (appending ? !CopyFileA(binName.c_str(), part.c_str(), FALSE) : false)
        return SystemFailure(part, "The disc image cannot be written", errors);
    File bin = OpenFile(part, GENERIC_WRITE, appending ? OPEN_EXISTING : CREATE_ALWAYS);
    LARGE_INTEGER end = {};
    // Moving by 0 from the end also returns the file's size in end: 0 for a new image, the length
    // of the earlier tracks when appending.
    if (!bin || !SetFilePointerEx(bin.Get(), end, &end, FILE_END))
        return SystemFailure(part, "The disc image cannot be written", errors);
    uint64_t written = static_cast<uint64_t>(end.QuadPart);
    std::vector<uint8_t> buffer;
    int64_t done = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        // The track's start within the whole image: after 352800 bytes it is frame 150. The
        // division is exact as long as what was written before is whole sectors, which the padding
        // below sees to.
        const uint32_t startFrame = static_cast<uint32_t>(written / kAudioSector);
        char line[64];
        wsprintfA(line, "  TRACK %02u AUDIO\r\n", static_cast<unsigned>(earlier + i + 1));
        cue += line;
        if (tracks[i].pregapFrames > 0)
            cue += "    PREGAP " + CueTime(tracks[i].pregapFrames) + "\r\n";
        cue += "    INDEX 01 " + CueTime(startFrame) + "\r\n";

        TrackAudioReader audio;
        if (!audio.Open(tracks[i].path)) {
            bin.Reset();
            return SystemFailure(part, "A track cannot be read", errors);
        }
        for (;;) {
            if (drive.abort.exchange(false)) {
                bin.Reset();
                return Aborted(part, errors);
            }
            // Success with an empty buffer marks the end of the track; false is a failure.
            const bool read = audio.Read(buffer);
            if (read && buffer.empty())
                break;
            if (!read || !WriteAll(bin.Get(), buffer.data(), static_cast<DWORD>(buffer.size()))) {
                bin.Reset();
                return SystemFailure(part, "A track cannot be copied", errors);
            }
            written += buffer.size();
            done += static_cast<int64_t>(buffer.size());
            RaiseTransferProgress(drive.callback, drive.user, done, static_cast<int64_t>(total));
        }
        // Fills the last sector with silence. After 5000 bytes 296 lie in the third sector, so
        // 2056 zeros follow and the track ends at 7056. The outer remainder turns a full 2352 into
        // 0 when the track already ends on a border.
        const uint32_t padding = static_cast<uint32_t>((kAudioSector - written % kAudioSector) % kAudioSector);
        buffer.assign(padding, 0);
        if (!WriteAll(bin.Get(), buffer.data(), padding)) {
            bin.Reset();
            return SystemFailure(part, "The disc image cannot be written", errors);
        }
        written += padding;
    }
    bin.Reset();
    const std::string cuePart = cueName + ".part";
    File cueFile = OpenFile(cuePart, GENERIC_WRITE, CREATE_ALWAYS);
    const bool cueWritten = cueFile && WriteAll(cueFile.Get(), cue.data(), static_cast<DWORD>(cue.size()));
    cueFile.Reset();
    // The cue sheet is complete in its own part file before either target is replaced, so a
    // failure to write it leaves the old image and sheet in place.
    if (!cueWritten || !Replace(part, binName) || !Replace(cuePart, cueName)) {
        DeleteFileA(cuePart.c_str());
        return SystemFailure(part, "The disc image cannot be written", errors);
    }
    // Track-at-once keeps the disc open, which is what lets a later call append.
    WriteStatus(drive.recorder, trackAtOnce ? DISC_APPENDABLE : DISC_COMPLETE);
    return EN_SUCCESS;
}

int32_t Erase(Drive& drive, int32_t mode, CallErrors& errors)
{
    DiscState disc;
    if (const int32_t en = CheckDisc(drive, errors, disc); en != EN_SUCCESS)
        return en;
    if (mode != ERASE_FULL && mode != ERASE_QUICK)
        return errors.Fail(EN_INVALID_INPUT_PARAMETER, "Unknown erase mode");
    if (!disc.erasable)
        return errors.Fail(EN_INVALID_STATE, "The disc is not erasable");
    // A full erase goes over every block, a quick one only over the table of contents.
    const int64_t steps = mode == ERASE_FULL ? 100 : 10;
    // The steps do no work on the files and exist for progress and abort. The deletion comes after
    // them, so an abort leaves the disc as it was.
    for (int64_t step = 1; step <= steps; ++step) {
        if (drive.abort.exchange(false))
            return errors.Fail(EN_USER_EXCEPTION, "Aborted");
        RaiseProgress(drive.callback, drive.user, step, steps);
    }
    // The results are not checked, as a disc need not have all three files.
    for (const char* name : {"disc.iso", "disc.bin", "disc.cue"})
        DeleteFileA(drive.recorder.File(name).c_str());
    WriteStatus(drive.recorder, DISC_BLANK);
    return EN_SUCCESS;
}

int32_t ReadDiscImage(Drive& drive, const std::string& path, CallErrors& errors)
{
    DiscState disc;
    if (const int32_t en = CheckDisc(drive, errors, disc); en != EN_SUCCESS)
        return en;
    // Just a data image can be read back; a blank disc or one with audio tracks has no disc.iso
    // and ends here.
    File source = OpenFile(drive.recorder.File("disc.iso"), GENERIC_READ, OPEN_EXISTING);
    LARGE_INTEGER size = {};
    if (!source || !GetFileSizeEx(source.Get(), &size))
        return errors.Fail(EN_INVALID_STATE, "The disc holds no data track");
    // The copy grows in a part file beside path, so an existing file there stays until the new one
    // is complete.
    return CopyImage(drive, source.Get(), size.QuadPart, path, "The image file cannot be written", errors);
}

}  // namespace cutlane
