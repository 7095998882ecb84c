// The disc-recording library "Cutlane.dll" as its callers see it: exports by
// ordinal (and five by name), their C function types, the event codes with
// what their two pointers carry, the EN result codes and the records passed.
//
// Every function is a plain C function (__cdecl: the caller removes the
// arguments), on both architectures. Functions answer an EN code unless said
// otherwise. Most drive functions start with the "error prefix": drive handle,
// error text buffer, its size (1024), pointer to the system-error word,
// pointer to the CDB_FAILURE_INFORMATION. File-tree functions start with the
// shorter prefix: tree handle, error text, its size, system-error word.
// Texts are in the system's ANSI code page; paths are full paths.
// Events are delivered on the thread that made the call, while it runs.
#pragma once

#include <cstddef>
#include <cstdint>

#define CUTLANE_CALL __cdecl

namespace CutlaneLib {

// EN codes.
enum EN : int32_t {
    EN_SUCCESS = 0,
    EN_FAILURE = 1,
    EN_INVALID_INPUT_PARAMETER = 2,
    EN_INVALID_STATE = 3,
    EN_MEMORY_ALLOCATION_FAILED = 4,
    EN_SYSTEM_CALL_FAILED = 5,
    EN_SCSI_TRANSPORT_FAILED = 6,
    EN_SCSI_DEVICE_BUSY = 7,
    EN_SCSI_CDB_FAILED = 8,
    EN_SCSI_DEVICE_INVALID_TYPE = 9,
    EN_INVALID_RESPONSE = 10,
    EN_BUFFER_UNDERRUN = 11,
    EN_INVALID_EXCEPTION = 12,
    EN_ACCESS_TO_FEATURE_DENIED = 13,
    EN_USER_EXCEPTION = 14,  // the call was aborted
    EN_PATH_TOO_LONG = 15,
    EN_UNDER_CONSTRUCTION = 16,
    EN_NOT_FOUND = 17,
    EN_FILE_TOO_BIG = 18,  // also: the disc has no room for it
    EN_NOT_IMPLEMENTED = 19,
    EN_RANGE = 20,
};

// Event codes of the callback, and what p1 and p2 point to.
enum Event : int32_t {
    EVENT_DEVICE_FOUND = 10,       // p1: DeviceFoundRecord
    EVENT_PROGRESS = 11,           // p1: int64 total, p2: int64 done (bytes)
    EVENT_TRANSFER_PROGRESS = 12,  // p1: int64 total, p2: int64 done (blocks of 2048 bytes)
    EVENT_PROGRESS32 = 13,         // p1: uint32 total, p2: uint32 done
    EVENT_RATE_RESET = 25,         // no pointers
};

// Media-type codes of GetMediaType.
enum MediaType : int32_t {
    MEDIA_NONE = 0,
    MEDIA_CD_ROM = 1,
    MEDIA_CD_R = 2,
    MEDIA_CD_RW = 3,
    MEDIA_DVD_ROM = 4,
    MEDIA_DVD_R = 5,
    MEDIA_DVD_RW = 6,
    MEDIA_DVD_RW_RESTRICTED = 7,
    MEDIA_DVD_PLUS_RW = 8,
    MEDIA_DVD_RAM = 9,
    MEDIA_DVD_PLUS_R = 13,
    MEDIA_DVD_PLUS_R_DL = 14,
    MEDIA_DVD_PLUS_RW_DL = 15,
    MEDIA_BD_R = 17,
    MEDIA_BD_RE = 19,
    MEDIA_DVD_R_DL = 20,
    MEDIA_DVD_R_DL_JUMP = 21,
};

// Disc status, byte 1 of DiscInformation.
enum DiscStatus : uint8_t { DISC_BLANK = 0, DISC_APPENDABLE = 1, DISC_COMPLETE = 2, DISC_OTHER = 3 };

// Erase modes of ordinal 3017.
enum EraseMode : int32_t { ERASE_FULL = 0, ERASE_QUICK = 1 };

// Event 10: a device of the scan.
struct DeviceFoundRecord
{
    uint8_t kind;        // 5: CD/DVD device
    uint8_t address[4];  // port, path, target, LUN
};
static_assert(sizeof(DeviceFoundRecord) == 5);

// Filled when a call ends with EN_SCSI_CDB_FAILED.
struct CDB_FAILURE_INFORMATION
{
    uint8_t valid;
    uint8_t cdbLength;
    uint8_t cdb[16];
    uint8_t senseLength;
    uint8_t sense[32];
    uint8_t transportStatus;
    uint8_t targetStatus;
    uint8_t hostAdapterStatus;
};
static_assert(sizeof(CDB_FAILURE_INFORMATION) == 54);
static_assert(offsetof(CDB_FAILURE_INFORMATION, senseLength) == 18);
static_assert(offsetof(CDB_FAILURE_INFORMATION, transportStatus) == 51);

// Ordinal 3019. Bytes not named are 0.
struct DiscInformation
{
    uint8_t bytes[33];
    static constexpr size_t STATUS = 1;           // DiscStatus
    static constexpr size_t ERASABLE = 3;         // non-zero when erasable
    static constexpr size_t CAPACITY_BLOCKS = 4;  // uint32: 2048-byte blocks of an empty disc
};
static_assert(sizeof(DiscInformation) == 33);

// Ordinal 3018. Bytes not named are 0.
struct TrackInformation
{
    uint8_t bytes[28];
    static constexpr size_t RECORDED_BLOCKS = 16;  // uint32: 0 on an empty disc
    static constexpr size_t FREE_BLOCKS = 20;      // uint32
};
static_assert(sizeof(TrackInformation) == 28);

// The write-speed descriptor of the named write-speed exports.
struct WriteSpeedDescriptor
{
    uint8_t flags;
    uint8_t reserved[3];
    uint32_t endBlock;
    uint32_t readSpeed;   // KB/s
    uint32_t writeSpeed;  // KB/s, at byte 12
};
static_assert(sizeof(WriteSpeedDescriptor) == 16);
static_assert(offsetof(WriteSpeedDescriptor, writeSpeed) == 12);

#pragma pack(push, 1)
// One track of SaoTrackList.
struct SaoTrack
{
    uint8_t kind;  // 1: audio
    uint8_t reserved1[2];
    int32_t reserved2;
    int32_t pregapFrames;  // 75 frames a second; 0 for the first track
    int32_t reserved3;
    char path[264];  // WAV file
    int32_t reserved4;
    int32_t reserved5;
};
static_assert(sizeof(SaoTrack) == 287);
static_assert(offsetof(SaoTrack, path) == 15);

// Ordinal 3012: a session-at-once audio CD, at most 99 tracks.
struct SaoTrackList
{
    int32_t count;
    SaoTrack tracks[99];
    uint8_t reserved1[2];
    uint8_t notSingle;  // 0 unless one track
    int32_t single;     // 2 for exactly one track
    uint8_t reserved2[280];
    int32_t reserved3;
    int32_t reserved4;
};
static_assert(offsetof(SaoTrackList, notSingle) == 28419);
static_assert(offsetof(SaoTrackList, single) == 28420);
static_assert(offsetof(SaoTrackList, reserved3) == 28704);
static_assert(sizeof(SaoTrackList) == 28712);

// One entry of AudioTrackTable.
struct AudioTableEntry
{
    uint8_t reserved1[8];
    char path[260];  // WAV file
    uint8_t reserved2[4];
    uint8_t flags[2];
    uint8_t reserved3[4];
};
static_assert(sizeof(AudioTableEntry) == 278);

// Ordinals 3038 and 3039: a disc-at-once audio CD, at most 100 tracks.
struct AudioTrackTable
{
    int32_t count;
    AudioTableEntry entries[100];
    int32_t reserved;
};
static_assert(sizeof(AudioTrackTable) == 27808);
#pragma pack(pop)

// The callback handed to Scan, Open and CreateTree.
typedef void(CUTLANE_CALL* Callback)(int32_t event, void* user, void* p1, void* p2);

// Module functions.
enum ModuleOrdinal {
    ORD_SCAN = 1001,
    ORD_CLOSE = 1002,  // closes a drive or a tree handle
    ORD_QUERY_DEVICE_NAME = 1003,
};
typedef int32_t(CUTLANE_CALL* ScanFn)(int32_t five, int32_t zero, Callback callback, void* user);
typedef int32_t(CUTLANE_CALL* CloseFn)(uint32_t* handle);
// name: 260 bytes; "E:" when the device has a drive letter, else a device path.
typedef int32_t(CUTLANE_CALL* QueryDeviceNameFn)(int32_t port, int32_t path, int32_t target, int32_t lun, char* name);
// "Cutlane_GetWAVSize": the PCM bytes of a 44.1 kHz 16-bit stereo WAV file;
// the system-error word is 1 when the size is valid.
typedef int32_t(CUTLANE_CALL* GetWavSizeFn)(const char* path, char* errorText, int32_t errorSize, uint32_t* systemError,
                                            uint32_t* size);

// File trees.
enum TreeOrdinal {
    ORD_TREE_CREATE = 2000,
    ORD_TREE_GET_DEPTH = 2001,
    ORD_TREE_SET_VOLUME = 2002,
    ORD_TREE_GET_IMAGE_SIZE = 2004,
    ORD_TREE_READ_IMAGE_CHUNK = 2005,
    ORD_TREE_PREPARE_IMAGE = 2006,
    ORD_TREE_ADD_ITEM = 2007,
    ORD_TREE_ABORT = 2009,
    ORD_TREE_GET_ROOT = 2010,
    ORD_TREE_GET_FIRST_CHILD = 2011,
    ORD_TREE_GET_NEXT = 2012,
    ORD_TREE_GET_ITEM_INFO = 2014,
};
#define CUTLANE_TREE_PREFIX uint32_t tree, char *errorText, int32_t errorSize, uint32_t *systemError
typedef int32_t(CUTLANE_CALL* TreeCreateFn)(uint32_t* tree, char* errorText, int32_t errorSize, uint32_t* systemError,
                                            Callback callback, void* user, int32_t one, int32_t zero1, int32_t zero2,
                                            int32_t one2);
// The directory levels of the tree (the answer, not an EN code).
typedef int32_t(CUTLANE_CALL* TreeGetDepthFn)(uint32_t tree);
// Names the volume (label up to 32 characters, the second and third texts
// its system and publisher); the image is laid out by PrepareImage.
typedef int32_t(CUTLANE_CALL* TreeSetVolumeFn)(CUTLANE_TREE_PREFIX, int32_t zero, int32_t depth, int32_t one,
                                               const char* label, const char* systemText, const char* publisher);
// The low 32 bits of the image size in bytes (the answer), the high ones in *high.
typedef uint32_t(CUTLANE_CALL* TreeGetImageSizeFn)(uint32_t tree, uint32_t* high);
// The next size bytes of the laid-out image (raises EVENT_PROGRESS).
typedef int32_t(CUTLANE_CALL* TreeReadImageChunkFn)(CUTLANE_TREE_PREFIX, uint32_t size, void* buffer);
// Lays out the image and starts reading at its first byte.
typedef int32_t(CUTLANE_CALL* TreePrepareImageFn)(CUTLANE_TREE_PREFIX);
// Adds the file or folder source (null: an empty folder) as name under the
// node *node (0: the top level); a folder brings its contents. *node then
// holds the new item's node.
typedef int32_t(CUTLANE_CALL* TreeAddItemFn)(CUTLANE_TREE_PREFIX, const char* source, const char* name, int32_t two,
                                             uint32_t* node);
// From any thread: the tree's running or next image read fails with EN_USER_EXCEPTION.
typedef int32_t(CUTLANE_CALL* TreeAbortFn)(uint32_t tree);
// Nodes (the answer); 0 when there is none.
typedef uint32_t(CUTLANE_CALL* TreeGetRootFn)(uint32_t tree);
typedef uint32_t(CUTLANE_CALL* TreeGetFirstChildFn)(uint32_t tree, uint32_t node);
typedef uint32_t(CUTLANE_CALL* TreeGetNextFn)(uint32_t tree, uint32_t parent, uint32_t node);
// Three 260-byte texts: the source path (empty for a folder without one),
// the name on the disc, and the path on the disc ("\folder\name").
typedef int32_t(CUTLANE_CALL* TreeGetItemInfoFn)(uint32_t tree, uint32_t node, char* source, char* name,
                                                 char* discPath);

// Drives.
enum DriveOrdinal {
    ORD_OPEN = 3000,
    ORD_GET_IDENTIFICATION = 3001,
    ORD_GET_CAPABILITIES = 3002,
    ORD_TEST_UNIT_READY = 3003,
    ORD_GET_BUP = 3004,
    ORD_SET_BUP = 3005,
    ORD_GET_SPEEDS = 3006,
    ORD_SET_SPEEDS = 3007,
    ORD_SEND_OPC = 3008,
    ORD_WRITE_TRACK_AT_ONCE = 3009,
    ORD_WRITE_AUDIO_TRACK = 3010,
    ORD_WRITE_AUDIO_SESSION_AT_ONCE = 3012,
    ORD_WRITE_IMAGE = 3013,
    ORD_CLOSE_SESSION = 3014,
    ORD_EJECT = 3015,
    ORD_ERASE = 3017,
    ORD_GET_TRACK_INFORMATION = 3018,
    ORD_GET_DISC_INFORMATION = 3019,
    ORD_GET_WRITE_MODES = 3022,
    ORD_READ_DISC_TO_IMAGE = 3026,
    ORD_GET_MEDIA_TYPE = 3031,
    ORD_ABORT = 3032,
    ORD_GET_CAPABILITIES_EX = 3036,
    ORD_WRITE_AUDIO_DISC_AT_ONCE_PQ = 3038,
    ORD_WRITE_AUDIO_DISC_AT_ONCE_RAW_PW = 3039,
    ORD_WRITE_DISC_AT_ONCE_PQ = 3040,
    ORD_WRITE_DISC_AT_ONCE_RAW_PW = 3041,
};
#define CUTLANE_DRIVE_PREFIX                                                                                           \
    uint32_t drive, char *errorText, int32_t errorSize, uint32_t *systemError, CDB_FAILURE_INFORMATION *cdb
typedef int32_t(CUTLANE_CALL* OpenFn)(uint32_t* drive, char* errorText, int32_t errorSize, uint32_t* systemError,
                                      CDB_FAILURE_INFORMATION* cdb, Callback callback, void* user, int32_t port,
                                      int32_t path, int32_t target, int32_t lun, int32_t openMode);
typedef int32_t(CUTLANE_CALL* GetIdentificationFn)(uint32_t drive, char* vendor, char* product, char* revision,
                                                   uint32_t* word);
// Read CD-R, CD-RW, DVD-ROM, DVD-R, DVD-RAM, (unused), (unused) and write
// CD-R, CD-RW, DVD-R, DVD-RAM flags, as capability flags 0-4 and 7-11.
typedef int32_t(CUTLANE_CALL* GetCapabilitiesFn)(uint32_t drive, uint8_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*,
                                                 uint8_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*);
// Read DVD+R, DVD+RW and write DVD+R, DVD+RW.
typedef int32_t(CUTLANE_CALL* GetCapabilitiesExFn)(uint32_t drive, uint8_t*, uint8_t*, uint8_t*, uint8_t*);
typedef int32_t(CUTLANE_CALL* DriveCallFn)(CUTLANE_DRIVE_PREFIX);  // TestUnitReady, SendOPC, CloseSession, Eject
typedef int32_t(CUTLANE_CALL* GetBupFn)(CUTLANE_DRIVE_PREFIX, uint8_t* enabled, uint8_t* supported);
typedef int32_t(CUTLANE_CALL* SetBupFn)(CUTLANE_DRIVE_PREFIX, int32_t on);
typedef int32_t(CUTLANE_CALL* GetSpeedsFn)(CUTLANE_DRIVE_PREFIX, uint32_t* currentRead, uint32_t* maximumRead,
                                           uint32_t* currentWrite, uint32_t* maximumWrite);
// KB/s; 0xFFFF: the drive's maximum.
typedef int32_t(CUTLANE_CALL* SetSpeedsFn)(CUTLANE_DRIVE_PREFIX, uint32_t read, uint32_t write);
// "Cutlane_CdvdBurnerGrabber_SetReadSpeed": *speed becomes the speed taken.
typedef int32_t(CUTLANE_CALL* SetReadSpeedFn)(CUTLANE_DRIVE_PREFIX, uint32_t* speed);
// "Cutlane_CdvdBurnerGrabber_GetWriteSpeedDescr": with a null buffer only
// *size (bytes) is set; else the WriteSpeedDescriptor is copied into buffer.
typedef int32_t(CUTLANE_CALL* GetWriteSpeedDescrFn)(CUTLANE_DRIVE_PREFIX, void* buffer, uint32_t* size);
// "Cutlane_CdvdBurnerGrabber_SetWriteSpeed": the system-error word becomes
// the speed taken.
typedef int32_t(CUTLANE_CALL* SetWriteSpeedFn)(CUTLANE_DRIVE_PREFIX, const void* descriptor);
// Track at once, session at once, track and session at once.
typedef int32_t(CUTLANE_CALL* GetWriteModesFn)(CUTLANE_DRIVE_PREFIX, uint8_t*, uint8_t*, uint8_t*, uint8_t*);
// 3009, 3040, 3041: the tree's image as a data track (tree, 1, simulate, 0, 1, 5).
typedef int32_t(CUTLANE_CALL* WriteTreeFn)(CUTLANE_DRIVE_PREFIX, uint32_t tree, int32_t one, int32_t simulate,
                                           int32_t zero, int32_t one2, int32_t five);
// 3010: one audio track, the session left open (path, 0, 0, 0, 1, 5).
typedef int32_t(CUTLANE_CALL* WriteAudioTrackFn)(CUTLANE_DRIVE_PREFIX, const char* path, int32_t, int32_t, int32_t,
                                                 int32_t, int32_t);
// 3012 (list, 0, 0, 0, 1, 5).
typedef int32_t(CUTLANE_CALL* WriteAudioSessionAtOnceFn)(CUTLANE_DRIVE_PREFIX, const SaoTrackList* tracks, int32_t,
                                                         int32_t, int32_t, int32_t, int32_t);
// 3038, 3039 (table, 0, 0, 0, 0, 1, 5).
typedef int32_t(CUTLANE_CALL* WriteAudioDiscAtOnceFn)(CUTLANE_DRIVE_PREFIX, const AudioTrackTable* tracks, int32_t,
                                                      int32_t, int32_t, int32_t, int32_t, int32_t);
// 3013: an ISO image file as the disc (path, 0, 1, 5, 0, 0).
typedef int32_t(CUTLANE_CALL* WriteImageFn)(CUTLANE_DRIVE_PREFIX, const char* path, int32_t, int32_t, int32_t, int32_t,
                                            int32_t);
// "Cutlane_CdvdBurnerGrabber_SessionAtOnceVCDfromCUE" (path, 0, 1, 1).
typedef int32_t(CUTLANE_CALL* SessionAtOnceVcdFromCueFn)(CUTLANE_DRIVE_PREFIX, const char* cuePath, int32_t, int32_t,
                                                         int32_t);
// 3026 (image path, block count, 3, flag, 0, 1).
typedef int32_t(CUTLANE_CALL* ReadDiscToImageFn)(CUTLANE_DRIVE_PREFIX, const char* imagePath, uint32_t blockCount,
                                                 int32_t three, int32_t flag, int32_t, int32_t);
typedef int32_t(CUTLANE_CALL* EraseFn)(CUTLANE_DRIVE_PREFIX, int32_t mode);
typedef int32_t(CUTLANE_CALL* GetTrackInformationFn)(CUTLANE_DRIVE_PREFIX, int32_t track, TrackInformation* block);
typedef int32_t(CUTLANE_CALL* GetDiscInformationFn)(CUTLANE_DRIVE_PREFIX, DiscInformation* block);
// The MediaType (the answer, not an EN code).
typedef int32_t(CUTLANE_CALL* GetMediaTypeFn)(uint32_t drive);
// From any thread: the drive's running write, erase or read ends with EN_USER_EXCEPTION.
typedef int32_t(CUTLANE_CALL* AbortFn)(uint32_t drive);

// "Marrowby.dll": 1 when the disc in the drive at that address is protected, else 0.
typedef int(CUTLANE_CALL* CheckForDvdProtectionFn)(int port, int path, int target, int lun);

}  // namespace CutlaneLib
