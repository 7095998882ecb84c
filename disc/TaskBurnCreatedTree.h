// The disc task that writes a compilation (a data disc from a file tree, or
// an audio CD from the tree's top-level files) and that erases a rewritable
// disc. A progress dialog's task manager runs it on its worker thread.
#pragma once

#include "CutlaneDevices.h"
#include "CutlaneFileTree.h"
#include "CutlaneTasks.h"

#include <cstdint>

class TaskBurnCreatedTree : public Cutlane::CutlaneTask
{
public:
    TaskBurnCreatedTree();
    ~TaskBurnCreatedTree() override;

    // 0 completed, 267014 cancelled by the user, E_FAIL when it failed: a
    // refusal, a write the recorder refused or a library error left standing.
    int Execute() override;

    // Library events 11 and 12: the current task's percent.
    void OnProgress(int64_t done, int64_t total) override;
    void OnTransferProgress(int64_t done, int64_t total) override;

    // The expected length of an erase in seconds; 0 for unknown media or a speed of 0.
    static int EstimateEraseSeconds(int mediaType, bool fullErase, DWORD speed);

    Cutlane::FileTree m_Tree;  // the page's tree handle, moved in before the task runs
    bool m_bAudioCD = false;
    bool m_bUseBUP = true;
    bool m_bEject = true;
    bool m_bEraseOnly = false;
    bool m_bQuickErase = true;
    bool m_bEraseWithoutQuestion = false;
    int32_t m_nPregap = 2;  // seconds between audio tracks
    int32_t m_nTrackCount = 0;
    CString m_sVolumeLabel;
    CString m_sProductName;
    uint32_t m_nDeviceAddress = 0;  // port in bits 31-24, path, target, lun in 7-0
    uint32_t m_nWriteSpeed = 0;     // KB/s; 0 leaves the drive's speed

private:
    // E_FAIL with the trace when the drive keeps an error text, the cancel
    // state when the user cancelled, else 0 (go on).
    int CheckDrive();
    // A preparing step's failure becomes a line; the task goes on.
    void ReportIfFailed(bool succeeded);
    // A line of the string that ends the task failed.
    int Refuse(UINT nID);
    // A writing call's failure becomes a line; the task fails, or ends
    // cancelled when the user's cancel stopped the call.
    int WriteFailed();
    int CloseSession();
    // No compilation to write, or more tracks than an audio CD holds.
    int RefuseEmptyCompilation(Cutlane::FileTree& tree);
    int Erase(int mediaType);
    // Buffer-underrun protection and the write speed.
    int PrepareDrive();
    int Write(Cutlane::FileTree& tree);

    Cutlane::GrabberHolder m_Holder;
};
