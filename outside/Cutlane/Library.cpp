/*
 * Keeps the tables that turn numeric handles into drives and trees, and fills the error and
 * progress outputs of a call. One mutex guards both tables and the handle counter, but not the
 * work done on an object once it is found. Lookups return shared pointers, so an object in use
 * stays alive after its handle is closed, until the last holder lets go.
 */
#include "Library.h"

#include <cstring>
#include <map>
#include <mutex>

namespace cutlane {

namespace {

std::mutex g_lock;
std::map<uint32_t, std::shared_ptr<Drive>> g_drives;
std::map<uint32_t, std::shared_ptr<Tree>> g_trees;
// Drives and trees draw on the same counter, so CloseHandleOf can try both tables without being
// told the kind. It is raised before use, which makes the first handle 0x101.
uint32_t g_lastHandle = 0x100;

}  // namespace

uint32_t AddDrive(std::shared_ptr<Drive> drive)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_drives[++g_lastHandle] = std::move(drive);
    return g_lastHandle;
}

uint32_t AddTree(std::shared_ptr<Tree> tree)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_trees[++g_lastHandle] = std::move(tree);
    return g_lastHandle;
}

std::shared_ptr<Drive> FindDrive(uint32_t handle)
{
    std::lock_guard<std::mutex> lock(g_lock);
    const auto found = g_drives.find(handle);
    return found == g_drives.end() ? nullptr : found->second;
}

std::shared_ptr<Tree> FindTree(uint32_t handle)
{
    std::lock_guard<std::mutex> lock(g_lock);
    const auto found = g_trees.find(handle);
    return found == g_trees.end() ? nullptr : found->second;
}

bool CloseHandleOf(uint32_t handle)
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_drives.erase(handle) + g_trees.erase(handle) > 0;
}

CallErrors::CallErrors(char* text, int32_t size, uint32_t* systemError, CutlaneLib::CDB_FAILURE_INFORMATION* cdb)
    : m_text(text), m_size(size), m_systemError(systemError), m_cdb(cdb)
{
    if (m_text != nullptr && m_size > 0)
        m_text[0] = '\0';
    SetSystemError(0);
    if (m_cdb != nullptr)
        memset(m_cdb, 0, sizeof(*m_cdb));
}

int32_t CallErrors::Fail(int32_t en, const char* message, unsigned long systemError)
{
    if (m_text != nullptr && m_size > 0) {
        // strncpy adds no null when the message fills the space, so the last byte is set below: a
        // size of 5 turns "Aborted" into "Abor".
        strncpy(m_text, message, static_cast<size_t>(m_size) - 1);
        m_text[m_size - 1] = '\0';
    }
    SetSystemError(systemError);
    return en;
}

int32_t CallErrors::NoMedium()
{
    if (m_cdb != nullptr) {
        m_cdb->valid = 1;
        m_cdb->cdbLength = 6;  // TEST UNIT READY
        m_cdb->senseLength = 18;
        // Sense data in the fixed format, for a current error.
        m_cdb->sense[0] = 0x70;
        m_cdb->sense[2] = 0x02;  // not ready
        // Ten bytes follow the first eight, which makes up the 18 in senseLength.
        m_cdb->sense[7] = 10;
        m_cdb->sense[12] = 0x3A;  // medium not present
        m_cdb->targetStatus = 2;  // check condition
    }
    return Fail(CutlaneLib::EN_SCSI_CDB_FAILED, "Medium not present");
}

void CallErrors::SetSystemError(uint32_t value)
{
    if (m_systemError != nullptr)
        *m_systemError = value;
}

void RaiseProgress(CutlaneLib::Callback callback, void* user, int64_t done, int64_t total)
{
    if (callback == nullptr)
        return;
    // The callback gets the total before the count done, the reverse of this function's
    // parameters. Both are passed as pointers to locals, valid just during the call.
    callback(CutlaneLib::EVENT_PROGRESS, user, &total, &done);
}

void RaiseTransferProgress(CutlaneLib::Callback callback, void* user, int64_t doneBytes, int64_t totalBytes)
{
    if (callback == nullptr)
        return;
    RaiseProgress(callback, user, doneBytes, totalBytes);
    // The total is rounded up and the count done is rounded down, so a block begun is not reported
    // as done: 4096 of 5000 bytes are 2 of 3 blocks.
    int64_t totalBlocks = (totalBytes + kTransferBlock - 1) / kTransferBlock;
    int64_t doneBlocks = doneBytes / kTransferBlock;
    callback(CutlaneLib::EVENT_TRANSFER_PROGRESS, user, &totalBlocks, &doneBlocks);
}

}  // namespace cutlane
