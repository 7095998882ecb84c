#include "KORSubclassWnd.h"

#include <map>
#include <mutex>

namespace {

struct HookChain
{
    CKORSubclassWnd* head = nullptr;
    WNDPROC original = nullptr;
};

// Both live until the process ends, so hooks destroyed by static
// destructors can still unhook.
std::mutex& MapLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

// The chains of all hooked windows of the process, changed by the threads
// that hook and unhook while they hold MapLock.
std::map<HWND, HookChain>& Chains()
{
    static auto* chains = new std::map<HWND, HookChain>;
    return *chains;
}

}  // namespace

CKORSubclassWnd::~CKORSubclassWnd()
{
    Unhook();
}

BOOL CKORSubclassWnd::SetWindow(HWND hWnd)
{
    Unhook();
    if (hWnd == nullptr)
        return TRUE;
    std::lock_guard<std::mutex> lock(MapLock());
    HookChain& chain = Chains()[hWnd];
    if (chain.original == nullptr)
        chain.original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KorSubclassProc)));
    m_hWnd = hWnd;
    m_pfnOriginal = chain.original;
    m_pNext = chain.head;
    chain.head = this;
    return TRUE;
}

void CKORSubclassWnd::Unhook()
{
    if (m_hWnd == nullptr)
        return;
    std::lock_guard<std::mutex> lock(MapLock());
    auto it = Chains().find(m_hWnd);
    if (it != Chains().end()) {
        HookChain& chain = it->second;
        for (CKORSubclassWnd** link = &chain.head; *link != nullptr; link = &(*link)->m_pNext) {
            if (*link == this) {
                *link = m_pNext;
                break;
            }
        }
        // The last hook gives the window its own procedure back, unless
        // someone subclassed it after us; then the empty chain stays and
        // passes everything through.
        if (chain.head == nullptr &&
            reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == &KorSubclassProc) {
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain.original));
            Chains().erase(it);
        }
    }
    m_hWnd = nullptr;
    m_pfnOriginal = nullptr;
    m_pNext = nullptr;
}

LRESULT CKORSubclassWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pNext != nullptr)
        return m_pNext->WindowProc(message, wParam, lParam);
    return CallWindowProcA(m_pfnOriginal, m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK KorSubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HookChain chain;
    {
        std::lock_guard<std::mutex> lock(MapLock());
        auto it = Chains().find(hWnd);
        if (it == Chains().end())
            return DefWindowProcA(hWnd, message, wParam, lParam);
        chain = it->second;
        if (message == WM_NCDESTROY) {
            // The window goes: every hook lets go of it before its own
            // procedure sees the message (which may delete the hooks' owners).
            for (CKORSubclassWnd* hook = chain.head; hook != nullptr;) {
                CKORSubclassWnd* next = hook->m_pNext;
                hook->m_hWnd = nullptr;
                hook->m_pfnOriginal = nullptr;
                hook->m_pNext = nullptr;
                hook = next;
            }
            Chains().erase(it);
            SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain.original));
        }
    }
    if (message == WM_NCDESTROY || chain.head == nullptr)
        return CallWindowProcA(chain.original, hWnd, message, wParam, lParam);
    return chain.head->WindowProc(message, wParam, lParam);
}
