// The disc-copy engine "Zelhorn.dll" as its callers see it: the entry points
// bound by name, their C function types, the operation record handed to
// InitOperateDialog, the device records and the device manager.
//
// Every entry point is a plain C function (__cdecl: the caller removes the
// arguments), exported without decoration on both architectures.
//
// One operation at a time: InitOperateDialog prepares it from the record,
// DumpingProcedure (read the source disc into the image) or
// RecordingProcedure (write the image to the blank destination disc) runs it
// on the calling thread, ToggleCancelClose afterwards closes it. A
// ToggleCancelClose from another thread while the operation is prepared or
// running cancels it: the procedure ends without leaving a part of an image
// or of a disc behind. GetFailedCount is 0 after an operation that succeeded.
//
// The image is the path of the record (".xmd"), the raw bytes of the disc,
// and its description beside it: the path with the extension ".xmd" replaced
// by ".xmf" (appended when the path has another extension).
#pragma once

#include <cstddef>
#include <cstdint>

#define ZELHORN_CALL __cdecl

namespace ZelhornLib {

struct ZelhornDevice;

// The operations of a device record.
struct ZelhornDeviceOperations
{
    // Blanks a rewritable disc (the program passes 1, 1); 1 when erased, else 0.
    int32_t(ZELHORN_CALL* Erase)(ZelhornDevice* device, int32_t quick, int32_t eject);
};

// One drive of the engine. The engine owns the records; they stay valid
// until the device manager is deleted, or a rescan no longer finds the drive.
struct ZelhornDevice
{
    union
    {
        const ZelhornDeviceOperations* operations;
        uint64_t operationsSlot;  // eight bytes on both architectures
    };
    uint8_t address[4];  // SCSI port, path, target, lun
    uint8_t reserved1[322];
    uint8_t capabilities1[2];  // bytes 334 and 335, written by the program
    uint8_t reserved2[20];
    uint8_t capabilities2[2];  // bytes 356 and 357, written by the program
    uint8_t reserved3[2];
};
static_assert(offsetof(ZelhornDevice, address) == 8);
static_assert(offsetof(ZelhornDevice, capabilities1) == 334);
static_assert(offsetof(ZelhornDevice, capabilities2) == 356);
static_assert(sizeof(ZelhornDevice) == 360);

struct ZelhornDeviceList
{
    ZelhornDevice** devices;
    int32_t count;
};

// The handle of InitDeviceManager.
struct ZelhornDeviceManager
{
    uint8_t reserved[140];
    ZelhornDeviceList* list;
};

#if defined(_WIN64)
static_assert(offsetof(ZelhornDeviceList, count) == 8);
static_assert(offsetof(ZelhornDeviceManager, list) == 144);
static_assert(sizeof(ZelhornDeviceManager) == 152);
#else
static_assert(offsetof(ZelhornDeviceList, count) == 4);
static_assert(offsetof(ZelhornDeviceManager, list) == 140);
static_assert(sizeof(ZelhornDeviceManager) == 144);
#endif

// Byte 36 of ZelhornOperation.
enum ZelhornOperationKind : uint8_t { OPERATION_DUMP = 0, OPERATION_RECORD = 1 };

// The operation record. Pointers are four bytes on i686 and eight on x86_64,
// so the fields from byte 40 on lie where each architecture's alignment puts
// them.
struct ZelhornOperation
{
    uint8_t flags[10];  // 1, 0, 0, 0, 1, 1, 0, 1, 1, 0
    uint8_t kept[6];    // left as they are by the program
    int32_t zero1[5];
    uint8_t operation;  // ZelhornOperationKind
    uint8_t one;
    uint8_t reserved[2];
    ZelhornDevice* source;  // null when the source is not one of the engine's devices
    ZelhornDevice* destination;
    uint16_t zero2;
    uint16_t mode;          // the program's mode choice
    const char* imagePath;  // the ".xmd" image, zero-terminated
    uint32_t colour1;       // 0xFFFFFF
    uint32_t colours[4];    // 0xFF00FF each
    int32_t five;           // 5
};
static_assert(offsetof(ZelhornOperation, zero1) == 16);
static_assert(offsetof(ZelhornOperation, operation) == 36);
static_assert(offsetof(ZelhornOperation, one) == 37);
static_assert(offsetof(ZelhornOperation, source) == 40);
#if defined(_WIN64)
static_assert(offsetof(ZelhornOperation, destination) == 48);
static_assert(offsetof(ZelhornOperation, zero2) == 56);
static_assert(offsetof(ZelhornOperation, mode) == 58);
static_assert(offsetof(ZelhornOperation, imagePath) == 64);
static_assert(offsetof(ZelhornOperation, colour1) == 72);
static_assert(offsetof(ZelhornOperation, colours) == 76);
static_assert(offsetof(ZelhornOperation, five) == 92);
static_assert(sizeof(ZelhornOperation) == 96);
#else
static_assert(offsetof(ZelhornOperation, destination) == 44);
static_assert(offsetof(ZelhornOperation, zero2) == 48);
static_assert(offsetof(ZelhornOperation, mode) == 50);
static_assert(offsetof(ZelhornOperation, imagePath) == 52);
static_assert(offsetof(ZelhornOperation, colour1) == 56);
static_assert(offsetof(ZelhornOperation, colours) == 60);
static_assert(offsetof(ZelhornOperation, five) == 76);
static_assert(sizeof(ZelhornOperation) == 80);
#endif

// Why the last operation failed (GetLastResult).
enum ZelhornResult : int32_t {
    RESULT_OK = 0,
    RESULT_NOT_PREPARED = 1,  // no InitOperateDialog before the procedure
    RESULT_NO_DEVICE = 2,     // the record names none of the engine's devices
    RESULT_NO_DISC = 3,
    RESULT_EMPTY_DISC = 4,    // the source disc holds nothing to read
    RESULT_NOT_BLANK = 5,     // the destination disc is not blank
    RESULT_TOO_SMALL = 6,     // the destination disc has no room for the image
    RESULT_WRONG_MEDIUM = 7,  // an audio CD's image on a disc that is not a CD
    RESULT_NO_IMAGE = 8,      // the image is missing, cut or not described
    RESULT_CANCELLED = 9,
    RESULT_FILE_ERROR = 10,  // a file could not be read or written
};

// Bits of SupportedWritingMode's answer.
enum ZelhornWritingMode : int32_t { WRITES_DATA = 1, WRITES_AUDIO = 2 };

// The entry points, in the order the program binds them.
typedef ZelhornDeviceManager*(ZELHORN_CALL* InitDeviceManagerFn)();
typedef void(ZELHORN_CALL* DeleteDeviceManagerFn)();
typedef void(ZELHORN_CALL* InitOperateDialogFn)(const ZelhornOperation* operation);
typedef void(ZELHORN_CALL* DeleteOperateDialogFn)();
typedef void(ZELHORN_CALL* RescanDevicesFn)();
typedef void(ZELHORN_CALL* RecordingProcedureFn)();
typedef void(ZELHORN_CALL* DumpingProcedureFn)();
// name: 255 characters; empty for a record the engine does not know.
typedef void(ZELHORN_CALL* GetDeviceNameFn)(ZelhornDevice* device, int32_t one, int32_t one2, char* name);
// ZelhornWritingMode bits of the disc in the drive; 0 without a writable disc.
typedef int32_t(ZELHORN_CALL* SupportedWritingModeFn)(ZelhornDevice* device);
// The tracks of an image (1 for a data disc), -1 when it is not readable.
typedef int32_t(ZELHORN_CALL* GetImageInfoListFn)(const char* imagePath);
typedef int32_t(ZELHORN_CALL* GetFailedCountFn)();
typedef void(ZELHORN_CALL* ToggleCancelCloseFn)();
typedef void(ZELHORN_CALL* BringToTopFn)();
typedef void(ZELHORN_CALL* SetResourceFn)(void* resourceModule);

// Beyond the program's fourteen: the state of the running operation.
// ZelhornResult of the last operation.
typedef int32_t(ZELHORN_CALL* GetLastResultFn)();
// Percent done of the running or last operation.
typedef int32_t(ZELHORN_CALL* GetProgressFn)();

}  // namespace ZelhornLib
