/*
 * Runs one burn or erase job on a disc recorder from start to end. Execute acquires the drive,
 * refuses a compilation that is empty or too long, waits for a ready disc, erases it if wanted,
 * prepares the drive and passes the tree to Write, which picks a writing method from the media
 * type and the modes the drive reports. The steps share m_Holder and use its grabber without a
 * null check, so they may run only while Execute holds the drive. A step returns 0 to go on; a
 * nonzero value ends Execute and becomes its result.
 */
#include "TaskBurnCreatedTree.h"

#include "CutlaneBurnerGrabberEx.h"
#include "KORVersionResource.h"
#include "KorAppHelpers.h"
#include "KorTrace.h"

#include <afxwin.h>

#include <memory>
#include <vector>

using Cutlane::BurnerGrabberEx;
using Cutlane::FileTree;

namespace {

constexpr int kCancelled = KOR::TaskCancelled;

// Report kinds of the task's lines.
constexpr int kInfo = 1;
constexpr int kWarning = 2;
constexpr int kFailure = 3;

// Texts of the refusals before anything is written.
constexpr UINT IDS_TOO_MANY_AUDIO_TRACKS = 30310;
constexpr UINT IDS_NOTHING_TO_RECORD = 30311;

constexpr int kMaxAudioTracks = 99;

// The source paths of the root's files, in order.
std::vector<CString> TopLevelFiles(FileTree& tree)
{
    std::vector<CString> paths;
    // A tree without a handle has no root to ask for, so it counts as having no files.
    if (tree.GetHandle() == 0)
        return paths;
    const uint32_t root = tree.GetRoot().first;
    // The error code is tested on each round, so a failing library call ends the walk and the
    // paths gathered so far are returned.
    for (uint32_t node = tree.GetFirstChild(root).first; node != 0 && tree.GetErrorCode() == 0;
         node = tree.GetNext(root, node).first) {
        CString source, name, discPath;
        if (!tree.GetItemInfo(node, source, name, discPath))
            break;
        paths.push_back(source);
    }
    return paths;
}

// One child of the root is enough to make a data disc worth writing, so nothing is counted.
bool HasItems(FileTree& tree)
{
    return tree.GetHandle() != 0 && tree.GetFirstChild(tree.GetRoot().first).first != 0;
}

// Vendor, product and revision, each trimmed, joined by blanks.
CString Identification(Cutlane::BurnerGrabber& drive)
{
    CString vendor, product, revision;
    drive.GetIdentification(vendor, product, revision);
    // An empty vendor or revision would leave a blank at the edge of the joined text; the last
    // Trim takes it off.
    CString text = vendor.Trim() + " " + product.Trim() + " " + revision.Trim();
    return text.Trim();
}

}  // namespace

// The profile name is only a default: m_sProductName is public and can be replaced before Execute
// passes it to SetVolume.
TaskBurnCreatedTree::TaskBurnCreatedTree() : m_Tree(this, &m_owner)
{
    if (const CWinApp* app = AfxGetApp(); app != nullptr && app->m_pszProfileName != nullptr)
        m_sProductName = app->m_pszProfileName;
}

TaskBurnCreatedTree::~TaskBurnCreatedTree() = default;

void TaskBurnCreatedTree::OnProgress(int64_t done, int64_t total)
{
    // A total of 0 or less sends nothing, which also keeps the division valid; 350 of 1400 gives
    // 25.0.
    if (total > 0)
        BroadcastProgress(static_cast<double>(done) * 100.0 / static_cast<double>(total), 0.0);
}

void TaskBurnCreatedTree::OnTransferProgress(int64_t done, int64_t total)
{
    OnProgress(done, total);
}

// Known types divide a fixed amount by the speed in whole numbers and add an allowance. A full
// erase of type 7 at speed 1385 gives 4582400 / 1385 = 3308, plus 600, so 3908 seconds; a quick
// one counts 120 at any nonzero speed. Type 6 ignores fullErase and halves the quotient: at 5540
// it gives 827 / 2 + 120 = 533.
int TaskBurnCreatedTree::EstimateEraseSeconds(int mediaType, bool fullErase, DWORD speed)
{
    if (speed == 0)
        return 0;
    const int s = static_cast<int>(speed);
    switch (mediaType) {
    case 3:
        return fullErase ? 665600 / s + 120 : 120;
    case 6:
        return 4582400 / s / 2 + 120;
    case 7:
    case 8:
        return fullErase ? 4582400 / s + 600 : 120;
    case 9:
        return fullErase ? 4582400 / s + 120 : 60;
    case 15:
        return fullErase ? 8294400 / s + 120 : 120;
    default:
        return 0;
    }
}

