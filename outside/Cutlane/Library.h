// What every export of the library shares: the open drives and trees by
// handle, the error record of a call, and the events.
#pragma once

#include "Cutlane.h"
#include "FileTree.h"
#include "IsoImage.h"
#include "VirtualRecorders.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace cutlane {

struct Drive
{
    Recorder recorder;
    CutlaneLib::Callback callback = nullptr;
    void* user = nullptr;
    std::atomic<bool> abort{false};
    bool bufferUnderrunProtection = true;
    uint32_t readSpeed = 0xFFFF;  // KB/s; 0xFFFF: the maximum
    uint32_t writeSpeed = 0xFFFF;
};

struct Tree
{
    FileTree items;
    CutlaneLib::Callback callback = nullptr;
    void* user = nullptr;
    std::atomic<bool> abort{false};
    std::string label = "CDROM";
    std::string systemText = "Cutlane";
    std::string publisher;
    std::unique_ptr<IsoImage> image;  // laid out by PrepareImage
    uint64_t readPosition = 0;
};

uint32_t AddDrive(std::shared_ptr<Drive> drive);
uint32_t AddTree(std::shared_ptr<Tree> tree);
std::shared_ptr<Drive> FindDrive(uint32_t handle);
std::shared_ptr<Tree> FindTree(uint32_t handle);
// Forgets a drive or tree handle; false when it is neither.
bool CloseHandleOf(uint32_t handle);

// The error outputs of one call; each starts cleared.
class CallErrors
{
public:
    CallErrors(char* text, int32_t size, uint32_t* systemError, CutlaneLib::CDB_FAILURE_INFORMATION* cdb = nullptr);
    int32_t Fail(int32_t en, const char* message, unsigned long systemError = 0);
    // EN_SCSI_CDB_FAILED as a drive without a disc answers TEST UNIT READY.
    int32_t NoMedium();
    void SetSystemError(uint32_t value);

private:
    char* m_text;
    int32_t m_size;
    uint32_t* m_systemError;
    CutlaneLib::CDB_FAILURE_INFORMATION* m_cdb;
};

// Events 11 and 12 with the two counts.
// Progress of an operation (event 11).
void RaiseProgress(CutlaneLib::Callback callback, void* user, int64_t done, int64_t total);
// Progress of a data transfer: event 11 in bytes, event 12 in blocks of kTransferBlock bytes.
constexpr int64_t kTransferBlock = 2048;
void RaiseTransferProgress(CutlaneLib::Callback callback, void* user, int64_t doneBytes, int64_t totalBytes);

}  // namespace cutlane
