// "Http Radio": a DirectShow source filter that streams an internet-radio
// station. Its stream runs on a thread of its own from Start to Stop,
// whether or not the graph runs: the output pin delivers the audio while
// the graph runs, and the recording goes on without it.
#pragma once

#include "DShowFilter.h"
#include "HttpRadioOutputPin.h"
#include "HttpRadioShared.h"
#include "UniqueHandle.h"

#include <memory>
#include <thread>

class CHttpRadioSource : public CBaseFilter, public IHttpRadioSourceControl
{
public:
    explicit CHttpRadioSource(IUnknown* outer);
    // Stops the stream.
    ~CHttpRadioSource() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Wakes the stream's thread, so that a read that gathers for a
    // recording hands its audio to playback at once.
    HRESULT STDMETHODCALLTYPE Pause() override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override;

    HRESULT STDMETHODCALLTYPE GetStatus(DSLibHttpRadioStatus* status) override;
    HRESULT STDMETHODCALLTYPE SetCallback(LONG_PTR reserved1, LONG_PTR reserved2, HttpRadioEventCallback callback,
                                          void* user) override;
    HRESULT STDMETHODCALLTYPE SetEvents(HANDLE ready, HANDLE stop) override;
    HRESULT STDMETHODCALLTYPE SetTimeouts(DWORD connectMs, DWORD stallMs) override;
    HRESULT STDMETHODCALLTYPE SetDefFileName(LPCSTR name) override;
    HRESULT STDMETHODCALLTYPE ReservedSlot8() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTrackSplitting(LONG mode, LONG value) override;
    HRESULT STDMETHODCALLTYPE SwitchRecording(LONG on, BYTE titleOnly) override;
    HRESULT STDMETHODCALLTYPE SetStreamFilterRule(char field, LPCSTR text, LONG negate) override;
    HRESULT STDMETHODCALLTYPE ReservedSlot12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPathForSaving(LPCSTR folder, LPCSTR pattern) override;
    HRESULT STDMETHODCALLTYPE ReservedSlot14() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStreamTitlePattern(LPCSTR pattern) override;
    HRESULT STDMETHODCALLTYPE SetPreceedingSucceedingTime(LONG preceding, LONG succeeding) override;
    HRESULT STDMETHODCALLTYPE SetUrl(LPCSTR url) override;
    HRESULT STDMETHODCALLTYPE StartStream() override;
    HRESULT STDMETHODCALLTYPE StopStream() override;
    HRESULT STDMETHODCALLTYPE SetSaveTempCopies(LONG keep) override;
    HRESULT STDMETHODCALLTYPE ReservedSlot21() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddIgnoreListEntry(LPCSTR texts, LONG position) override;
    HRESULT STDMETHODCALLTYPE ReservedSlot23() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ReservedSlot24() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CheckVersion(LONG version) override;
    HRESULT STDMETHODCALLTYPE SetClientName(LPCSTR name) override;

private:
    // Runs a change of the recorder's settings under the settings lock and
    // lets the stream's thread take it.
    template <class Change>
    HRESULT ChangeRecorder(Change change);

    CCritSec m_filterLock;
    std::unique_ptr<CHttpRadioOutputPin> m_pin;
    HttpRadioConfig m_config;
    CHttpRadioEventSink m_events;
    HttpRadioState m_state;
    UniqueKernelHandle m_ready;
    UniqueKernelHandle m_stopEvent;
    UniqueKernelHandle m_commandEvent;
    // Start and Stop of the stream's thread.
    CCritSec m_streamLock;
    std::thread m_thread;
};
