/*
 * Carries a value from any thread to a handler on the window's own thread, using the Windows
 * message queue. The object's address travels from the constructor through window creation into
 * the window's user data, where WindowProc finds it for each posted value. The creating thread
 * must run a message loop, or no value arrives.
 */
#include "DSLibThreadWindow.h"

namespace {

const wchar_t kClassName[] = L"DSLibThreadWindow";
const UINT kPosted = WM_USER;

}  // namespace

DSLibThreadWindow::DSLibThreadWindow(std::function<void(WPARAM)> handler) : m_handler(std::move(handler))
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &DSLibThreadWindow::WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    // A second registration fails harmlessly: the class is there.
    RegisterClassExW(&windowClass);
    m_window = CreateWindowExW(0, kClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                               this);
}

DSLibThreadWindow::~DSLibThreadWindow()
{
    if (m_window == nullptr)
        return;
    // Messages still queued find no handler, also when the window outlives
    // this object (destroyed on another thread, it stays).
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
}

// Returns without waiting for the handler, so success means only that the value was queued.
bool DSLibThreadWindow::Post(WPARAM value) const
{
    return m_window != nullptr && PostMessageW(m_window, kPosted, value, 0);
}

LRESULT CALLBACK DSLibThreadWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This message arrives while CreateWindowExW is still running, so the address is stored before
    // any value can be posted. It still goes on to DefWindowProcW, whose result lets creation
    // continue.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == kPosted) {
        if (auto* self = reinterpret_cast<DSLibThreadWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            self->m_handler(wParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
