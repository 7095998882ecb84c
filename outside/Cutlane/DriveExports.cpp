// The drive functions of the library.
#include "Recording.h"

#include <windows.h>

#include <cstring>
#include <new>

using namespace CutlaneLib;
using namespace cutlane;

namespace {

// KB/s, falling.
const std::vector<uint32_t> kCdSpeeds = {7056, 5645, 4234, 2822, 1411, 706};
// Like the CD list, these must stay non-empty and falling: SpeedTaken stops at the first match,
// and GetSpeeds reports the front as the maximum.
const std::vector<uint32_t> kDvdSpeeds = {22160, 11080, 5540, 2770};
const std::vector<uint32_t> kBdSpeeds = {35964, 17982, 8991};

// The disc is read anew on each call, so the list follows a change of disc. Blu-ray types are
// picked out first, because the test after them relies on the numeric order of the media
// constants.
const std::vector<uint32_t>& SpeedsOf(const Drive& drive)
{
    const auto disc = ReadDisc(drive.recorder);
    const int type = disc ? disc->mediaType : MEDIA_NONE;
    if (type == MEDIA_BD_R || type == MEDIA_BD_RE)
        return kBdSpeeds;
    return type >= MEDIA_DVD_ROM ? kDvdSpeeds : kCdSpeeds;
}

// The fastest listed speed not above the wanted one (the slowest when all are).
uint32_t SpeedTaken(const std::vector<uint32_t>& speeds, uint32_t wanted)
{
    // With the CD list, 3000 passes over 7056, 5645 and 4234 and takes 2822; 500 matches nothing
    // and gets 706.
    for (uint32_t speed : speeds) {
        if (speed <= wanted)
            return speed;
    }
    return speeds.back();
}

// Writes the full size, since strncpy fills the rest with zeros. It adds no terminator when the
// text is too long, hence the last line; size must be at least 1.
void CopyText(char* out, const char* text, size_t size)
{
    strncpy(out, text, size - 1);
    out[size - 1] = '\0';
}

// The common frame of the drive calls: it sets up the error outputs, turns the handle into a drive
// and runs the work on it. Running out of memory becomes a return code, because an exception must
// not cross the C interface.
template <class Work>
int32_t OnDrive(CUTLANE_DRIVE_PREFIX, Work work)
{
    CallErrors errors(errorText, errorSize, systemError, cdb);
    const auto found = FindDrive(drive);
    if (!found)
        return errors.Fail(EN_INVALID_INPUT_PARAMETER, "Not an open drive");
    try {
        return work(*found, errors);
    } catch (const std::bad_alloc&) {
        return errors.Fail(EN_MEMORY_ALLOCATION_FAILED, "Out of memory");
    }
}

// The same for a call that needs a disc in the drive.
template <class Work>
int32_t OnDisc(CUTLANE_DRIVE_PREFIX, Work work)
{
    // Capturing work by reference is enough, as OnDrive runs the lambda before it returns. A
    // missing disc is reported first, then a fault of the disc, and only then does the work run.
    return OnDrive(drive, errorText, errorSize, systemError, cdb, [&work](Drive& d, CallErrors& errors) -> int32_t {
        const auto disc = ReadDisc(d.recorder);
        if (!disc)
            return errors.NoMedium();
        return disc->fault ? errors.Fail(EN_INVALID_RESPONSE, disc->fault) : work(d, *disc, errors);
    });
}

// Passes on the parameters that CUTLANE_DRIVE_PREFIX declares, so it can be used only in functions
// that begin with that prefix.
#define PREFIX_ARGS drive, errorText, errorSize, systemError, cdb

bool AllGiven(std::initializer_list<const void*> pointers)
{
    for (const void* p : pointers) {
        if (p == nullptr)
            return false;
    }
    return true;
}

}  // namespace

