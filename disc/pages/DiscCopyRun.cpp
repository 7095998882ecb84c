/*
 * Carries out a disc copy in up to three steps: read the source into the image, wait for a blank
 * disc, write the image. FillCopyOperation prepares the shared operation block beforehand, and
 * RunOperation sets its kind and path for each engine run. In the steps, Copied means "go on"; any
 * other outcome ends the run and is returned to the page. Everything runs on the calling thread,
 * including the waits.
 */
#include "DiscCopyRun.h"

#include "CDCopyFormResource.h"
#include "CutlaneBurnerGrabberEx.h"

#include <algorithm>
#include <iterator>
#include <string>

using namespace ZelhornLib;

namespace {

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

void FillCopyOperation(ZelhornOperation& operation, const CopyDriveItem& source, const CopyDriveItem& destination,
                       uint16_t mode)
{
    static constexpr uint8_t kFlags[sizeof(operation.flags)] = {1, 0, 0, 0, 1, 1, 0, 1, 1, 0};
    std::copy(std::begin(kFlags), std::end(kFlags), operation.flags);
    std::fill(std::begin(operation.zero1), std::end(operation.zero1), 0);
    operation.operation = OPERATION_RECORD;
    operation.one = 1;
    operation.source = source.owner;
    operation.destination = destination.owner;
    operation.zero2 = 0;
    operation.mode = mode;
    // Stays null here; RunOperation sets the path just for the length of each engine run.
    operation.imagePath = nullptr;
    operation.colour1 = 0xFFFFFF;
    std::fill(std::begin(operation.colours), std::end(operation.colours), 0xFF00FFu);
    operation.five = 5;
}

DiscCopyOutcome DiscCopyRun::Run(const CopyDriveItem& source, const CopyDriveItem& destination,
                                 Cutlane::BurnerGrabberEx* sourceDrive, Cutlane::BurnerGrabberEx& destinationDrive,
                                 const CString& imagePath)
{
    // Without an engine record for the source nothing is read, and the image already at imagePath
    // is written.
    if (source.owner != nullptr) {
        const DiscCopyOutcome read = DumpSource(sourceDrive, source, imagePath);
        if (read != DiscCopyOutcome::Copied)
            return read;
        // With one drive for both ends the source disc is still in it, so a change of disc is
        // requested first. The answer is not used, because the wait below offers its own way to
        // cancel.
        if (source.owner == destination.owner)
            m_prompt.Ask(LoadText(IDS_CDCOPY_INSERT_EMPTY_DISK) + "\n" + m_engine.GetDeviceName(destination.owner),
                         MB_OK | MB_ICONINFORMATION);
    }
    const DiscCopyOutcome blank = WaitForBlankDisc(destinationDrive, destination);
    if (blank != DiscCopyOutcome::Copied)
        return blank;
    return RunOperation(OPERATION_RECORD, imagePath) ? DiscCopyOutcome::Copied : DiscCopyOutcome::Failed;
}

DiscCopyOutcome DiscCopyRun::DumpSource(Cutlane::BurnerGrabberEx* sourceDrive, const CopyDriveItem& source,
                                        const CString& imagePath)
{
    m_operation.operation = OPERATION_DUMP;
    // The null test has to come first, as the other two use the pointer. An empty source disc gets
    // the same message as a drive that isn't ready.
    if (sourceDrive == nullptr || !sourceDrive->TestUnitReady() || sourceDrive->IsDiscEmpty()) {
        m_prompt.Ask(m_engine.GetDeviceName(source.owner) + " - " + LoadText(IDS_CDCOPY_NOT_READY),
                     MB_OK | MB_ICONERROR);
        return DiscCopyOutcome::Stopped;
    }
    if (GetFileAttributesA(imagePath) != INVALID_FILE_ATTRIBUTES) {
        CString question;
        question.Format(IDS_CDCOPY_REPLACE_IMAGE, imagePath.GetString());
        if (m_prompt.Ask(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return DiscCopyOutcome::Stopped;
    }
    // Checked before the engine starts, so an unwritable description stops the copy before the
    // disc is read.
    if (!CanWriteImageDescription(imagePath)) {
        m_prompt.Ask(LoadText(IDS_CDCOPY_FILE_NOT_ACCESSIBLE), MB_OK | MB_ICONERROR);
        return DiscCopyOutcome::Stopped;
    }
    if (!RunOperation(OPERATION_DUMP, imagePath))
        return DiscCopyOutcome::Failed;
    // Recorded only after a successful read, which makes the image one of those that
    // CopyMadeImages deletes later.
    m_madeImages.Add(imagePath);
    m_engine.BringToTop();
    return DiscCopyOutcome::Copied;
}

DiscCopyOutcome DiscCopyRun::WaitForBlankDisc(Cutlane::BurnerGrabberEx& drive, const CopyDriveItem& destination)
{
    const CString name = m_engine.GetDeviceName(destination.owner);
    // Each pass either ends or asks, so the user can always stop the wait.
    for (;;) {
        if (!drive.TestUnitReady()) {
            if (m_prompt.Ask(name + " - " + LoadText(IDS_CDCOPY_CHECK_DRIVE), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                return DiscCopyOutcome::Stopped;
            continue;
        }
        if (drive.IsDiscEmpty())
            return DiscCopyOutcome::Copied;
        // If the query fails the disc counts as not erasable, and the user is asked for another
        // one.
        CutlaneLib::DiscInformation information = {};
        const bool erasable = drive.GetDiscInformation(&information) &&
                              information.bytes[CutlaneLib::DiscInformation::ERASABLE] != 0;
        if (erasable && m_prompt.Ask(LoadText(IDS_CDCOPY_ERASE_RW_MEDIA), MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
            destination.owner->operations->Erase(destination.owner, 1, 1);
            WaitUntilReady(drive);
            // The disc is tested again from the top: a drive still not ready leads to the
            // check-drive question, and a disc that is still not empty is asked about again.
            continue;
        }
        // Also reached when the user declines the erase, who can then insert another disc or
        // cancel.
        if (m_prompt.Ask(LoadText(IDS_CDCOPY_INSERT_EMPTY_DISK) + " " + name, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return DiscCopyOutcome::Stopped;
    }
}

void DiscCopyRun::WaitUntilReady(Cutlane::BurnerGrabberEx& drive)
{
    // Tests before it sleeps, so a ready drive costs no delay. Only the sleeps are counted: 30000
    // / 100 gives at most 300 of them. Running out of time is not reported; the caller's loop
    // finds out by its own test.
    for (DWORD waited = 0; waited < kReadyAfterEraseMs && !drive.TestUnitReady(); waited += 100)
        Sleep(100);
}

bool DiscCopyRun::RunOperation(ZelhornOperationKind kind, const CString& imagePath)
{
    // The engine gets a copy of the path that lives as long as the operation.
    const std::string path(imagePath.GetString());
    m_operation.operation = kind;
    m_operation.imagePath = path.c_str();
    m_engine.InitOperateDialog(m_operation);
    if (kind == OPERATION_DUMP)
        m_engine.DumpingProcedure();
    else
        m_engine.RecordingProcedure();
    m_engine.ToggleCancelClose();
    // The local string ends with this method, so the block must not keep a pointer to it.
    m_operation.imagePath = nullptr;
    return m_engine.GetFailedCount() == 0;
}
