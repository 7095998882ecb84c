// The shared kind of drive that pages and tasks open through the device
// list: identified from the list instead of a new probe, able to tell an
// empty disc, and able to prepare a rewritable disc by asking and erasing.
#pragma once

#include "CutlaneBurnerGrabber.h"

namespace Cutlane {

// Answers of EraseWithQuestions besides 0 (done) and E_FAIL.
constexpr int kEraseCancelled = 267014;

class BurnerGrabberEx : public BurnerGrabber
{
public:
    BurnerGrabberEx() : BurnerGrabber(nullptr) {}

    // Copies the device list's record of the address, or probes the drive.
    HRESULT Identify(const BYTE address[4]) override;
    bool IsDiscEmpty();
    // 0 done, kEraseCancelled, or E_FAIL when the disc information cannot
    // be read. pEraseWanted may be null.
    int EraseWithQuestions(bool* pEraseWanted, bool ask, bool eraseWithoutAsking, bool quick, bool eraseCompleteDisc);
};

}  // namespace Cutlane
