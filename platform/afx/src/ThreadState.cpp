#include "ThreadState.h"

namespace {

// The state lives on the heap so that it can still be reached while static
// objects (the application among them) are destroyed after the thread's own
// thread-local objects.
thread_local AfxThreadState* t_state = nullptr;

struct ThreadStateOwner
{
    ~ThreadStateOwner()
    {
        delete t_state;
        t_state = nullptr;
    }
};
thread_local ThreadStateOwner t_owner;

}  // namespace

AfxThreadState::AfxThreadState() = default;

AfxThreadState::~AfxThreadState()
{
    if (hHookCbt != nullptr)
        UnhookWindowsHookEx(hHookCbt);
    if (hToolTip != nullptr && IsWindow(hToolTip))
        DestroyWindow(hToolTip);
}

AfxThreadState& AfxGetThreadState()
{
    if (t_state == nullptr) {
        t_state = new AfxThreadState;
        (void)&t_owner;
    }
    return *t_state;
}

void AfxDeleteTempMaps()
{
    AfxThreadState& state = AfxGetThreadState();
    state.windows.DeleteTemporary();
    state.dcs.DeleteTemporary();
    state.gdiObjects.DeleteTemporary();
    state.menus.DeleteTemporary();
    state.imageLists.DeleteTemporary();
}
