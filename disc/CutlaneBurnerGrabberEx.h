// The shared kind of drive that pages and tasks open through the device
// list: identified from the list instead of a new probe, able to tell an
// empty disc, and able to prepare a rewritable disc by asking and erasing.
#pragma once

#include "CutlaneBurnerGrabber.h"

#include <functional>

namespace Cutlane {

class Devices;

// Answers of EraseWithQuestions besides 0 (done) and E_FAIL.
constexpr int kEraseCancelled = 267014;

class BurnerGrabberEx : public BurnerGrabber
{
public:
    // Shows a message box of a string resource and answers the button.
    using QuestionFn = std::function<int(UINT nID, UINT nType)>;

    explicit BurnerGrabberEx(Devices& list) : BurnerGrabber(nullptr), m_list(list) {}

    // Copies its device list's record of the address, or probes the drive
    // when the list has none; never waits for a scan.
    HRESULT Identify(const BYTE address[4]) override;
    bool IsDiscEmpty();
    // 0 done, kEraseCancelled, or E_FAIL when the disc information cannot
    // be read. pEraseWanted may be null. The drive's lock is left while a
    // question is open, and the disc is looked at again after the answer.
    int EraseWithQuestions(bool* pEraseWanted, bool ask, bool eraseWithoutAsking, bool quick, bool eraseCompleteDisc);

    // Where EraseWithQuestions asks: a task that holds the drive sends the
    // questions to its manager; without a handler the application's message
    // box asks.
    void SetQuestionHandler(QuestionFn question) { m_question = std::move(question); }

private:
    friend class Devices;
    friend struct GrabberHolder;

    int Ask(UINT nID, UINT nType);

    Devices& m_list;
    QuestionFn m_question;
    int m_nReferences = 0;  // holders, under the device list's lock
};

}  // namespace Cutlane
