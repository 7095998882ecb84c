// A universal player whose file opening and playback a test scripts, for the
// batch player: files open by name (the ones listed as failing do not), and
// the controls keep a graph state and positions; the running segment ends
// when the test says so.
#pragma once

#include "DSLibUniPlayer.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

class FakeFileControls : public CDSLibBaseControls
{
public:
    explicit FakeFileControls(IUnknown* owner);
    ~FakeFileControls() override;

    HRESULT STDMETHODCALLTYPE Run() override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE GetState(OAFilterState* state) override;
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(LONGLONG* position) override;
    HRESULT STDMETHODCALLTYPE SetPosition(LONGLONG position) override;
    HRESULT STDMETHODCALLTYPE SetPositions(LONGLONG position, LONGLONG stop) override;
    // As the system's graph: VFW_E_WRONG_STATE unless it runs.
    HRESULT STDMETHODCALLTYPE WaitForCompletion(LONG* eventCode, LONG timeoutMs) override;

    // The running segment reaches its stop position; the next wait brings the code.
    void Finish(LONG code = EC_COMPLETE);
    // Waits until a wait handed out the code of a Finish.
    bool WaitUntilDelivered(DWORD limitMs);
    void SetCurrentPosition(LONGLONG position);
    OAFilterState State();
    // The positions last set: the start and the stop.
    std::pair<LONGLONG, LONGLONG> Positions();

private:
    std::mutex m_lock;
    OAFilterState m_state = State_Stopped;
    LONGLONG m_position = 0;
    LONGLONG m_stop = 0;
    LONG m_code = 0;
    HANDLE m_finished;
    HANDLE m_delivered;
};

class FakeUniPlayer : public CDSLibUniPlayer
{
public:
    FakeUniPlayer();
    ~FakeUniPlayer() override;

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    // Closes the open file, then opens the named one unless it is listed as failing.
    HRESULT STDMETHODCALLTYPE SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE SetFullScreen(BOOL on, HWND drain) override;
    HRESULT STDMETHODCALLTYPE GetFullScreen(BOOL* on) override;

    FakeFileControls controls{GetOwner()};
    // Every file opened, in turn; the one open now (empty: none).
    std::vector<std::wstring> opened;
    std::wstring open;
    std::set<std::wstring> failing;
    BOOL fullScreen = FALSE;
};
