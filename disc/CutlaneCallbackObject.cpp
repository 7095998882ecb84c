#include "CutlaneCallbackObject.h"

#include <algorithm>

namespace Cutlane {

CallbackObject::CallbackObject(CallbackObject* pForwardTarget) : m_pForwardTarget(pForwardTarget)
{
    if (m_pForwardTarget != nullptr)
        AddListener(m_pForwardTarget);
}

CallbackObject::~CallbackObject()
{
    if (m_pForwardTarget != nullptr)
        RemoveListener(m_pForwardTarget);
}

HRESULT CallbackObject::AddListener(CallbackObject* pListener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), pListener) != m_listeners.end())
        return E_INVALIDARG;
    m_listeners.push_back(pListener);
    return S_OK;
}

HRESULT CallbackObject::RemoveListener(CallbackObject* pListener)
{
    if (m_listeners.empty())
        return S_OK;
    auto it = std::find(m_listeners.begin(), m_listeners.end(), pListener);
    if (it == m_listeners.end())
        return E_INVALIDARG;
    m_listeners.erase(it);
    return S_OK;
}

}  // namespace Cutlane
