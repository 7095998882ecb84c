// The recorder object AudioRecord2: windowless, apartment-threaded. A hidden
// window on the creating thread collects the samples and fires the events
// there, never on the device's thread.
#pragma once

#include "DispatchTable.h"
#include "EventSource.h"
#include "NctAudio.h"
#include "Recorder.h"

#include "DShowUnknown.h"

#include <windows.h>

// Combines reference counting and aggregation from CUnknown, the late-bound calls of DispatchImpl
// and the event connections of EventSource. Its methods and its window procedure share the members
// below without a lock, so they rely on running on the creating thread.
class AudioRecord2 : public CUnknown, public DispatchImpl<IAudioRecord2>, public EventSource
{
public:
    // Lists the devices and reads the test signal setting once; devices plugged in later do not
    // appear in this object.
    explicit AudioRecord2(IUnknown* outer);
    ~AudioRecord2() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE get_devInputCount(LONG* highestIndex) override;
    HRESULT STDMETHODCALLTYPE get_devInput(LONG* device) override;
    HRESULT STDMETHODCALLTYPE put_devInput(LONG device) override;
    HRESULT STDMETHODCALLTYPE get_devInputName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_devSrcEnabled(VARIANT_BOOL* enabled) override;
    HRESULT STDMETHODCALLTYPE get_srcInputCount(LONG* highestIndex) override;
    HRESULT STDMETHODCALLTYPE put_srcInput(LONG source) override;
    HRESULT STDMETHODCALLTYPE get_srcInputName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_srcSelectEnabled(VARIANT_BOOL* selectable) override;
    HRESULT STDMETHODCALLTYPE get_srcSelect(VARIANT_BOOL* selected) override;
    HRESULT STDMETHODCALLTYPE put_srcSelect(VARIANT_BOOL selected) override;
    HRESULT STDMETHODCALLTYPE put_TimerInterval(LONG milliseconds) override;
    HRESULT STDMETHODCALLTYPE put_TimerEnabled(VARIANT_BOOL enabled) override;
    HRESULT STDMETHODCALLTYPE SetFormatArray(LONG frequency, LONG channels) override;
    HRESULT STDMETHODCALLTYPE StartDevice() override;
    HRESULT STDMETHODCALLTYPE StopDevice() override;
    HRESULT STDMETHODCALLTYPE ReceiveArray(VARIANT* samples) override;
    HRESULT STDMETHODCALLTYPE GetCurrentArray(LONG sampleCount, VARIANT* samples) override;
    HRESULT STDMETHODCALLTYPE get_LastErrorNum(LONG* error) override;

private:
    // Static because Windows calls it without an object; it finds the recorder through the
    // window's user data.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    // Applies m_timerInterval and m_timerEnabled; called after a start and when either changes
    // during a recording.
    void StartTimers();
    // Fires EndArrayRecord for each complete block (and the rest at the end).
    void DeliverBlocks(bool withRest);

    Recorder m_recorder;
    HWND m_window = nullptr;
    // In milliseconds and above 0, since put_TimerInterval refuses other values.
    LONG m_timerInterval = 100;
    bool m_timerEnabled = false;
    // The block of the latest EndArrayRecord, kept until ReceiveArray takes it or the next block
    // replaces it.
    std::vector<int16_t> m_announced;
};
