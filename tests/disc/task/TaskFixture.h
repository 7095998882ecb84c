// Two virtual recorders in fresh folders (recorder 0 at 1, 0, 0, 0 with a
// blank rewritable CD; recorder 1 at 1, 0, 1, 0 without a disc) and a task
// manager whose message boxes a script answers.
#pragma once

#include "CutlaneTasks.h"
#include "TaskBurnCreatedTree.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

struct Question
{
    std::string text;
    UINT type;
};

// One answer of the script; the action runs before the answer is given.
struct Answer
{
    int button;
    std::function<void()> action;
};

class ScriptedManager : public Cutlane::CutlaneTaskManager
{
public:
    ScriptedManager() : Cutlane::CutlaneTaskManager(nullptr, "TaskManager-Test") {}

    // Records the question; an empty script answers Cancel.
    int MessageBox(LPCSTR lpszText, UINT nType) override;
    void OnStepStarted(int value) override { steps.push_back(value); }
    void OnStepEnded() override { steps.push_back(-1); }
    void OnProgress(double current, double overall, LONGLONG* pRemaining) override;

    std::deque<Answer> answers;
    std::vector<Question> questions;
    std::vector<int> steps;  // estimates of started steps, -1 for an ended step
    std::function<void()> onFirstProgress;

private:
    bool m_bProgressSeen = false;
};

class TaskFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // disc.ini of a recorder; extra lines follow the [Disc] section.
    void PutDisc(int index, int mediaType, const char* status, bool erasable, const std::string& extra = "");
    CString RecorderFolder(int index) const;
    CString DiscFile(int index, LPCSTR name) const { return RecorderFolder(index) + "\\" + name; }
    std::string DiscStatus(int index) const;

    // A task for recorder index that the manager owns.
    TaskBurnCreatedTree* NewTask(int index);
    // Runs the manager's one task to its end and answers its state.
    int Run(TaskBurnCreatedTree* pTask);
    // The task's report lines as "kind:text".
    static std::vector<std::string> Lines(const TaskBurnCreatedTree* pTask);
    static bool HasLine(const TaskBurnCreatedTree* pTask, const std::string& line);

    testsupport::TempFolder m_folder;
    ScriptedManager m_manager;
};

// Whether another thread gets the recorder's shared drive and its media
// type within two seconds (false while a lock is held elsewhere).
bool DriveAnswersFromAnotherThread(const BYTE address[4]);
