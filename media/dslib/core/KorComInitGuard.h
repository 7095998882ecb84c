// COM initialisation of the current thread with a fall-back to the other
// apartment model, ended when the record goes.
#pragma once

#include <objbase.h>

class KorComInitGuard
{
public:
    // COINIT_APARTMENTTHREADED (2) falls back to COINIT_MULTITHREADED (0) and
    // the other way round; any other model gets no fall-back, and a negative
    // one no initialisation.
    explicit KorComInitGuard(int model);
    // CoUninitialize when this record initialised COM, and only on the
    // thread that initialised it: ending COM on another thread would take
    // away that thread's own initialisation.
    ~KorComInitGuard();
    KorComInitGuard(const KorComInitGuard&) = delete;
    KorComInitGuard& operator=(const KorComInitGuard&) = delete;

    bool IsInitialised() const { return m_initialised; }
    // The model that took effect: 2, 0, or -1 when none did.
    int Model() const { return m_model; }

private:
    bool m_initialised = true;
    int m_model = -1;
    DWORD m_threadId;
};
