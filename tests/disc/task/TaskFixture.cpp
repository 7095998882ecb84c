/*
 * Runs burn tasks against virtual recorders that are folders holding a disc.ini, while a script
 * answers the manager's message boxes. SetUp creates the folders, names them in an environment
 * variable and puts a disc into recorder 0. A test then gets a task from NewTask, and Run starts
 * the manager and waits for it. Afterwards the task's reports, the recorded questions and the
 * status in disc.ini show what happened.
 */
#include "TaskFixture.h"

#include "Cutlane.h"
#include "CutlaneBurnerGrabberEx.h"

#include <algorithm>
#include <array>
#include <future>
#include <memory>
#include <thread>

int ScriptedManager::MessageBox(LPCSTR lpszText, UINT nType)
{
    questions.push_back({lpszText, nType});
    if (answers.empty())
        return IDCANCEL;
    // The answer is copied and taken off the queue before its action runs, so the action may
    // itself add or clear answers.
    Answer answer = answers.front();
    answers.pop_front();
    if (answer.action)
        answer.action();
    return answer.button;
}

void ScriptedManager::OnProgress(double, double, LONGLONG*)
{
    // The flag is set before the call, so progress reported from within the callback does not
    // start it again. It stays false while no callback is set.
    if (!m_bProgressSeen && onFirstProgress) {
        m_bProgressSeen = true;
        onFirstProgress();
    }
}

void TaskFixture::SetUp()
{
    CreateDirectoryA(RecorderFolder(0), nullptr);
    CreateDirectoryA(RecorderFolder(1), nullptr);
    SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", RecorderFolder(0) + ";" + RecorderFolder(1));
    PutDisc(0, CutlaneLib::MEDIA_CD_RW, "blank", true);
}

void TaskFixture::TearDown()
{
    // A null value deletes the variable, so later tests do not find this test's folders.
    SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", nullptr);
}

CString TaskFixture::RecorderFolder(int index) const
{
    CString name;
    name.Format("recorder%d", index);
    return m_folder / name;
}

void TaskFixture::PutDisc(int index, int mediaType, const char* status, bool erasable, const std::string& extra)
{
    CString text;
    text.Format("[Disc]\r\nMediaType=%d\r\nStatus=%s\r\nErasable=%d\r\nCapacity=737280000\r\n", mediaType, status,
                erasable ? 1 : 0);
    // A failed ASSERT leaves only PutDisc; the calling test goes on.
    ASSERT_TRUE(testsupport::WriteFileBytes(DiscFile(index, "disc.ini"), text.GetString() + extra));
}

std::string TaskFixture::DiscStatus(int index) const
{
    char status[32] = {};
    GetPrivateProfileStringA("Disc", "Status", "", status, sizeof(status), DiscFile(index, "disc.ini"));
    return status;
}

TaskBurnCreatedTree* TaskFixture::NewTask(int index)
{
    auto* pTask = new TaskBurnCreatedTree;
    // The index fills the second lowest byte: index 1 gives 0x01000100, which is address 1, 0, 1,
    // 0 read from the highest byte.
    pTask->m_nDeviceAddress = 0x01000000u | (static_cast<uint32_t>(index) << 8);
    pTask->m_bEject = false;
    EXPECT_EQ(S_OK, m_manager.AddTask(pTask, 100, "", ""));
    return pTask;
}

int TaskFixture::Run(TaskBurnCreatedTree* pTask)
{
    EXPECT_EQ(S_OK, m_manager.Start());
    EXPECT_EQ(S_OK, m_manager.WaitForCompletion(120000));
    return pTask->GetState();
}

std::vector<std::string> TaskFixture::Lines(const TaskBurnCreatedTree* pTask)
{
    std::vector<std::string> lines;
    for (const KOR::ReportEntry& entry : pTask->GetReports())
        lines.push_back(std::to_string(entry.kind) + ":" + entry.text.GetString());
    return lines;
}

bool TaskFixture::HasLine(const TaskBurnCreatedTree* pTask, const std::string& line)
{
    for (const std::string& text : Lines(pTask)) {
        if (text == line)
            return true;
    }
    return false;
}

bool DriveAnswersFromAnotherThread(const BYTE address[4])
{
    // Everything the thread uses is its own: a blocked thread ends later, once the lock is left.
    auto answered = std::make_shared<std::promise<void>>();
    std::future<void> done = answered->get_future();
    std::array<BYTE, 4> drive;
    std::copy(address, address + 4, drive.begin());
    std::thread([answered, drive] {
        Cutlane::GrabberHolder holder;
        if (Cutlane::AcquireGrabber(drive.data(), holder, nullptr, nullptr))
            holder.grabber->GetMediaType();
        answered->set_value();
    }).detach();
    // A future made from a promise does not wait in its destructor, so a blocked thread delays the
    // test by two seconds at most.
    return done.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
}