// An error text wins over a cancel: with both present the result is E_FAIL. The text goes only to
// the trace here, so a step whose failure the user should see reports it first, as ReportIfFailed
// does.
int TaskBurnCreatedTree::CheckDrive()
{
    const CString error = Cutlane::GetLastErrorText(m_Holder.grabber);
    if (!error.IsEmpty()) {
        KorTrace(KORTRACE_ALL, "Cutlane Error: '%s'\n", error.GetString());
        return E_FAIL;
    }
    return IsCancelRequested() || m_owner.cancelRequested ? kCancelled : 0;
}

void TaskBurnCreatedTree::ReportIfFailed(bool succeeded)
{
    if (!succeeded)
        AddReport(Cutlane::GetLastErrorText(m_Holder.grabber), kWarning);
}

int TaskBurnCreatedTree::Refuse(UINT nID)
{
    AddReportFromResource(nID, kFailure);
    return E_FAIL;
}

// The order is the reverse of CheckDrive's: a cancel wins over the error text, because a write
// stopped by the user also comes back as failed.
int TaskBurnCreatedTree::WriteFailed()
{
    AddReport(Cutlane::GetLastErrorText(m_Holder.grabber), kFailure);
    // A write that the recorder refused or could not finish failed; only the user's cancel cancels it.
    return IsCancelRequested() || m_owner.cancelRequested ? kCancelled : E_FAIL;
}

// The outcome is read through CheckDrive, so a close that leaves an error text behind ends the
// task as failed.
int TaskBurnCreatedTree::CloseSession()
{
    AddReportFromResource(30051, kInfo);
    m_Holder.grabber->CloseSession();
    return CheckDrive();
}

int TaskBurnCreatedTree::Execute()
{
    // The most significant byte comes first: 0x01000200 becomes {1, 0, 2, 0}, that is port 1, path
    // 0, target 2, lun 0.
    const BYTE address[4] = {static_cast<BYTE>(m_nDeviceAddress >> 24), static_cast<BYTE>(m_nDeviceAddress >> 16),
                             static_cast<BYTE>(m_nDeviceAddress >> 8), static_cast<BYTE>(m_nDeviceAddress)};
    if (!Cutlane::AcquireGrabber(address, m_Holder, this, &m_owner)) {
        // The hold object below does not exist yet, so this way out has to release the holder
        // itself.
        m_Holder.Release();
        return Refuse(30227);
    }
    // The drive's questions go to the manager while the task holds it.
    BurnerGrabberEx& drive = *m_Holder.grabber;
    drive.SetQuestionHandler([this](UINT nID, UINT nType) { return MessageBoxFromResource(nID, nType); });
    // Gives the drive back on every return below. The handler is cleared first, because it
    // captures this task and because the grabber is reached through the holder, which Release
    // gives up.
    struct Hold
    {
        Cutlane::GrabberHolder& holder;
        ~Hold()
        {
            holder.grabber->SetQuestionHandler(nullptr);
            holder.Release();
        }
    } hold{m_Holder};

    const CString identification = Identification(drive);
    const int mediaType = drive.GetMediaType();
    CString line;
    line.Format(" (%d-%s)", mediaType, KorGetProductVersion().GetString());
    AddReport(identification + line, kInfo);

    // Declared after hold, so the tree is destroyed before the drive is released.
    FileTree tree(this, &m_owner);
    tree.TakeOver(m_Tree);
    if (tree.GetHandle() != 0 && tree.GetDepth() > 8)
        AddReportFromResource(30068, kWarning);
    // This has to stay ahead of Erase: a refused compilation then ends the task while the disc's
    // old contents are still there.
    if (int end = RefuseEmptyCompilation(tree))
        return end;

    AddReportFromResource(30034, kInfo);
    // OK tests the drive again, so the user can insert a disc and go on, as often as needed.
    // Cancel in the box or a cancel request ends the loop.
    while (!drive.TestUnitReady()) {
        if (IsCancelRequested())
            return kCancelled;
        if (MessageBox(LoadModuleString(2117) + " " + identification, MB_OKCANCEL) != IDOK)
            return kCancelled;
    }

    if (int end = Erase(mediaType))
        return end;
    // An erase-only task ends here and does not reach PrepareDrive or Write, so the write speed
    // and the BUP setting have no effect on it.
    if (m_bEraseOnly) {
        if (m_bEject) {
            AddReportFromResource(30040, kInfo);
            ReportIfFailed(drive.Eject());
        }
        return CheckDrive();
    }
    if (int end = CheckDrive())
        return end;
    if (int end = PrepareDrive())
        return end;

    if (!m_bAudioCD && tree.GetHandle() != 0)
        tree.SetVolume(tree.GetDepth(), m_sVolumeLabel, m_sProductName, m_sProductName);
    const bool opc = drive.SendOPC();
    // A failed calibration is only a warning, but the CheckDrive below still ends the task when
    // the drive keeps an error text.
    AddReportFromResource(opc ? 30235 : 30236, opc ? kInfo : kWarning);
    if (int end = CheckDrive())
        return end;
    AddReportFromResource(30050, kInfo);
    if (int end = Write(tree))
        return end;

    if (m_bEject) {
        AddReportFromResource(30040, kInfo);
        ReportIfFailed(drive.Eject());
        if (int end = CheckDrive())
            return end;
    }
    return 0;
}

