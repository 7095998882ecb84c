/*
 * Implements the control interface of the radio source and owns the thread that runs a
 * CHttpRadioStream. The setters store their values in m_config under its lock. Recorder changes
 * and recording switches also raise the command event, so that a running stream takes them soon,
 * while the URL, the client name and the timeouts are read when a stream opens. StartStream and
 * StopStream take turns under m_streamLock, and the thread works on references to this object's
 * members, so it has to be joined before they go.
 */
#include "HttpRadioSource.h"

#include "FilterModule.h"
#include "HttpRadioStream.h"
#include "IcyProtocol.h"

#include <utility>

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_HttpRadioSource, &CreateModuleObject<CHttpRadioSource>},
};
// Must equal the number of entries in the table above.
const int g_FilterModuleClassCount = 1;

namespace {

// The scan stops at MAX_PATH, so an overlong text is not read to its end. With MAX_PATH at 260,
// 259 characters pass and 260 do not, which leaves room for the terminator.
bool TooLong(LPCSTR text)
{
    return strnlen(text, MAX_PATH) >= MAX_PATH;
}

}  // namespace

// The stop event is manual-reset: once set it ends every later wait of the stream until
// StartStream resets it. The command event is auto-reset: several changes may merge into one
// wake-up, which loses nothing because the thread reads the current settings.
CHttpRadioSource::CHttpRadioSource(IUnknown* outer)
    : CBaseFilter(L"Http Ogg and Mp3 radio source", outer, m_filterLock, CLSID_HttpRadioSource),
      m_pin(std::make_unique<CHttpRadioOutputPin>(this, m_filterLock)),
      m_stopEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_commandEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr))
{
}

