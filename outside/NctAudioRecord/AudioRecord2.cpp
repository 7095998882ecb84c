/*
 * Wraps a Recorder in a COM object and turns its plain results into HRESULTs, BSTRs and VARIANTs.
 * While the device runs, timers on a hidden window drive the work: WindowProc passes a tick to
 * OnTimer, which collects new samples into the recorder's buffer, and DeliverBlocks then moves one
 * block at a time into m_announced and fires an event. The sink fetches that block with
 * ReceiveArray. Ticks are window messages, so the creating thread must pump messages for samples
 * to move before StopDevice, which collects and delivers what is left itself.
 */
#include "AudioRecord2.h"

#include "ComModule.h"
#include "SampleArray.h"
#include "ToneSource.h"
#include "WaveInSource.h"

#include <cwchar>

namespace {

constexpr wchar_t kWindowClass[] = L"NctAudioRecord2Window";
constexpr UINT_PTR kCollectTimer = 1;
constexpr UINT kCollectPeriod = 20;
constexpr UINT_PTR kEventTimer = 2;

// Built on the first call and then shared by the recorders of the process. srcInput has a Put and
// no Get, so a script can set the source index but not read it back.
const DispatchTable& RecordTable()
{
    static const DispatchTable table = DispatchTable()
                                           .Get(L"devInputCount", &IAudioRecord2::get_devInputCount)
                                           .Get(L"devInput", &IAudioRecord2::get_devInput)
                                           .Put(L"devInput", &IAudioRecord2::put_devInput)
                                           .Get(L"devInputName", &IAudioRecord2::get_devInputName)
                                           .Get(L"devSrcEnabled", &IAudioRecord2::get_devSrcEnabled)
                                           .Get(L"srcInputCount", &IAudioRecord2::get_srcInputCount)
                                           .Put(L"srcInput", &IAudioRecord2::put_srcInput)
                                           .Get(L"srcInputName", &IAudioRecord2::get_srcInputName)
                                           .Get(L"srcSelectEnabled", &IAudioRecord2::get_srcSelectEnabled)
                                           .Get(L"srcSelect", &IAudioRecord2::get_srcSelect)
                                           .Put(L"srcSelect", &IAudioRecord2::put_srcSelect)
                                           .Put(L"TimerInterval", &IAudioRecord2::put_TimerInterval)
                                           .Put(L"TimerEnabled", &IAudioRecord2::put_TimerEnabled)
                                           .Method(L"SetFormatArray", &IAudioRecord2::SetFormatArray)
                                           .Method(L"StartDevice", &IAudioRecord2::StartDevice)
                                           .Method(L"StopDevice", &IAudioRecord2::StopDevice)
                                           .MethodWithResult(L"ReceiveArray", &IAudioRecord2::ReceiveArray)
                                           .MethodWithResult(L"GetCurrentArray", &IAudioRecord2::GetCurrentArray)
                                           .Get(L"LastErrorNum", &IAudioRecord2::get_LastErrorNum);
    return table;
}

// The test tone's frequency in Hz from BRAVIK_NCT_TEST_SIGNAL, 0 for none.
double TestSignalFrequency()
{
    wchar_t text[32] = {};
    const DWORD length = GetEnvironmentVariableW(L"BRAVIK_NCT_TEST_SIGNAL", text, 32);
    // The call returns 0 for an unset variable and the needed size, terminator included, when the
    // text does not fit. Up to 31 characters are therefore accepted, and longer values count as no
    // tone.
    if (length == 0 || length >= 32)
        return 0;
    // Text that does not begin with a number parses as 0, and trailing text is ignored: "1000Hz"
    // gives 1000.
    const double frequency = std::wcstod(text, nullptr);
    return frequency > 0 ? frequency : 0;
}

// The environment is read here, once for each recorder, so a later change of the variable does not
// affect an existing object. The wave-in error code is dropped: Recorder sees a null source and
// reports kDeviceError.
Recorder::SourceStarter SourceStarter()
{
    const double tone = TestSignalFrequency();
    if (tone > 0) {
        return [tone](UINT, const CaptureFormat& format) -> std::unique_ptr<SampleSource> {
            return std::make_unique<ToneSource>(format, tone);
        };
    }
    return [](UINT device, const CaptureFormat& format) -> std::unique_ptr<SampleSource> {
        MMRESULT error = MMSYSERR_NOERROR;
        return WaveInSource::Start(device, format, error);
    };
}

// A message-only window is not shown and gets no broadcasts, but can own timers. Registration
// fails when another recorder has already registered the class; the result is ignored because the
// existing class serves as well. The class starts with DefWindowProcW, so messages sent during
// creation do not reach WindowProc before it has an object.
HWND CreateHiddenWindow()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = ComModuleHandle();
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ComModuleHandle(), nullptr);
}

HRESULT SetText(BSTR* out, const std::wstring& text)
{
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // An empty text still yields a non-null BSTR, so null means that the allocation failed.
    return *out ? S_OK : E_OUTOFMEMORY;
}