// A data compilation counts as 1 or 0 items, so the track limit can refuse only an audio CD: 99
// files pass, 100 do not. An erase-only task needs no tree.
int TaskBurnCreatedTree::RefuseEmptyCompilation(FileTree& tree)
{
    if (m_bEraseOnly)
        return 0;
    const size_t items = m_bAudioCD ? TopLevelFiles(tree).size() : (HasItems(tree) ? 1 : 0);
    if (items == 0)
        return Refuse(IDS_NOTHING_TO_RECORD);
    if (items > kMaxAudioTracks)
        return Refuse(IDS_TOO_MANY_AUDIO_TRACKS);
    return 0;
}

// An erase is reached in three ways: a full one once the user confirms it, a quick one after the
// drive's questions, or a quick one at once when m_bEraseWithoutQuestion is set. If the questions
// leave eraseWanted false, the result is 0 and the task goes on without erasing.
int TaskBurnCreatedTree::Erase(int mediaType)
{
    BurnerGrabberEx& drive = *m_Holder.grabber;
    bool eraseWanted = m_bEraseWithoutQuestion;
    if (!m_bQuickErase) {
        // A full erase is always confirmed, also when no question was wanted.
        if (MessageBoxFromResource(30020, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return kCancelled;
        eraseWanted = true;
    } else if (!m_bEraseWithoutQuestion) {
        const int result = drive.EraseWithQuestions(&eraseWanted, true, false, true, false);
        if (result == Cutlane::kEraseCancelled)
            return kCancelled;
        // A nonzero result ends the task in any case: with CheckDrive's code if it has one,
        // otherwise with the result itself.
        if (result != 0) {
            const int end = CheckDrive();
            return end != 0 ? end : result;
        }
    }
    if (!eraseWanted)
        return 0;

    // Zeroed, so that a speed GetSpeeds leaves unset leads to an estimate of 0 and not to a random
    // one.
    DWORD speeds[4] = {};
    drive.GetSpeeds(&speeds[0], &speeds[1], &speeds[2], &speeds[3]);
    BroadcastStepStarted(EstimateEraseSeconds(mediaType, !m_bQuickErase, speeds[3]));
    CString line;
    line.Format(LoadModuleString(30039), LoadModuleString(m_bQuickErase ? 30008 : 30009).GetString());
    AddReport(line, kInfo);
    const int result = drive.EraseWithQuestions(nullptr, false, true, m_bQuickErase, m_bEraseOnly);
    BroadcastStepEnded();
    // CheckDrive is asked first, so a cancelled erase that left an error text counts as failed.
    if (result == Cutlane::kEraseCancelled) {
        const int end = CheckDrive();
        return end != 0 ? end : kCancelled;
    }
    return 0;
}

int TaskBurnCreatedTree::PrepareDrive()
{
    BurnerGrabberEx& drive = *m_Holder.grabber;
    bool enabled = false;
    bool supported = false;
    ReportIfFailed(drive.GetBUP(&enabled, &supported));
    if (int end = CheckDrive())
        return end;
    if (supported) {
        ReportIfFailed(drive.SetBUP(m_bUseBUP));
        if (int end = CheckDrive())
            return end;
    }
    // Read again after SetBUP, so that the line reported below shows the state the drive gives and
    // not the one that was requested.
    ReportIfFailed(drive.GetBUP(&enabled, &supported));
    if (int end = CheckDrive())
        return end;

    if (m_nWriteSpeed != 0) {
        DWORD speed = m_nWriteSpeed;
        // Each call is tried only when the one before it failed, and the warning appears only when
        // all three did. SetWriteSpeed gets a pointer to a copy, so the second call still uses the
        // requested speed.
        if (!drive.SetWriteSpeed(&speed) && !drive.SetSpeeds(0xFFFF, m_nWriteSpeed) && !drive.SetSpeeds(0xFFFF, 0xFFFF))
            AddReport(Cutlane::GetLastErrorText(&drive), kWarning);
    }
    if (int end = CheckDrive())
        return end;

    CString line;
    line.Format(LoadModuleString(30048), LoadModuleString(enabled ? 30001 : 30002).GetString(),
                LoadModuleString(supported ? 30001 : 30002).GetString());
    AddReport(line, kInfo);
    return 0;
}

int TaskBurnCreatedTree::Write(FileTree& tree)
{
    BurnerGrabberEx& drive = *m_Holder.grabber;
    bool packet = false;
    bool sessionAtOnce = true;
    bool discAtOncePQ = true;
    bool discAtOnceRaw = true;
    // The position in the array ties a flag to its mode, so the order must stay. The values preset
    // above stand for any flag the call leaves untouched.
    bool* modes[4] = {&packet, &sessionAtOnce, &discAtOncePQ, &discAtOnceRaw};
    ReportIfFailed(drive.GetWriteModes(modes));
    if (int end = CheckDrive())
        return end;
    const int mediaType = drive.GetMediaType();
    if (int end = CheckDrive())
        return end;

    const CString discAtOnce = LoadModuleString(30237);
    if (m_bAudioCD) {
        if (mediaType > 3)
            return Refuse(30309);
        const std::vector<CString> files = TopLevelFiles(tree);
        // The default pregap of 2 seconds makes this false and leads to session-at-once if the
        // drive has it. A pregap of 0 with a track count other than 1 allows disc-at-once, where
        // RawPW is preferred to PQ.
        const bool discAtOnceAllowed = m_nPregap == 0 && m_nTrackCount != 1;
        if (discAtOnceAllowed && (discAtOnceRaw || discAtOncePQ)) {
            auto table = std::make_unique<CutlaneLib::AudioTrackTable>();
            for (const CString& path : files)
                Cutlane::AddAudioTableEntry(table.get(), path);
            AddReport(discAtOnce + (discAtOnceRaw ? " (RawPW)" : " (PQ)"), kInfo);
            const bool written = discAtOnceRaw ? drive.WriteAudioDiscAtOnceRawPW(table.get())
                                               : drive.WriteAudioDiscAtOncePQ(table.get());
            return written ? CheckDrive() : WriteFailed();
        }
        if (sessionAtOnce) {
            auto list = std::make_unique<CutlaneLib::SaoTrackList>();
            list->count = static_cast<int32_t>(files.size());
            for (size_t i = 0; i < files.size(); ++i) {
                // The index stays between 0 and 98, since RefuseEmptyCompilation has already
                // turned away more than 99 files.
                CutlaneLib::SaoTrack& track = list->tracks[i];
                track.kind = 1;
                // A CD plays 75 frames a second, so the default pregap of 2 becomes 150 frames;
                // the first track gets none here.
                track.pregapFrames = i == 0 ? 0 : m_nPregap * 75;
                lstrcpynA(track.path, files[i], sizeof(track.path));
            }
            if (files.size() == 1)
                list->single = 2;
            AddReportFromResource(30102, kInfo);
            return drive.WriteAudioSessionAtOnce(list.get()) ? CheckDrive() : WriteFailed();
        }
        AddReportFromResource(30103, kInfo);
        // The check after each file lets a cancel take effect before the next track starts. The
        // session is closed once, after the last file.
        for (const CString& path : files) {
            if (!drive.WriteAudioTrack(path))
                return WriteFailed();
            if (int end = CheckDrive())
                return end;
        }
        return CloseSession();
    }

    // Types above 3 are written track-at-once whatever disc-at-once modes the drive reported.
    if (mediaType > 3) {
        AddReportFromResource(30103, kInfo);
        if (!drive.WriteTrackAtOnce(&tree, false))
            return WriteFailed();
        if (int end = CheckDrive())
            return end;
        // A Blu-ray disc's session stays open.
        return drive.GetMediaType() != 17 ? CloseSession() : 0;
    }
    if (discAtOnceRaw || discAtOncePQ) {
        AddReport(discAtOnce + (discAtOnceRaw ? " (RawPW)" : " (PQ)"), kInfo);
        const bool written = discAtOnceRaw ? drive.WriteDiscAtOnceRawPW(&tree, false)
                                           : drive.WriteDiscAtOncePQ(&tree, false);
        return written ? CheckDrive() : WriteFailed();
    }
    // Reached only when the drive offers neither disc-at-once mode. Unlike those, this way closes
    // the session in a step of its own.
    AddReportFromResource(30103, kInfo);
    if (!drive.WriteTrackAtOnce(&tree, false))
        return WriteFailed();
    return CloseSession();
}
