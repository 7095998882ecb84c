// Window classes of the framework. Every class is registered with
// DefWindowProc: the creation hook replaces it by AfxWndProc.
#include "ThreadState.h"

#include <mutex>
#include <set>
#include <string>

namespace {

std::mutex g_classLock;
std::set<std::string> g_registered;

bool RegisterOnce(const WNDCLASSA& wc)
{
    std::lock_guard<std::mutex> lock(g_classLock);
    if (g_registered.count(wc.lpszClassName) != 0)
        return true;
    WNDCLASSA existing;
    if (!::GetClassInfoA(wc.hInstance, wc.lpszClassName, &existing) && !::RegisterClassA(&wc))
        return false;
    g_registered.insert(wc.lpszClassName);
    return true;
}

}  // namespace

LPCSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // One name per combination, kept for the life of the process.
    static thread_local char name[96];
    wsprintfA(name, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(AfxGetInstanceHandle()), nClassStyle,
              static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    WNDCLASSA wc = {};
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = name;
    if (!RegisterOnce(wc))
        AfxThrowResourceException();
    return name;
}

void AfxRegisterDefaultClasses()
{
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = AFX_WND_CLASS;
    RegisterOnce(wc);
    // Frames and views paint content that hangs on their size (the task pane's
    // bottom picture at its bottom): a change of size repaints them whole.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
    wc.lpszClassName = AFX_FRAME_CLASS;
    RegisterOnce(wc);
}