extern "C" {

// There is no drive to look up yet, so this call builds its own CallErrors instead of going
// through OnDrive. The handle is written only on success.
int32_t CUTLANE_CALL Cutlane_Open(uint32_t* handle, char* errorText, int32_t errorSize, uint32_t* systemError,
                                  CDB_FAILURE_INFORMATION* cdb, Callback callback, void* user, int32_t port,
                                  int32_t path, int32_t target, int32_t lun, int32_t)
{
    CallErrors errors(errorText, errorSize, systemError, cdb);
    if (handle == nullptr)
        return errors.Fail(EN_INVALID_INPUT_PARAMETER, "No handle");
    const auto recorder = FindRecorder(port, path, target, lun);
    if (!recorder)
        return errors.Fail(EN_NOT_FOUND, "No device at this address");
    try {
        // The drive is filled in completely before AddDrive makes it reachable through a handle.
        auto opened = std::make_shared<Drive>();
        opened->recorder = *recorder;
        opened->callback = callback;
        opened->user = user;
        *handle = AddDrive(std::move(opened));
    } catch (const std::bad_alloc&) {
        return errors.Fail(EN_MEMORY_ALLOCATION_FAILED, "Out of memory");
    }
    return EN_SUCCESS;
}

// This call has no error text to fill, so a bad handle and a missing buffer give the same bare
// code.
int32_t CUTLANE_CALL Cutlane_GetIdentification(uint32_t drive, char* vendor, char* product, char* revision, uint32_t*)
{
    const auto found = FindDrive(drive);
    if (!found || !AllGiven({vendor, product, revision}))
        return EN_INVALID_INPUT_PARAMETER;
    const Recorder& recorder = found->recorder;
    // CopyText writes all 1024 bytes, so each of the caller's three buffers must be that large
    // however short the text is.
    CopyText(vendor, DriveSetting(recorder, "Vendor", "CUTLANE ").c_str(), 1024);
    CopyText(product, DriveSetting(recorder, "Product", "VIRTUAL RW " + std::to_string(recorder.index)).c_str(), 1024);
    CopyText(revision, DriveSetting(recorder, "Revision", "1.00").c_str(), 1024);
    return EN_SUCCESS;
}

int32_t CUTLANE_CALL Cutlane_GetCapabilities(uint32_t drive, uint8_t* f0, uint8_t* f1, uint8_t* f2, uint8_t* f3,
                                             uint8_t* f4, uint8_t* f5, uint8_t* f6, uint8_t* f7, uint8_t* f8,
                                             uint8_t* f9)
{
    // All pointers are checked before the first flag is set, so a refused call leaves the outputs
    // untouched.
    if (!FindDrive(drive) || !AllGiven({f0, f1, f2, f3, f4, f5, f6, f7, f8, f9}))
        return EN_INVALID_INPUT_PARAMETER;
    for (uint8_t* flag : {f0, f1, f2, f3, f4, f5, f6, f7, f8, f9})
        *flag = 1;
    return EN_SUCCESS;
}

int32_t CUTLANE_CALL Cutlane_GetCapabilitiesEx(uint32_t drive, uint8_t* f0, uint8_t* f1, uint8_t* f2, uint8_t* f3)
{
    if (!FindDrive(drive) || !AllGiven({f0, f1, f2, f3}))
        return EN_INVALID_INPUT_PARAMETER;
    for (uint8_t* flag : {f0, f1, f2, f3})
        *flag = 1;
    return EN_SUCCESS;
}

int32_t CUTLANE_CALL Cutlane_TestUnitReady(CUTLANE_DRIVE_PREFIX)
{
    // The work is empty because OnDisc has already made the test: an open drive, with a disc in it
    // that shows no fault.
    return OnDisc(PREFIX_ARGS, [](Drive&, const DiscState&, CallErrors&) -> int32_t { return EN_SUCCESS; });
}

int32_t CUTLANE_CALL Cutlane_GetBUP(CUTLANE_DRIVE_PREFIX, uint8_t* enabled, uint8_t* supported)
{
    return OnDrive(PREFIX_ARGS, [=](Drive& d, CallErrors& errors) -> int32_t {
        if (!AllGiven({enabled, supported}))
            return errors.Fail(EN_INVALID_INPUT_PARAMETER, "No output");
        *enabled = d.bufferUnderrunProtection ? 1 : 0;
        *supported = 1;
        return EN_SUCCESS;
    });
}

int32_t CUTLANE_CALL Cutlane_SetBUP(CUTLANE_DRIVE_PREFIX, int32_t on)
{
    // Needs no disc, and any nonzero value switches the protection on; Cutlane_GetBUP gives it
    // back as 1.
    return OnDrive(PREFIX_ARGS, [=](Drive& d, CallErrors&) -> int32_t {
        d.bufferUnderrunProtection = on != 0;
        return EN_SUCCESS;
    });
}

int32_t CUTLANE_CALL Cutlane_GetSpeeds(CUTLANE_DRIVE_PREFIX, uint32_t* currentRead, uint32_t* maximumRead,
                                       uint32_t* currentWrite, uint32_t* maximumWrite)
{
    return OnDrive(PREFIX_ARGS, [=](Drive& d, CallErrors& errors) -> int32_t {
        if (!AllGiven({currentRead, maximumRead, currentWrite, maximumWrite}))
            return errors.Fail(EN_INVALID_INPUT_PARAMETER, "No output");
        const auto& speeds = SpeedsOf(d);
        *maximumRead = *maximumWrite = speeds.front();
        *currentRead = SpeedTaken(speeds, d.readSpeed);
        *currentWrite = SpeedTaken(speeds, d.writeSpeed);
        return EN_SUCCESS;
    });
}

int32_t CUTLANE_CALL Cutlane_SetSpeeds(CUTLANE_DRIVE_PREFIX, uint32_t read, uint32_t write)
{
    return OnDrive(PREFIX_ARGS, [=](Drive& d, CallErrors&) -> int32_t {
        // Stored as given, without rounding, so a later query can fit the value to whatever disc
        // is in the drive then.
        d.readSpeed = read;
        d.writeSpeed = write;
        return EN_SUCCESS;
    });
}

int32_t CUTLANE_CALL Cutlane_CdvdBurnerGrabber_SetReadSpeed(CUTLANE_DRIVE_PREFIX, uint32_t* speed)
{
    return OnDrive(PREFIX_ARGS, [=](Drive& d, CallErrors& errors) -> int32_t {
        if (speed == nullptr)
            return errors.Fail(EN_INVALID_INPUT_PARAMETER, "No speed");
        // The argument is both input and output: the wish is read first, then the speed taken goes
        // to the caller and to the drive. With a DVD, 12000 becomes 11080. Unlike
        // Cutlane_SetSpeeds, this keeps the rounded value even if the disc is changed later.
        d.readSpeed = *speed = SpeedTaken(SpeedsOf(d), *speed);
        return EN_SUCCESS;
    });
}

int32_t CUTLANE_CALL Cutlane_CdvdBurnerGrabber_GetWriteSpeedDescr(CUTLANE_DRIVE_PREFIX, void* buffer, uint32_t* size)
{
    return OnDrive(PREFIX_ARGS, [=](Drive& d, CallErrors& errors) -> int32_t {
        // A null buffer asks only for the size needed. With a buffer, the size passed in must
        // cover the descriptor, and it is then set to the number of bytes written.
        if (size == nullptr || (buffer != nullptr && *size < sizeof(WriteSpeedDescriptor)))
            return errors.Fail(EN_INVALID_INPUT_PARAMETER, "No size, or the buffer is too small");
        *size = sizeof(WriteSpeedDescriptor);
        if (buffer != nullptr) {
            const auto disc = ReadDisc(d.recorder);
            WriteSpeedDescriptor descriptor = {};
            // The capacity in whole sectors, or 0 when the drive is empty; the call succeeds in
            // both cases.
            descriptor.endBlock = disc ? static_cast<uint32_t>(disc->capacity / IsoImage::kSector) : 0;
            descriptor.readSpeed = SpeedTaken(SpeedsOf(d), d.readSpeed);
            descriptor.writeSpeed = SpeedTaken(SpeedsOf(d), d.writeSpeed);
            memcpy(buffer, &descriptor, sizeof(descriptor));
        }
        return EN_SUCCESS;
    });
}

int32_t CUTLANE_CALL Cutlane_CdvdBurnerGrabber_SetWriteSpeed(CUTLANE_DRIVE_PREFIX, const void* descriptor)
{
    return OnDrive(PREFIX_ARGS, [=](Drive& d, CallErrors& errors) -> int32_t {
        if (descriptor == nullptr)
            return errors.Fail(EN_INVALID_INPUT_PARAMETER, "No descriptor");
        WriteSpeedDescriptor wanted;
        // Copied out because the caller's pointer carries no type and may not be aligned. Only the
        // write speed of the descriptor is used.
        memcpy(&wanted, descriptor, sizeof(wanted));
        d.writeSpeed = SpeedTaken(SpeedsOf(d), wanted.writeSpeed);
        // The speed taken is handed back through the system error, so a nonzero value there does
        // not mean that this call failed.
        errors.SetSystemError(d.writeSpeed);
        return EN_SUCCESS;
    });
}

int32_t CUTLANE_CALL Cutlane_SendOPC(CUTLANE_DRIVE_PREFIX)
{
    return OnDisc(PREFIX_ARGS, [](Drive&, const DiscState&, CallErrors&) -> int32_t { return EN_SUCCESS; });
}

int32_t CUTLANE_CALL Cutlane_GetWriteModes(CUTLANE_DRIVE_PREFIX, uint8_t* m0, uint8_t* m1, uint8_t* m2, uint8_t* m3)
{
    return OnDrive(PREFIX_ARGS, [=](Drive& d, CallErrors& errors) -> int32_t {
        if (!AllGiven({m0, m1, m2, m3}))
            return errors.Fail(EN_INVALID_INPUT_PARAMETER, "No output");
        // The added ones keep the four lookups below in range and switch on modes that the setting
        // leaves out. A setting of "01" becomes "011111" and gives 0, 1, 1, 1.
        const std::string modes = DriveSetting(d.recorder, "WriteModes", "1111") + "1111";
        uint8_t* flags[4] = {m0, m1, m2, m3};
        // Only the character '0' switches a mode off; any other counts as on.
        for (size_t i = 0; i < 4; ++i)
            *flags[i] = modes[i] == '0' ? 0 : 1;
        return EN_SUCCESS;
    });
}

// The shared path of the three data writes, which differ here only in whether the session is
// closed.
static int32_t WriteTree(CUTLANE_DRIVE_PREFIX, uint32_t tree, int32_t simulate, bool closeSession)
{
    return OnDrive(PREFIX_ARGS, [=](Drive& d, CallErrors& errors) -> int32_t {
        const auto found = FindTree(tree);
        if (!found)
            return errors.Fail(EN_INVALID_INPUT_PARAMETER, "Not a tree handle");
        // An abort stays set after the job it was meant for, so it is cleared before a new one
        // starts.
        d.abort = false;
        return WriteData(d, *found, simulate != 0, closeSession, errors);
    });
}

int32_t CUTLANE_CALL Cutlane_WriteTrackAtOnce(CUTLANE_DRIVE_PREFIX, uint32_t tree, int32_t, int32_t simulate, int32_t,
                                              int32_t, int32_t)
{
    // The session is left open, and Cutlane_CloseSession can complete the disc later.
    return WriteTree(PREFIX_ARGS, tree, simulate, false);
}

int32_t CUTLANE_CALL Cutlane_WriteDiscAtOncePQ(CUTLANE_DRIVE_PREFIX, uint32_t tree, int32_t, int32_t simulate, int32_t,
                                               int32_t, int32_t)
{
    return WriteTree(PREFIX_ARGS, tree, simulate, true);
}

int32_t CUTLANE_CALL Cutlane_WriteDiscAtOnceRawPW(CUTLANE_DRIVE_PREFIX, uint32_t tree, int32_t, int32_t simulate,
                                                  int32_t, int32_t, int32_t)
{
    return WriteTree(PREFIX_ARGS, tree, simulate, true);
}

static int32_t WriteTracks(CUTLANE_DRIVE_PREFIX, const std::vector<AudioSource>& tracks, bool trackAtOnce)
{
    // Capturing by reference spares a copy of the list, which outlives the call.
    return OnDrive(PREFIX_ARGS, [&](Drive& d, CallErrors& errors) -> int32_t {
        d.abort = false;
        return WriteAudio(d, tracks, trackAtOnce, errors);
    });
}

int32_t CUTLANE_CALL Cutlane_WriteAudioTrack(CUTLANE_DRIVE_PREFIX, const char* path, int32_t, int32_t, int32_t, int32_t,
                                             int32_t)
{
    if (path == nullptr)
        return CallErrors(errorText, errorSize, systemError, cdb).Fail(EN_INVALID_INPUT_PARAMETER, "No track");
    // A track written on its own follows the one before after two seconds.
    const auto disc = FindDrive(drive) ? ReadDisc(FindDrive(drive)->recorder) : std::nullopt;
    // An empty drive counts as a first track, and so does a bad handle; WriteTracks then looks the
    // handle up again and reports it.
    const bool first = !disc || disc->status == DISC_BLANK;
    // A CD plays 75 frames a second, so the two seconds are 150 frames.
    return WriteTracks(PREFIX_ARGS, {{path, first ? 0u : 150u}}, true);
}

int32_t CUTLANE_CALL Cutlane_WriteAudioSessionAtOnce(CUTLANE_DRIVE_PREFIX, const SaoTrackList* list, int32_t, int32_t,
                                                     int32_t, int32_t, int32_t)
{
    std::vector<AudioSource> tracks;
    // A null list is not refused here: it goes on as an empty one, so a bad handle is still
    // reported first and the rest is up to WriteAudio. A count outside 1 to 99 fails before any
    // entry is read.
    if (list != nullptr && list->count > 0 && list->count <= 99) {
        for (int32_t i = 0; i < list->count; ++i) {
            const SaoTrack& track = list->tracks[i];
            // The path is a field of fixed size that may be filled to its last byte, so the length
            // is bounded instead of relying on a terminator. The pregap given for the first track
            // is ignored and 0 is used.
            tracks.push_back({std::string(track.path, strnlen(track.path, sizeof(track.path))),
                              static_cast<uint32_t>(i == 0 ? 0 : track.pregapFrames)});
        }
    } else if (list != nullptr) {
        return CallErrors(errorText, errorSize, systemError, cdb).Fail(EN_RANGE, "An audio CD holds 1 to 99 tracks");
    }
    return WriteTracks(PREFIX_ARGS, tracks, false);
}

static int32_t WriteTable(CUTLANE_DRIVE_PREFIX, const AudioTrackTable* table)
{
    std::vector<AudioSource> tracks;
    // The count is checked before the loop, so the loop never reads past 99 entries. A null table
    // skips both and passes on an empty list.
    if (table != nullptr && (table->count <= 0 || table->count > 99))
        return CallErrors(errorText, errorSize, systemError, cdb).Fail(EN_RANGE, "An audio CD holds 1 to 99 tracks");
    for (int32_t i = 0; table != nullptr && i < table->count; ++i) {
        const AudioTableEntry& entry = table->entries[i];
        // The table form takes no pregaps from the caller, so each track gets 0, unlike the
        // session list above.
        tracks.push_back({std::string(entry.path, strnlen(entry.path, sizeof(entry.path))), 0});
    }
    return WriteTracks(PREFIX_ARGS, tracks, false);
}

int32_t CUTLANE_CALL Cutlane_WriteAudioDiscAtOncePQ(CUTLANE_DRIVE_PREFIX, const AudioTrackTable* table, int32_t,
                                                    int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return WriteTable(PREFIX_ARGS, table);
}

int32_t CUTLANE_CALL Cutlane_WriteAudioDiscAtOnceRawPW(CUTLANE_DRIVE_PREFIX, const AudioTrackTable* table, int32_t,
                                                       int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return WriteTable(PREFIX_ARGS, table);
}

int32_t CUTLANE_CALL Cutlane_WriteImage(CUTLANE_DRIVE_PREFIX, const char* path, int32_t, int32_t, int32_t, int32_t,
                                        int32_t)
{
    return OnDrive(PREFIX_ARGS, [=](Drive& d, CallErrors& errors) -> int32_t {
        // Checked inside OnDrive, so a bad handle is reported ahead of a missing path.
        if (path == nullptr)
            return errors.Fail(EN_INVALID_INPUT_PARAMETER, "No image");
        d.abort = false;
        return WriteImageFile(d, path, errors);
    });
}

int32_t CUTLANE_CALL Cutlane_CdvdBurnerGrabber_SessionAtOnceVCDfromCUE(CUTLANE_DRIVE_PREFIX, const char*, int32_t,
                                                                       int32_t, int32_t)
{
    // Goes through OnDrive even though it writes nothing, so that a bad handle still gets its own
    // error.
    return OnDrive(PREFIX_ARGS, [](Drive&, CallErrors& errors) -> int32_t {
        return errors.Fail(EN_NOT_IMPLEMENTED, "Video CDs from a cue sheet are not written");
    });
}

int32_t CUTLANE_CALL Cutlane_ReadDiscToImage(CUTLANE_DRIVE_PREFIX, const char* path, uint32_t, int32_t, int32_t,
                                             int32_t, int32_t)
{
    // OnDrive and not OnDisc, so ReadDiscImage itself has to deal with an empty drive or a faulty
    // disc.
    return OnDrive(PREFIX_ARGS, [=](Drive& d, CallErrors& errors) -> int32_t {
        if (path == nullptr)
            return errors.Fail(EN_INVALID_INPUT_PARAMETER, "No image");
        d.abort = false;
        return ReadDiscImage(d, path, errors);
    });
}

int32_t CUTLANE_CALL Cutlane_CloseSession(CUTLANE_DRIVE_PREFIX)
{
    return OnDisc(PREFIX_ARGS, [](Drive& d, const DiscState& disc, CallErrors&) -> int32_t {
        // Only an appendable disc changes; a blank or an already complete one is left as it is,
        // and the call still succeeds.
        if (disc.status == DISC_APPENDABLE)
            WriteStatus(d.recorder, DISC_COMPLETE);
        return EN_SUCCESS;
    });
}

int32_t CUTLANE_CALL Cutlane_Eject(CUTLANE_DRIVE_PREFIX)
{
    return OnDrive(PREFIX_ARGS, [](Drive& d, CallErrors&) -> int32_t {
        // The disc stays in; [Tray] Ejections in its "disc.ini" counts the ejects.
        const std::string ini = d.recorder.File("disc.ini");
        // WritePrivateProfileStringA would create a missing file, so a disc without "disc.ini" is
        // ejected uncounted. A file that has no count yet starts from 0 and gets 1.
        if (GetFileAttributesA(ini.c_str()) != INVALID_FILE_ATTRIBUTES) {
            const UINT count = GetPrivateProfileIntA("Tray", "Ejections", 0, ini.c_str());
            WritePrivateProfileStringA("Tray", "Ejections", std::to_string(count + 1).c_str(), ini.c_str());
        }
        return EN_SUCCESS;
    });
}

int32_t CUTLANE_CALL Cutlane_Erase(CUTLANE_DRIVE_PREFIX, int32_t mode)
{
    return OnDrive(PREFIX_ARGS, [=](Drive& d, CallErrors& errors) -> int32_t {
        d.abort = false;
        // The mode is passed on unchecked, and whether there is a disc to erase is likewise left
        // to Erase.
        return Erase(d, mode, errors);
    });
}

int32_t CUTLANE_CALL Cutlane_GetTrackInformation(CUTLANE_DRIVE_PREFIX, int32_t, TrackInformation* block)
{
    return OnDisc(PREFIX_ARGS, [=](Drive& d, const DiscState& disc, CallErrors& errors) -> int32_t {
        if (block == nullptr)
            return errors.Fail(EN_INVALID_INPUT_PARAMETER, "No block");
        const uint32_t capacity = static_cast<uint32_t>(disc.capacity / IsoImage::kSector);
        // Rounded up, because a partly filled sector is used up: two sectors and one byte count as
        // three blocks.
        const uint32_t recorded = static_cast<uint32_t>((RecordedBytes(d.recorder) + IsoImage::kSector - 1) /
                                                        IsoImage::kSector);
        // The test keeps the unsigned subtraction from wrapping. With a capacity of 1000 blocks,
        // 300 recorded leave 700, while 1001 give 0 and not 4294967295. A complete disc has
        // nothing free, whatever its size.
        const uint32_t free = disc.status == DISC_COMPLETE || recorded > capacity ? 0 : capacity - recorded;
        // The numbers go to byte offsets in the block, in the byte order of the machine; the other
        // bytes keep what the caller had in them.
        memcpy(block->bytes + TrackInformation::RECORDED_BLOCKS, &recorded, 4);
        memcpy(block->bytes + TrackInformation::FREE_BLOCKS, &free, 4);
        return EN_SUCCESS;
    });
}

int32_t CUTLANE_CALL Cutlane_GetDiscInformation(CUTLANE_DRIVE_PREFIX, DiscInformation* block)
{
    return OnDisc(PREFIX_ARGS, [=](Drive&, const DiscState& disc, CallErrors& errors) -> int32_t {
        if (block == nullptr)
            return errors.Fail(EN_INVALID_INPUT_PARAMETER, "No block");
        block->bytes[DiscInformation::STATUS] = disc.status;
        block->bytes[DiscInformation::ERASABLE] = disc.erasable ? 1 : 0;
        // Rounded down, unlike the recorded blocks above, because a part of a sector cannot be
        // written to.
        const uint32_t capacity = static_cast<uint32_t>(disc.capacity / IsoImage::kSector);
        memcpy(block->bytes + DiscInformation::CAPACITY_BLOCKS, &capacity, 4);
        return EN_SUCCESS;
    });
}

int32_t CUTLANE_CALL Cutlane_GetMediaType(uint32_t drive)
{
    const auto found = FindDrive(drive);
    // A bad handle and an empty drive both end as MEDIA_NONE, so the caller cannot tell them
    // apart. The fault of a disc is not looked at, and its type is still returned.
    const auto disc = found ? ReadDisc(found->recorder) : std::nullopt;
    return disc ? disc->mediaType : MEDIA_NONE;
}

int32_t CUTLANE_CALL Cutlane_Abort(uint32_t drive)
{
    const auto found = FindDrive(drive);
    if (!found)
        return EN_INVALID_INPUT_PARAMETER;
    // Only sets the flag and returns without waiting, so success does not mean that the job has
    // stopped. The write, image and erase calls clear the flag when they start, so an abort made
    // before them has no effect on them.
    found->abort = true;
    return EN_SUCCESS;
}

}  // extern "C"
