/*
 * A polling thread looks through the desktop's top-level windows, pausing 30 ms between passes,
 * and answers each message box of this process once. For every new box it stores the text and then
 * posts the button's command. Texts() copies the list under the same mutex, so a test can read it
 * while the thread runs. The destructor sets the stop flag and joins, so the thread never outlives
 * the members it uses.
 */
#include "MessageBoxWatcher.h"

#include <algorithm>

namespace {

// The static text of a message box has this id.
const int kMessageTextId = 0xFFFF;

BOOL CALLBACK CollectBoxes(HWND window, LPARAM context)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[16] = "";
    GetClassNameA(window, className, sizeof(className));
    if (process == GetCurrentProcessId() && strcmp(className, "#32770") == 0 && IsWindowVisible(window) &&
        GetDlgItem(window, kMessageTextId))
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    // TRUE keeps the enumeration going, so one pass can collect several boxes.
    return TRUE;
}

}  // namespace

MessageBoxWatcher::MessageBoxWatcher(int answer) : m_answer(answer), m_thread([this] { Watch(); })
{
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    m_stop = true;
    m_thread.join();
}

std::vector<std::string> MessageBoxWatcher::Texts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_texts;
}

void MessageBoxWatcher::Watch()
{
    while (!m_stop) {
        std::vector<HWND> boxes;
        EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&boxes));
        for (HWND box : boxes) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A box may still be visible on the next pass, before it has handled the posted click;
            // without this test its text would be stored twice.
            if (std::find(m_answered.begin(), m_answered.end(), box) != m_answered.end())
                continue;
            char text[2048] = "";
            GetDlgItemTextA(box, kMessageTextId, text, sizeof(text));
            m_texts.push_back(text);
            m_answered.push_back(box);
            // Posting returns at once, so the mutex is not held while the box closes.
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(m_answer, BN_CLICKED), 0);
        }
        Sleep(30);
    }
}