CHttpRadioSource::~CHttpRadioSource()
{
    StopStream();
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IHttpRadioSourceControl)
        return GetInterface(static_cast<IHttpRadioSourceControl*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::Pause()
{
    const HRESULT hr = CBaseFilter::Pause();
    // Signalled after the base class has changed the state, so that the woken thread judges the
    // pin by its new state.
    if (SUCCEEDED(hr))
        SetEvent(m_commandEvent.Get());
    return hr;
}

CBasePin* CHttpRadioSource::GetPin(int index)
{
    return index == 0 ? m_pin.get() : nullptr;
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::GetStatus(DSLibHttpRadioStatus* status)
{
    if (!status)
        return E_POINTER;
    *status = DSLibHttpRadioStatus();
    // The flags are separate atomics that the stream's thread writes, so the four values are not
    // one snapshot.
    status->Started = m_state.started ? 1 : 0;
    status->Connected = m_state.connected ? 1 : 0;
    status->Recording = m_state.recording ? 1 : 0;
    status->TitleRecording = m_state.titleRecording ? 1 : 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::SetCallback(LONG_PTR, LONG_PTR, HttpRadioEventCallback callback, void* user)
{
    // A null callback turns the events off.
    m_events.Set(callback, user);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::SetEvents(HANDLE ready, HANDLE)
{
    // The filter keeps its own duplicate, so the caller may close its handle. A null handle leaves
    // the duplicate null and removes the event set before.
    HANDLE duplicate = nullptr;
    if (ready &&
        !DuplicateHandle(GetCurrentProcess(), ready, GetCurrentProcess(), &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return HRESULT_FROM_WIN32(GetLastError());
    UniqueKernelHandle copy(duplicate);
    CAutoLock lock(m_streamLock);
    // A running stream holds the raw handle it got at its start, and replacing m_ready would close
    // it. The thread stays joinable after a stream has ended by itself, so this is refused until
    // StopStream has joined it.
    if (m_thread.joinable())
        return VFW_E_WRONG_STATE;
    m_ready = std::move(copy);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::SetTimeouts(DWORD connectMs, DWORD stallMs)
{
    if (connectMs == 0 || stallMs == 0)
        return E_INVALIDARG;
    CAutoLock lock(m_config.lock);
    m_config.connectMs = connectMs;
    m_config.stallMs = stallMs;
    return S_OK;
}

template <class Change>
HRESULT CHttpRadioSource::ChangeRecorder(Change change)
{
    {
        CAutoLock lock(m_config.lock);
        const HRESULT hr = change(m_config);
        if (FAILED(hr))
            return hr;
        // Raised only when the change succeeded; the stream copies the settings when this number
        // differs from the one it last saw.
        ++m_config.recorderVersion;
    }
    SetEvent(m_commandEvent.Get());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::SetDefFileName(LPCSTR name)
{
    if (!name)
        return E_POINTER;
    if (TooLong(name))
        return E_INVALIDARG;
    return ChangeRecorder([name](HttpRadioConfig& config) {
        config.recorder.defaultName = name;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::SetTrackSplitting(LONG mode, LONG value)
{
    if (mode < HTTPRADIO_SPLIT_BY_TITLE || mode > HTTPRADIO_SPLIT_BY_KB || value < 0)
        return E_INVALIDARG;
    return ChangeRecorder([mode, value](HttpRadioConfig& config) {
        config.recorder.splitMode = mode;
        config.recorder.splitValue = value;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::SwitchRecording(LONG on, BYTE titleOnly)
{
    {
        CAutoLock lock(m_config.lock);
        // A later switch overwrites one not yet taken, so the last one wins. It waits until the
        // stream is connected, but StartStream discards one made before the start.
        m_config.switchPending = true;
        m_config.switchOn = on != 0;
        m_config.switchTitleOnly = titleOnly != 0;
    }
    SetEvent(m_commandEvent.Get());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::SetStreamFilterRule(char field, LPCSTR text, LONG negate)
{
    if (!text)
        return E_POINTER;
    return ChangeRecorder([=](HttpRadioConfig& config) {
        // A zero field clears the rules; the text is then unused but must still not be null.
        if (field == 0) {
            config.recorder.rules.ClearRules();
            return S_OK;
        }
        return config.recorder.rules.AddRule(field, text, negate != 0) ? S_OK : E_INVALIDARG;
    });
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::SetPathForSaving(LPCSTR folder, LPCSTR pattern)
{
    if (!folder || !pattern)
        return E_POINTER;
    // The folder must not be empty, whereas an empty pattern is accepted.
    if (!*folder || TooLong(folder) || TooLong(pattern))
        return E_INVALIDARG;
    return ChangeRecorder([=](HttpRadioConfig& config) {
        config.recorder.folder = folder;
        config.recorder.pattern = pattern;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::SetStreamTitlePattern(LPCSTR pattern)
{
    if (!pattern)
        return E_POINTER;
    // The pattern is no recorder setting, but it goes this way because the stream copies it only
    // when the recorder version changes.
    return ChangeRecorder([pattern](HttpRadioConfig& config) {
        config.titlePattern = pattern;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::SetPreceedingSucceedingTime(LONG preceding, LONG succeeding)
{
    return ChangeRecorder([=](HttpRadioConfig& config) {
        config.recorder.precedingSeconds = preceding;
        config.recorder.succeedingSeconds = succeeding;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::SetUrl(LPCSTR url)
{
    if (!url)
        return E_POINTER;
    // Parsed only to refuse a bad URL early. The stream parses the stored text again when it
    // opens, so a running stream keeps its old address.
    HttpUrl parsed;
    if (!ParseHttpUrl(url, parsed))
        return E_INVALIDARG;
    CAutoLock lock(m_config.lock);
    m_config.url = url;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::StartStream()
{
    CAutoLock lock(m_streamLock);
    if (m_thread.joinable()) {
        // A second start of a running stream only repeats the ready signal, for a caller that
        // waits for it.
        if (m_state.started) {
            if (m_state.connected && m_ready)
                SetEvent(m_ready.Get());
            return S_OK;
        }
        // The earlier stream has already cleared its started flag, so the join waits only for its
        // last event.
        m_thread.join();
    }
    {
        CAutoLock configLock(m_config.lock);
        if (m_config.url.empty())
            return E_UNEXPECTED;
        m_config.switchPending = false;
    }
    // Reset only after the old thread is joined. The stop event stays set after StopStream and
    // would end the new stream at once.
    ResetEvent(m_stopEvent.Get());
    ResetEvent(m_commandEvent.Get());
    // Set before the thread exists, because the thread clears it at its end; setting it afterwards
    // could overwrite that.
    m_state.started = true;
    try {
        m_thread = std::thread([this] {
            CHttpRadioStream(m_config, m_events, m_state, *m_pin, m_ready.Get(), m_stopEvent.Get(),
                             m_commandEvent.Get())
                .Run();
        });
    } catch (...) {
        m_state.started = false;
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::StopStream()
{
    CAutoLock lock(m_streamLock);
    if (!m_thread.joinable())
        return S_FALSE;
    SetEvent(m_stopEvent.Get());
    // The stream's closing events are sent from its thread before this returns.
    m_thread.join();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::SetSaveTempCopies(LONG keep)
{
    return ChangeRecorder([keep](HttpRadioConfig& config) {
        config.recorder.keepTempCopies = keep != 0;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::AddIgnoreListEntry(LPCSTR texts, LONG position)
{
    if (!texts)
        return E_POINTER;
    // The rules take the texts without a position, so any value but -1 is refused.
    if (position != -1)
        return E_INVALIDARG;
    return ChangeRecorder([texts](HttpRadioConfig& config) {
        config.recorder.rules.AddIgnoreTexts(texts);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::CheckVersion(LONG version)
{
    // S_FALSE is a success code, so a caller must compare with S_OK; FAILED does not show a
    // mismatch.
    return version == HTTPRADIO_INTERFACE_VERSION ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CHttpRadioSource::SetClientName(LPCSTR name)
{
    if (!name)
        return E_POINTER;
    CAutoLock lock(m_config.lock);
    m_config.clientName = name;
    return S_OK;
}
