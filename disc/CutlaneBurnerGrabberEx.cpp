/*
 * Adds a shared device list and dialogs with the user to a drive. Identify takes a ready record
 * from the list where there is one and probes otherwise; EraseWithQuestions loops over the disc's
 * state, asks through Ask and erases through the base class. The state is read again each round,
 * because Ask gives up the lock while the user decides and the disc can be exchanged meanwhile.
 */
#include "CutlaneBurnerGrabberEx.h"

#include "CutlaneDevices.h"
#include "KorAppHelpers.h"
#include "KorTrace.h"

#include <afxwin.h>

#include <cstring>

using namespace CutlaneLib;

namespace Cutlane {

namespace {

// Leaves a held lock for its own life and takes it again.
class LockReleased
{
public:
    // The thread must hold the section exactly once: a critical section entered twice stays locked
    // after a single leave.
    explicit LockReleased(CRITICAL_SECTION* pSection) : m_pSection(pSection) { LeaveCriticalSection(m_pSection); }
    ~LockReleased() { EnterCriticalSection(m_pSection); }
    LockReleased(const LockReleased&) = delete;
    LockReleased& operator=(const LockReleased&) = delete;

private:
    CRITICAL_SECTION* m_pSection;
};

}  // namespace

HRESULT BurnerGrabberEx::Identify(const BYTE address[4])
{
    // The list first: its lock comes before the drive's.
    DeviceInfo record;
    if (!m_list.CopyRecord(address, record))
        return BurnerGrabber::Identify(address);
    KorScopedLock lock(&m_lock);
    m_info = record;
    return S_OK;
}

// A DVD-RAM is judged by the entries in its root folder, other media by the recorded blocks of the
// track. Failed track information counts as not empty, a failed file search as empty.
bool BurnerGrabberEx::IsDiscEmpty()
{
    KorScopedLock lock(&m_lock);
    if (GetMediaType() == MEDIA_DVD_RAM) {
        WIN32_FIND_DATAA found;
        HANDLE hFind = FindFirstFileA(m_info.drive + ":\\*.*", &found);
        if (hFind == INVALID_HANDLE_VALUE)
            return true;
        bool empty = true;
        do {
            if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0)
                empty = false;
        } while (empty && FindNextFileA(hFind, &found));
        FindClose(hFind);
        return empty;
    }
    TrackInformation track = {};
    if (!GetTrackInformation(&track))
        return false;
    uint32_t recorded;
    memcpy(&recorded, track.bytes + TrackInformation::RECORDED_BLOCKS, sizeof(recorded));
    return recorded == 0;
}

int BurnerGrabberEx::Ask(UINT nID, UINT nType)
{
    // Never a question while the drive is locked: the device-change thread
    // and other users wait for it.
    QuestionFn question = m_question;
    LockReleased unlocked(&m_lock);
    if (question)
        return question(nID, nType);
    return AfxMessageBox(LoadModuleString(nID), nType);
}

// Gives 0 when the disc was erased or nothing needs doing, and also when the question was skipped
// or the user's OK was only stored in pEraseWanted for the caller to act on.
int BurnerGrabberEx::EraseWithQuestions(bool* pEraseWanted, bool ask, bool eraseWithoutAsking, bool quick,
                                        bool eraseCompleteDisc)
{
    KorScopedLock lock(&m_lock);
    if (pEraseWanted != nullptr)
        *pEraseWanted = false;
    if (!quick)
        return Erase(ERASE_FULL) ? 0 : kEraseCancelled;

    enum Agreement { Cancelled, Skipped, Agreed, Told };
    // The user's answer to 30020; after OK the disc is looked at again,
    // since it may have changed while the drive was not locked.
    auto askToErase = [&]() {
        if (!ask)
            return Skipped;
        if (Ask(30020, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return Cancelled;
        if (pEraseWanted != nullptr) {
            *pEraseWanted = true;
            return Told;
        }
        return Agreed;
    };

    bool agreed = eraseWithoutAsking;
    for (;;) {
        if (GetOwner() != nullptr && GetOwner()->cancelRequested)
            return kEraseCancelled;
        if (!TestUnitReady()) {
            if (Ask(30066, MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY)
                return kEraseCancelled;
            continue;
        }
        DiscInformation disc = {};
        if (!GetDiscInformation(&disc))
            return TraceHResult(".\\CutlaneBurnerGrabberEx", __LINE__, E_FAIL);
        const BYTE status = disc.bytes[DiscInformation::STATUS];
        const bool erasable = disc.bytes[DiscInformation::ERASABLE] != 0;
        const int mediaType = GetMediaType();

        const bool completeRam = mediaType == MEDIA_DVD_RAM && status == DISC_COMPLETE;
        if (mediaType == MEDIA_DVD_PLUS_RW && status == DISC_BLANK)
            return 0;
        const bool questionFirst = completeRam || mediaType == MEDIA_DVD_PLUS_RW ||
                                   (status != DISC_BLANK && status != DISC_OTHER && erasable);
        if (questionFirst && !agreed) {
            switch (askToErase()) {
            case Cancelled:
                return kEraseCancelled;
            case Skipped:
            case Told:
                return 0;
            case Agreed:
                agreed = true;
                // Starts the next round of the for loop. A written, erasable DVD+RW then passes
                // the question with agreed set and reaches the quick erase.
                continue;
            }
        }
        // Agreement alone does not erase a complete DVD-RAM; without eraseCompleteDisc it stays as
        // it is and the answer is 0.
        if (completeRam && !eraseCompleteDisc)
            return 0;
        if (status == DISC_BLANK || status == DISC_OTHER)
            return 0;
        if (erasable)
            return Erase(ERASE_QUICK) ? 0 : kEraseCancelled;
        // Only a written disc that cannot be erased gets here; Retry examines whatever disc is
        // then in the drive.
        if (Ask(30100, MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY)
            return kEraseCancelled;
    }
}

}  // namespace Cutlane
