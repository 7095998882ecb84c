/*
 * Initialises COM for the constructing thread, trying the other threading model if the requested
 * one fails, and undoes it on destruction.
 */
#include "KorComInitGuard.h"

KorComInitGuard::KorComInitGuard(int model) : m_threadId(GetCurrentThreadId())
{
    // No model (-1) means no COM at all.
    if (model < 0) {
        m_initialised = false;
        return;
    }
    if (SUCCEEDED(CoInitializeEx(nullptr, static_cast<DWORD>(model)))) {
        m_model = model;
        return;
    }
    m_initialised = false;
    int other;
    if (model == COINIT_APARTMENTTHREADED)
        other = COINIT_MULTITHREADED;
    else if (model == COINIT_MULTITHREADED)
        other = COINIT_APARTMENTTHREADED;
    else
        return;
    if (SUCCEEDED(CoInitializeEx(nullptr, static_cast<DWORD>(other)))) {
        m_initialised = true;
        m_model = other;
    }
}

KorComInitGuard::~KorComInitGuard()
{
    // COM counts initialisations per thread, so a guard destroyed on another thread must not undo
    // one there.
    if (m_initialised && GetCurrentThreadId() == m_threadId)
        CoUninitialize();
}
