// One copy of a disc through the engine: the source read into the image,
// then the wait for a blank disc in the recorder (asking, erasing a
// rewritable one) and the image written to it.
#pragma once

#include <afx.h>

#include "CopyDriveItems.h"
#include "CopyImageFiles.h"
#include "ZelhornEngine.h"

namespace Cutlane {
class BurnerGrabberEx;
}

// How the page asks: AfxMessageBox's text, MB_ type and answer.
class IDiscCopyPrompt
{
public:
    virtual int Ask(const CString& text, UINT type) = 0;

protected:
    ~IDiscCopyPrompt() = default;
};

enum class DiscCopyOutcome {
    Copied,
    Stopped,  // the user declined, or the reason was shown
    Failed,   // the engine failed to read or write
};

// The fixed fields of the engine's operation block, the two devices and the mode.
void FillCopyOperation(ZelhornLib::ZelhornOperation& operation, const CopyDriveItem& source,
                       const CopyDriveItem& destination, uint16_t mode);

class DiscCopyRun
{
public:
    // Longest wait for a drive to be ready again after an erase.
    static constexpr DWORD kReadyAfterEraseMs = 30000;

    DiscCopyRun(ZelhornEngine& engine, ZelhornLib::ZelhornOperation& operation, IDiscCopyPrompt& prompt,
                CopyMadeImages& madeImages)
        : m_engine(engine), m_operation(operation), m_prompt(prompt), m_madeImages(madeImages)
    {
    }

    // The source is read only when it is one of the engine's devices; the
    // destination must be one, with its drive.
    DiscCopyOutcome Run(const CopyDriveItem& source, const CopyDriveItem& destination,
                        Cutlane::BurnerGrabberEx* sourceDrive, Cutlane::BurnerGrabberEx& destinationDrive,
                        const CString& imagePath);

private:
    DiscCopyOutcome DumpSource(Cutlane::BurnerGrabberEx* sourceDrive, const CopyDriveItem& source,
                               const CString& imagePath);
    DiscCopyOutcome WaitForBlankDisc(Cutlane::BurnerGrabberEx& drive, const CopyDriveItem& destination);
    // Runs the prepared operation; true when the engine counts no failure.
    bool RunOperation(ZelhornLib::ZelhornOperationKind kind, const CString& imagePath);
    // Polls every 100 ms, at most kReadyAfterEraseMs.
    void WaitUntilReady(Cutlane::BurnerGrabberEx& drive);

    ZelhornEngine& m_engine;
    ZelhornLib::ZelhornOperation& m_operation;
    IDiscCopyPrompt& m_prompt;
    CopyMadeImages& m_madeImages;
};
