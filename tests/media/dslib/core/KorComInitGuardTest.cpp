/*
 * Checks a guard object that initialises COM in a requested threading model, settles for the model
 * the thread already has, and ends what it began when destroyed. COM state belongs to a thread, so
 * the cases run on new threads prepared by OnThreadWithCom.
 */
#include "KorComInitGuard.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Runs the body on a new thread that starts in the given COM state (-1: none).
template <class Body>
void OnThreadWithCom(int existingModel, Body body)
{
    // Joining at once keeps the captured references valid for as long as the thread runs.
    std::thread([&] {
        if (existingModel != -1)
            CoInitializeEx(nullptr, static_cast<DWORD>(existingModel));
        body();
        if (existingModel != -1)
            CoUninitialize();
    }).join();
}

// Whether the calling thread has no COM initialisation left: a fresh
// multithreaded initialisation then answers S_OK.
bool ComIsUninitialised()
{
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // S_FALSE also counts as an initialisation and has to be balanced, while RPC_E_CHANGED_MODE
    // adds none.
    if (SUCCEEDED(hr))
        CoUninitialize();
    return hr == S_OK;
}

}  // namespace

TEST(KorComInitGuard, TakesTheRequestedModelOrFallsBackToTheOther)
{
    struct Case
    {
        int existing, requested, model;
        bool initialised;
    } cases[] = {
        {-1, COINIT_APARTMENTTHREADED, COINIT_APARTMENTTHREADED, true},
        {-1, COINIT_MULTITHREADED, COINIT_MULTITHREADED, true},
        {COINIT_MULTITHREADED, COINIT_APARTMENTTHREADED, COINIT_MULTITHREADED, true},
        {COINIT_APARTMENTTHREADED, COINIT_MULTITHREADED, COINIT_APARTMENTTHREADED, true},
        {-1, -1, -1, false},
    };
    for (const Case& c : cases)
        OnThreadWithCom(c.existing, [&] {
            {
                KorComInitGuard guard(c.requested);
                EXPECT_EQ(c.model, guard.Model()) << &c - cases;
                EXPECT_EQ(c.initialised, guard.IsInitialised()) << &c - cases;
            }
            // Where the thread had COM before, its own initialisation is still open here and the
            // probe would fail.
            if (c.existing == -1) {
                EXPECT_TRUE(ComIsUninitialised()) << "the guard ends what it began, case " << &c - cases;
            }
        });
}

TEST(KorComInitGuard, EndsNothingOnAnotherThread)
{
    std::unique_ptr<KorComInitGuard> guard;
    OnThreadWithCom(-1, [&] { guard = std::make_unique<KorComInitGuard>(COINIT_APARTMENTTHREADED); });
    OnThreadWithCom(COINIT_MULTITHREADED, [&] {
        guard.reset();
        // S_FALSE says that COM is still initialised here; S_OK would mean that destroying the
        // guard had ended it.
        EXPECT_EQ(S_FALSE, CoInitializeEx(nullptr, COINIT_MULTITHREADED)) << "this thread's own COM must stay";
        CoUninitialize();
    });
}
