/*
 * Turns the library's callback into virtual calls on a receiver object. LibraryCallback takes the
 * receiver from the user data and calls Dispatch, which first runs the receiver's own operation
 * through Deliver and then repeats the whole event on its listeners. Deliver reads the two untyped
 * pointers as the types the code calls for, and the three progress codes pass a filter that drops
 * repeated ratios. Listeners are plain pointers the receiver does not own, so one must be removed
 * before it is destroyed.
 */
#include "CutlaneCallbackObject.h"

#include <algorithm>

namespace Cutlane {

namespace {

// A null argument reads as zero; any other must point to a value of exactly the type asked for.
template <class T>
T ValueAt(const void* p)
{
    return p != nullptr ? *static_cast<const T*>(p) : T();
}

int64_t Int64At(const void* p)
{
    return ValueAt<int64_t>(p);
}

uint32_t UInt32At(const void* p)
{
    return ValueAt<uint32_t>(p);
}

}  // namespace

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

void CallbackObject::OnLibraryEvent0(void*)
{
}
void CallbackObject::OnLibraryEvent1(void*)
{
}
void CallbackObject::OnLibraryEvent2(void*)
{
}
void CallbackObject::OnLibraryEvent3(void*, void*)
{
}
void CallbackObject::OnLibraryEvent4()
{
}
void CallbackObject::OnLibraryEvent5(int64_t, int64_t)
{
}
void CallbackObject::OnLibraryEvent6(uint32_t)
{
}
void CallbackObject::OnLibraryEvent7()
{
}
void CallbackObject::OnLibraryEvent8()
{
}
void CallbackObject::OnLibraryEvent9()
{
}
void CallbackObject::OnDeviceFound(const BYTE*)
{
}
void CallbackObject::OnProgress(int64_t, int64_t)
{
}
void CallbackObject::OnTransferProgress(int64_t, int64_t)
{
}
void CallbackObject::OnProgress32(uint32_t, uint32_t)
{
}
void CallbackObject::OnLibraryEvent14()
{
}
void CallbackObject::OnLibraryEvent15()
{
}
void CallbackObject::OnLibraryEvent16()
{
}
void CallbackObject::OnLibraryEvent17()
{
}
void CallbackObject::OnLibraryEvent18(uint32_t, uint32_t)
{
}
void CallbackObject::OnLibraryEvent19(uint32_t, uint32_t)
{
}
void CallbackObject::OnLibraryEvent20(uint32_t)
{
}
void CallbackObject::OnLibraryEvent21()
{
}
void CallbackObject::OnLibraryEvent22()
{
}
void CallbackObject::OnLibraryEvent23()
{
}
void CallbackObject::OnLibraryEvent24()
{
}
void CallbackObject::OnRateReset()
{
}
void CallbackObject::OnLibraryEvent26(uint32_t, uint32_t)
{
}
void CallbackObject::OnLibraryEvent27(uint32_t, void*)
{
}
void CallbackObject::OnLibraryEvent28(int64_t)
{
}
void CallbackObject::OnUnknownEvent(int, void*, void*)
{
}

HRESULT CallbackObject::AddListener(CallbackObject* pListener)
{
    // A receiver listed twice would get each event twice, so a second entry is refused.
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

void CallbackObject::Dispatch(int code, void* p1, void* p2)
{
    Deliver(code, p1, p2);
    // Each listener gets the raw event even when this receiver dropped it as a repeat, since each
    // keeps its own last ratios. Receivers must not form a ring, or the calls would never end, and
    // a handler must not change this list while the loop runs over it.
    for (CallbackObject* pListener : m_listeners)
        pListener->Dispatch(code, p1, p2);
}

bool CallbackObject::ProgressChanged(int code, double ratio)
{
    // Only codes 11 to 13 may come here: they map to the slots 0 to 2.
    double& last = m_lastRatio[code - 11];
    // A ratio that is not a number differs from everything, itself included.
    const bool changed = !m_bSuppressRepeats || ratio != last;
    // The start value -1 lets a first ratio of 0 through. 50 of 100 followed by 100 of 200 gives
    // 0.5 twice, and the second is dropped; 0 of 0 gives no number and passes each time.
    last = ratio;
    return changed;
}

void CallbackObject::Deliver(int code, void* p1, void* p2)
{
    switch (code) {
    case 0:
        OnLibraryEvent0(p1);
        break;
    case 1:
        OnLibraryEvent1(p1);
        break;
    case 2:
        OnLibraryEvent2(p1);
        break;
    case 3:
        OnLibraryEvent3(p1, p2);
        break;
    case 4:
        OnLibraryEvent4();
        break;
    case 5:
        OnLibraryEvent5(Int64At(p1), Int64At(p2));
        break;
    case 6:
        OnLibraryEvent6(UInt32At(p1));
        break;
    case 7:
        OnLibraryEvent7();
        break;
    case 8:
        OnLibraryEvent8();
        break;
    case 9:
        OnLibraryEvent9();
        break;
    case 10:
        OnDeviceFound(static_cast<const BYTE*>(p1));
        break;
    case 11:
    case 12: {
        // The library sends the total first and the amount done second, the reverse of the
        // operation's parameters.
        const int64_t done = Int64At(p2);
        const int64_t total = Int64At(p1);
        if (ProgressChanged(code, static_cast<double>(done) / static_cast<double>(total))) {
            if (code == 11)
                OnProgress(done, total);
            else
                OnTransferProgress(done, total);
        }
        break;
    }
    case 13: {
        const uint32_t done = UInt32At(p2);
        const uint32_t total = UInt32At(p1);
        if (ProgressChanged(code, static_cast<double>(done) / static_cast<double>(total)))
            OnProgress32(done, total);
        break;
    }
    case 14:
        OnLibraryEvent14();
        break;
    case 15:
        OnLibraryEvent15();
        break;
    case 16:
        OnLibraryEvent16();
        break;
    case 17:
        OnLibraryEvent17();
        break;
    case 18:
        OnLibraryEvent18(UInt32At(p1), UInt32At(p2));
        break;
    case 19:
        OnLibraryEvent19(UInt32At(p1), UInt32At(p2));
        break;
    case 20:
        OnLibraryEvent20(UInt32At(p1));
        break;
    case 21:
        OnLibraryEvent21();
        break;
    case 22:
        OnLibraryEvent22();
        break;
    case 23:
        OnLibraryEvent23();
        break;
    case 24:
        OnLibraryEvent24();
        break;
    case 25:
        OnRateReset();
        break;
    case 26:
        OnLibraryEvent26(UInt32At(p1), UInt32At(p2));
        break;
    case 27:
        OnLibraryEvent27(UInt32At(p1), p2);
        break;
    case 28:
        // The value comes in the second argument here; the first is ignored.
        OnLibraryEvent28(Int64At(p2));
        break;
    // Codes outside 0 to 28 keep their raw pointers, as their types are not known here.
    default:
        OnUnknownEvent(code, p1, p2);
        break;
    }
}

// pUser must have been made from a CallbackObject pointer, not from a derived class's pointer: the
// cast back from void cannot adjust the address if the base lies elsewhere in the object.
void __cdecl LibraryCallback(int32_t code, void* pUser, void* p1, void* p2)
{
    if (pUser != nullptr)
        static_cast<CallbackObject*>(pUser)->Dispatch(code, p1, p2);
}

}  // namespace Cutlane