// No samples give an empty VARIANT with S_OK, not an empty array. VariantInit overwrites without
// freeing, so a value the caller left in the VARIANT is not released.
HRESULT SetSamples(VARIANT* out, const std::vector<int16_t>& samples)
{
    VariantInit(out);
    return samples.empty() ? S_OK : SamplesToVariant(samples.data(), samples.size(), out);
}

}  // namespace

AudioRecord2::AudioRecord2(IUnknown* outer)
    : CUnknown(outer),
      DispatchImpl<IAudioRecord2>(RecordTable()),
      EventSource(DIID__IAudioRecord2Events),
      m_recorder(ListInputDevices(), SourceStarter())
{
    m_window = CreateHiddenWindow();
    // The object pointer is stored before the procedure is switched, so that WindowProc finds it
    // from its first message on.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AudioRecord2::WindowProc));
}

AudioRecord2::~AudioRecord2()
{
    // This also ends the window's timers, and it runs before m_recorder is destroyed, so no tick
    // can reach a dead object. The class cannot be unregistered while the window exists, hence the
    // order.
    DestroyWindow(m_window);
    // Fails while another recorder's window lives; the last one takes the class.
    UnregisterClassW(kWindowClass, ComModuleHandle());
}

HRESULT STDMETHODCALLTYPE AudioRecord2::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // The casts choose the base whose vtable matches the interface asked for; a plain this would
    // be ambiguous or point to the wrong base.
    if (riid == IID_IAudioRecord2 || riid == IID_IDispatch)
        return GetInterface(static_cast<IAudioRecord2*>(this), ppv);
    if (riid == IID_IConnectionPointContainer)
        return GetInterface(static_cast<IConnectionPointContainer*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// Gives the highest valid index, not a count: three devices give 2, none gives -1.
HRESULT STDMETHODCALLTYPE AudioRecord2::get_devInputCount(LONG* highestIndex)
{
    if (!highestIndex)
        return E_POINTER;
    *highestIndex = m_recorder.HighestDevice();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioRecord2::get_devInput(LONG* device)
{
    if (!device)
        return E_POINTER;
    *device = m_recorder.Device();
    return S_OK;
}

// Also puts the source index back to 0. A running recording stays on its device; the new index is
// used at the next start.
HRESULT STDMETHODCALLTYPE AudioRecord2::put_devInput(LONG device)
{
    return m_recorder.SelectDevice(device) ? S_OK : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE AudioRecord2::get_devInputName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    const InputDevice* device = m_recorder.CurrentDevice();
    return device ? SetText(name, device->name) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE AudioRecord2::get_devSrcEnabled(VARIANT_BOOL* enabled)
{
    if (!enabled)
        return E_POINTER;
    *enabled = m_recorder.CurrentDevice() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioRecord2::get_srcInputCount(LONG* highestIndex)
{
    if (!highestIndex)
        return E_POINTER;
    // As with devices, the result is the last index: two sources give 1, while no sources or no
    // device give -1.
    const InputDevice* device = m_recorder.CurrentDevice();
    *highestIndex = device ? static_cast<LONG>(device->sources.size()) - 1 : -1;
    return S_OK;
}

// The index serves the source properties here; it is not passed on when the device starts, so it
// does not change what is recorded.
HRESULT STDMETHODCALLTYPE AudioRecord2::put_srcInput(LONG source)
{
    return m_recorder.SelectSource(source) ? S_OK : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE AudioRecord2::get_srcInputName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    const std::wstring* source = m_recorder.CurrentSource();
    return source ? SetText(name, *source) : E_FAIL;
}

// A device's sources are all mixed into its input: each one counts as
// selected, and none can be chosen alone.
HRESULT STDMETHODCALLTYPE AudioRecord2::get_srcSelectEnabled(VARIANT_BOOL* selectable)
{
    if (!selectable)
        return E_POINTER;
    *selectable = VARIANT_FALSE;
    return m_recorder.CurrentSource() ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE AudioRecord2::get_srcSelect(VARIANT_BOOL* selected)
{
    if (!selected)
        return E_POINTER;
    *selected = VARIANT_TRUE;
    return m_recorder.CurrentSource() ? S_OK : E_FAIL;
}

// The value is ignored; the call just reports whether a current source exists.
HRESULT STDMETHODCALLTYPE AudioRecord2::put_srcSelect(VARIANT_BOOL)
{
    return m_recorder.CurrentSource() ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE AudioRecord2::put_TimerInterval(LONG milliseconds)
{
    if (milliseconds <= 0)
        return E_INVALIDARG;
    m_timerInterval = milliseconds;
    // While recording, the new interval takes effect at once by restarting the timers; otherwise
    // it waits for StartDevice.
    if (m_recorder.Running())
        StartTimers();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioRecord2::put_TimerEnabled(VARIANT_BOOL enabled)
{
    m_timerEnabled = enabled != VARIANT_FALSE;
    if (m_recorder.Running())
        StartTimers();
    return S_OK;
}

// Even a refused format is stored, so StartDevice fails until a supported one is set. During a
// recording the running source keeps its old format.
HRESULT STDMETHODCALLTYPE AudioRecord2::SetFormatArray(LONG frequency, LONG channels)
{
    return m_recorder.SetFormat(frequency, channels) ? S_OK : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE AudioRecord2::StartDevice()
{
    // A second start leaves the recording and its frame count alone and succeeds.
    if (m_recorder.Running())
        return S_OK;
    if (!m_recorder.Start())
        return E_FAIL;
    StartTimers();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioRecord2::StopDevice()
{
    if (!m_recorder.Running())
        return S_OK;
    // The order matters: the timers end first, then Stop brings in the source's last samples, and
    // DeliverBlocks(true) announces them. A WM_TIMER already queued is dropped by the Running
    // check in OnTimer.
    KillTimer(m_window, kCollectTimer);
    KillTimer(m_window, kEventTimer);
    m_recorder.Stop();
    DeliverBlocks(true);
    return S_OK;
}

// Hands out the last announced block once; a second call before the next event gives an empty
// VARIANT. A block not fetched is replaced by the next one, and the block is cleared even when the
// conversion fails.
HRESULT STDMETHODCALLTYPE AudioRecord2::ReceiveArray(VARIANT* samples)
{
    if (!samples)
        return E_POINTER;
    const HRESULT hr = SetSamples(samples, m_announced);
    m_announced.clear();
    return hr;
}

// Counts samples, not frames: 1000 samples in stereo cover 500 frames. The range is 1 to 65536.
// The buffer is emptied at the next start, not at the stop, so this still works after StopDevice.
HRESULT STDMETHODCALLTYPE AudioRecord2::GetCurrentArray(LONG sampleCount, VARIANT* samples)
{
    if (!samples)
        return E_POINTER;
    VariantInit(samples);
    if (sampleCount < 1 || static_cast<size_t>(sampleCount) > CaptureBuffer::kRecentCapacity)
        return E_INVALIDARG;
    return SetSamples(samples, m_recorder.Buffer().Latest(static_cast<size_t>(sampleCount)));
}

HRESULT STDMETHODCALLTYPE AudioRecord2::get_LastErrorNum(LONG* error)
{
    if (!error)
        return E_POINTER;
    *error = m_recorder.LastError();
    return S_OK;
}

// SetTimer with an id already in use replaces that timer and begins its period anew, so this can
// be called again during a recording. Windows raises periods below 10 ms to 10 ms.
void AudioRecord2::StartTimers()
{
    SetTimer(m_window, kCollectTimer, kCollectPeriod, nullptr);
    if (m_timerEnabled)
        SetTimer(m_window, kEventTimer, static_cast<UINT>(m_timerInterval), nullptr);
    else
        KillTimer(m_window, kEventTimer);
}

void AudioRecord2::DeliverBlocks(bool withRest)
{
    std::vector<int16_t> block;
    // The rest is taken once no complete block is left, and taking it empties the buffer, which
    // ends the loop. At 44100 Hz in stereo, two blocks and 3000 further samples give three events
    // with 8820, 8820 and 3000 samples.
    while (m_recorder.Buffer().TakeBlock(block) || (withRest && m_recorder.Buffer().TakeRest(block))) {
        // Set before the event, because the sink calls ReceiveArray from inside it. The block has
        // already left the buffer, so a sink that calls StopDevice there does not get it twice.
        m_announced = std::move(block);
        Fire(DISPID_NCT_RECORD_ENDARRAYRECORD);
    }
}

void AudioRecord2::OnTimer(UINT_PTR id)
{
    if (!m_recorder.Running())
        return;
    // Both timers collect, so that a Timer event reports current frames and peaks. Blocks
    // completed on an event tick wait for the next collect tick.
    m_recorder.Collect();
    if (id == kCollectTimer) {
        DeliverBlocks(false);
        return;
    }
    const CaptureBuffer::Peaks peaks = m_recorder.Buffer().TakePeaks();
    const uint64_t frames = m_recorder.Buffer().Frames();
    // The event carries a 32-bit LONG, so the count stays at 2147483647 once reached, after about
    // 13.5 hours at 44100 Hz.
    const auto current = static_cast<LONG>(frames > 0x7FFFFFFF ? 0x7FFFFFFF : frames);
    Fire(DISPID_NCT_RECORD_TIMER, {EventLong(current), EventLong(peaks.left), EventLong(peaks.right)});
}

LRESULT CALLBACK AudioRecord2::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<AudioRecord2*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_TIMER && self) {
        // A sink may release the recorder while an event runs.
        self->GetOwner()->AddRef();
        self->OnTimer(wParam);
        // This may destroy the object and its window, so self is not touched afterwards.
        self->GetOwner()->Release();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
