// Receivers of the disc-recording library's events. Each receiver passes
// what it receives on to its listeners, so an event of a task also reaches
// the task's manager.
#pragma once

#include <afx.h>

#include <vector>

namespace Cutlane {

class CallbackObject
{
public:
    // A forward target, when given, listens from the start.
    explicit CallbackObject(CallbackObject* pForwardTarget = nullptr);
    virtual ~CallbackObject();
    CallbackObject(const CallbackObject&) = delete;
    CallbackObject& operator=(const CallbackObject&) = delete;

    // E_INVALIDARG when the receiver listens already.
    HRESULT AddListener(CallbackObject* pListener);
    // S_OK at once for an empty list; E_INVALIDARG when it is not listening.
    HRESULT RemoveListener(CallbackObject* pListener);

private:
    CallbackObject* m_pForwardTarget;
    std::vector<CallbackObject*> m_listeners;
};

}  // namespace Cutlane
