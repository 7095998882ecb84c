/*
 * Puts mouse and keyboard events into the system's input stream through SendInput and sleeps after
 * them, so that the receiving process can react before the caller looks at it. Mouse clicks carry
 * no position of their own: MoveTo places the cursor first, and the button events then land
 * wherever it rests. Keys go to whichever window has the focus, so a caller brings its target to
 * the front beforehand.
 */
#include "UserInput.h"

#include "ChildProcess.h"

namespace processtests {

namespace {

void SendMouse(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}

void SendKey(WORD key, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof(input));
}

}  // namespace

void MoveTo(POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    Settle(50);
}

bool BringToFront(HWND hWnd)
{
    return WaitUntil(
        [hWnd] {
            if (GetForegroundWindow() == hWnd)
                return true;
            // Asking is not yet success: only a later look at the foreground window ends the wait,
            // and the request is repeated until then.
            SetForegroundWindow(hWnd);
            return false;
        },
        5000);
}

void ClickAt(POINT screen)
{
    MoveTo(screen);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    SendMouse(MOUSEEVENTF_LEFTUP);
    Settle();
}

void DoubleClickAt(POINT screen)
{
    MoveTo(screen);
    for (int i = 0; i < 2; ++i) {
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        SendMouse(MOUSEEVENTF_LEFTUP);
    }
    Settle();
}

void ClickWindow(HWND hWnd)
{
    // A page may still place its controls a moment after it shows: click
    // where the window has stayed for a while.
    RECT rect = {};
    GetWindowRect(hWnd, &rect);
    // Five equal looks in a row, 100 ms apart, count as still; any move starts the count again.
    // After 50 looks, about five seconds, the last place seen is clicked anyway.
    int stillLooks = 0;
    for (int look = 0; look < 50 && stillLooks < 5; ++look) {
        Sleep(100);
        RECT now = {};
        GetWindowRect(hWnd, &now);
        stillLooks = EqualRect(&now, &rect) ? stillLooks + 1 : 0;
        rect = now;
    }
    ClickAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

void PressKey(WORD key)
{
    SendKey(key, false);
    SendKey(key, true);
    Settle(100);
}

void PressKeyWith(WORD modifier, WORD key)
{
    // The modifier goes down first and up last, so that both events of the key fall while it is
    // held.
    SendKey(modifier, false);
    SendKey(key, false);
    SendKey(key, true);
    SendKey(modifier, true);
    Settle(100);
}

void TypeText(const std::string& text)
{
    for (char c : text) {
        INPUT input[2] = {};
        for (INPUT& one : input) {
            one.type = INPUT_KEYBOARD;
            // With KEYEVENTF_UNICODE the scan code field holds the character. The cast keeps a
            // char above 127 from being sign-extended: 0xE4 stays 0x00E4 instead of becoming
            // 0xFFE4.
            one.ki.wScan = static_cast<unsigned char>(c);
            one.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
        Settle(20);
    }
    Settle(100);
}

void Settle(DWORD milliseconds)
{
    Sleep(milliseconds);
}

HWND FocusOfThreadOf(HWND hWnd)
{
    GUITHREADINFO info = {sizeof(info)};
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(hWnd, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

}  // namespace processtests
