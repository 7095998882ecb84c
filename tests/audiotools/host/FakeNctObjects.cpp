/*
 * Fake COM objects for the audio classes pass the calls they support to a shared NctFake record,
 * which logs them, keeps property values and can make a call fail by name. NctFakes registers a
 * factory per class ID; each factory call builds a new object around the same record, so the
 * record shows what happened to an object even after it is gone. Events run the other way: Advise
 * stores the page's sink in the record, and Fire calls that sink until Unadvise clears it. Methods
 * without a part in this answer E_NOTIMPL and leave no trace in the log.
 */
#include "FakeNctObjects.h"

#include <ocidl.h>

#include <functional>

// Logs the call with its arguments but looks up the failure by the bare method name, so one entry
// in failures covers every set of arguments.
HRESULT NctFake::Do(const std::string& name)
{
    log.push_back(name);
    // "SetFormatArray(44100,2)" has its parenthesis at index 14, which leaves "SetFormatArray" as
    // the key. Without a parenthesis find gives npos and substr keeps the whole name.
    auto failure = failures.find(name.substr(0, name.find('(')));
    return failure != failures.end() ? failure->second : S_OK;
}

// Logs the attempt first, so a put that is made to fail still shows up as "name=value".
HRESULT NctFake::Put(const std::string& name, LONG value)
{
    log.push_back(name + "=" + std::to_string(value));
    auto failure = failures.find(name);
    if (failure != failures.end())
        return failure->second;
    // Reached only on success: after a failed put the earlier value stays and a later Get returns
    // it.
    values[name] = value;
    return S_OK;
}

// Reads back what Put stored under the same name; a name with no entry yet reads as zero, since
// operator[] adds one.
HRESULT NctFake::Get(const std::string& name, LONG* value)
{
    // The question mark tells a read from a write in the log: "LineCount?" against "LineCount=5".
    log.push_back(name + "?");
    auto failure = failures.find(name);
    // A failing read shares its key with Put, so one entry in failures blocks both directions. The
    // caller's variable is left as it was.
    if (failure != failures.end())
        return failure->second;
    *value = values[name];
    return S_OK;
}

// Delivers an event synchronously: the handler has run by the time Fire returns. Arguments are
// given in the order the event declares them, and only as LONG values.
void NctFake::Fire(DISPID dispId, std::initializer_list<LONG> args)
{
    std::vector<VARIANT> arguments;
    for (LONG value : args) {
        VARIANT v;
        ::VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = value;
        // IDispatch expects the arguments in reverse: Fire(id, {1, 2}) must hand over 2 at index 0
        // and 1 at index 1. VT_I4 owns no memory, so the variants need no clearing afterwards.
        arguments.insert(arguments.begin(), v);  // last first
    }
    // The arguments are purely positional, hence no named IDs and a named count of zero. The array
    // belongs to the vector, which outlives the call.
    DISPPARAMS params = {arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    // Before Advise and after Unadvise there is no sink and the event is dropped without an error.
    // The sink's own result is ignored too.
    if (pSink != nullptr)
        pSink->Invoke(dispId, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

namespace {

// A fake inherits IUnknown once through each interface it implements. Overriding the three methods
// in the final class sends all those routes to Base, so there is one reference count and one
// QueryInterface whichever pointer the caller holds.
#define FAKE_FORWARD_IUNKNOWN(Base)                                                                                    \
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override                                                       \
    {                                                                                                                  \
        return Base::QueryInterface(iid, ppv);                                                                         \
    }                                                                                                                  \
    STDMETHODIMP_(ULONG) AddRef() override                                                                             \
    {                                                                                                                  \
        return Base::AddRef();                                                                                         \
    }                                                                                                                  \
    STDMETHODIMP_(ULONG) Release() override                                                                            \
    {                                                                                                                  \
        return Base::Release();                                                                                        \
    }

// Calls reach the fakes through the vtable only: late binding by name or by DISPID is refused, and
// the type info count of 0 tells callers not to ask for any.
#define FAKE_NO_TYPEINFO                                                                                               \
    STDMETHODIMP GetTypeInfoCount(UINT* p) override                                                                    \
    {                                                                                                                  \
        *p = 0;                                                                                                        \
        return S_OK;                                                                                                   \
    }                                                                                                                  \
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override                                                         \
    {                                                                                                                  \
        return E_NOTIMPL;                                                                                              \
    }                                                                                                                  \
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override                                        \
    {                                                                                                                  \
        return E_NOTIMPL;                                                                                              \
    }                                                                                                                  \
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override                 \
    {                                                                                                                  \
        return E_NOTIMPL;                                                                                              \
    }

// The macro argument, spelled exactly as given, is the key in the log, values and failures. With
// FAKE_PROPERTY(LineCount, LONG) a put of 5 logs "LineCount=5" and the next get logs "LineCount?"
// and yields 5. The local starts at 0, so a failing get still writes a defined value. Values pass
// through LONG, so a colour with its top bit set is logged as negative: 0x80000005 appears as
// -2147483643, and the cast back restores it.
#define FAKE_PROPERTY(name, type)                                                                                      \
    STDMETHODIMP get_##name(type* value) override                                                                      \
    {                                                                                                                  \
        LONG n = 0;                                                                                                    \
        HRESULT hr = m_fake->Get(#name, &n);                                                                           \
        *value = static_cast<type>(n);                                                                                 \
        return hr;                                                                                                     \
    }                                                                                                                  \
    STDMETHODIMP put_##name(type value) override                                                                       \
    {                                                                                                                  \
        return m_fake->Put(#name, static_cast<LONG>(value));                                                           \
    }

// The text has no spaces, as in "(44100,2)", and its opening parenthesis is where Do cuts the name
// for its failure lookup.
std::string Pair(LONG a, LONG b)
{
    return "(" + std::to_string(a) + "," + std::to_string(b) + ")";
}

// The connection point of one events interface, part of its object.
class FakeEventSource : public IConnectionPointContainer, public IConnectionPoint
{
public:
    // Keeps a plain reference to the record; the object deriving from this class also holds a
    // shared_ptr to it, which keeps the reference valid. IUnknown is left to that object, so this
    // class cannot be created alone.
    FakeEventSource(NctFake& fake, const IID& eventsId) : m_events(fake), m_eventsId(eventsId) {}

    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    // The container and the connection point are the same object, so the AddRef below raises the
    // count of the whole fake and the caller's Release must balance it.
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override
    {
        *ppCP = nullptr;
        // Only the one events interface is offered; for another ID the caller gets a null pointer
        // with the error.
        if (riid != m_eventsId)
            return CONNECT_E_NOCONNECTION;
        *ppCP = this;
        (*ppCP)->AddRef();
        return S_OK;
    }
    STDMETHODIMP GetConnectionInterface(IID* pIID) override
    {
        *pIID = m_eventsId;
        return S_OK;
    }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override
    {
        *ppCPC = this;
        (*ppCPC)->AddRef();
        return S_OK;
    }
    // Holds one sink at a time: a second Advise replaces the first and hands out the same cookie.
    STDMETHODIMP Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override
    {
        // Logged before the sink is looked at. A failure set for "Advise" returns here with the
        // stored sink, the counter and the cookie untouched.
        HRESULT hr = m_events.Do("Advise");
        if (FAILED(hr))
            return hr;
        IDispatch* pSink = nullptr;
        // The sink must answer to the events ID itself. That is a dispatch interface, so the
        // pointer can be kept and called as IDispatch.
        if (FAILED(hr = pUnkSink->QueryInterface(m_eventsId, reinterpret_cast<void**>(&pSink))))
            return hr;
        pSink->Release();  // kept without a reference: the sink lives in its page
        // With no reference held, the sink has to be unadvised before it is destroyed, or Fire
        // would call through a dangling pointer.
        m_events.pSink = pSink;
        // Counts successful connections and is not lowered by Unadvise, so reconnecting shows as a
        // higher number.
        ++m_events.advises;
        *pdwCookie = kCookie;
        return S_OK;
    }
    STDMETHODIMP Unadvise(DWORD dwCookie) override
    {
        // The result is ignored: the attempt is logged even with a wrong cookie, and a failure set
        // for "Unadvise" does not change the outcome.
        m_events.Do("Unadvise");
        // A second Unadvise with the right cookie also ends here, since the first one cleared the
        // sink.
        if (dwCookie != kCookie || m_events.pSink == nullptr)
            return CONNECT_E_NOCONNECTION;
        m_events.pSink = nullptr;
        return S_OK;
    }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

private:
    // A constant is enough because there is never more than one connection to tell apart.
    static constexpr DWORD kCookie = 7;
    NctFake& m_events;
    IID m_eventsId;
};

// A windowless object; OleRun reaches its Run.
class FakeWindowless : public IRunnableObject
{
public:
    explicit FakeWindowless(std::shared_ptr<NctFake> fake) : m_fake(std::move(fake)) {}
    // A copy would carry a reference count of its own against the same record and mark it
    // destroyed a second time.
    FakeWindowless(const FakeWindowless&) = delete;
    FakeWindowless& operator=(const FakeWindowless&) = delete;

    // Deals with the interfaces common to the windowless fakes and asks QueryMore for the rest. A
    // reference is added only when a pointer is handed out.
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override
    {
        // IUnknown is answered here and not in QueryMore, so a given object returns the same
        // IUnknown pointer each time, as COM identity requires.
        if (iid == IID_IUnknown || iid == IID_IRunnableObject)
            *ppv = static_cast<IRunnableObject*>(this);
        else
            *ppv = QueryMore(iid);
        if (*ppv == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // A plain increment, not an interlocked one: references must be taken and released on one
    // thread.
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_nRef); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The new count is copied to a local because the member no longer exists once the object
        // has deleted itself.
        LONG n = --m_nRef;
        if (n == 0)
            delete this;
        return static_cast<ULONG>(n);
    }
    STDMETHODIMP GetRunningClass(LPCLSID) override { return E_NOTIMPL; }
    // Logged as "Run", so the record shows whether an object was put into the running state, and a
    // failure can be set under that name.
    STDMETHODIMP Run(LPBINDCTX) override { return m_fake->Do("Run"); }
    STDMETHODIMP_(BOOL) IsRunning() override { return TRUE; }
    STDMETHODIMP LockRunning(BOOL, BOOL) override { return S_OK; }
    STDMETHODIMP SetContainedObject(BOOL) override { return S_OK; }

protected:
    // Virtual, so that the delete in Release destroys the whole derived fake. The flag is set
    // while m_fake still holds the record; nothing here sets it back when a new object is made on
    // that record.
    virtual ~FakeWindowless() { m_fake->destroyed = true; }
    // The result travels as void*, so an override must static_cast to the exact interface first:
    // the base classes lie at different addresses, and a bare this would give the caller the wrong
    // vtable.
    virtual void* QueryMore(REFIID) { return nullptr; }

    std::shared_ptr<NctFake> m_fake;

private:
    // The creator owns this first reference; a factory hands it on with the pointer.
    LONG m_nRef = 1;
};

// Only creation, Run and destruction show in the record; the file methods all refuse. It has no
// event source, so asking for a connection point container fails.
class FakeAudioFile final : public FakeWindowless, public IAudioFile2
{
public:
    using FakeWindowless::FakeWindowless;
    FAKE_FORWARD_IUNKNOWN(FakeWindowless)
    FAKE_NO_TYPEINFO
    STDMETHODIMP SetFormatFromMenu(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP SetFormatMP2(LONG, LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetFormatMP3(LONG, LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetFormatOggVorbis(LONG, LONG, LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetFormatPCM(LONG, LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetFormatWMA(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP put_WmaFormatEnabled(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_Mp3EncoderType(Mp3EncoderTypeConstants*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Mp3EncoderType(Mp3EncoderTypeConstants) override { return E_NOTIMPL; }
    STDMETHODIMP IsFormatMpegAvailable(LONG, LONG, LONG, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP IsFormatOggVorbisAvailable(LONG, LONG, LONG, LONG, LONG, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP OpenFile(BSTR, FormatTypeConstants, OpenModeConstants) override { return E_NOTIMPL; }
    STDMETHODIMP CreateFile(BSTR, FormatTypeConstants) override { return E_NOTIMPL; }
    STDMETHODIMP ReadFile(LONG, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP WriteFile(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP CloseFile() override { return E_NOTIMPL; }
    STDMETHODIMP SetFormatArray(LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_ArrayFrequency(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_ArrayChannels(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_nChannels(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_nSamples(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_FormatString(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_LastErrorNum(LONG*) override { return E_NOTIMPL; }

private:
    void* QueryMore(REFIID iid) override
    {
        // IDispatch gets the main interface, which derives from it; the same choice is made in the
        // other fakes.
        return iid == IID_IDispatch || iid == IID_IAudioFile2 ? static_cast<IAudioFile2*>(this) : nullptr;
    }
};

class FakeRecorder final : public FakeWindowless, public IAudioRecord2, public FakeEventSource
{
public:
    // The pointer is copied into the first base and not moved, because the second base still
    // dereferences it.
    explicit FakeRecorder(std::shared_ptr<NctFake> fake)
        : FakeWindowless(fake), FakeEventSource(*fake, DIID__IAudioRecord2Events)
    {
    }
    FAKE_FORWARD_IUNKNOWN(FakeWindowless)
    FAKE_NO_TYPEINFO
    STDMETHODIMP get_devInputCount(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_devInput(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_devInput(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_devInputName(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_devSrcEnabled(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP get_srcInputCount(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_srcInput(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_srcInputName(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_srcSelectEnabled(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP get_srcSelect(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_srcSelect(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP put_TimerInterval(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP put_TimerEnabled(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP SetFormatArray(LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP StartDevice() override { return E_NOTIMPL; }
    STDMETHODIMP StopDevice() override { return E_NOTIMPL; }
    STDMETHODIMP ReceiveArray(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentArray(LONG, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP get_LastErrorNum(LONG*) override { return E_NOTIMPL; }

private:
    void* QueryMore(REFIID iid) override
    {
        if (iid == IID_IDispatch || iid == IID_IAudioRecord2)
            return static_cast<IAudioRecord2*>(this);
        // The connection point itself is not offered here; a caller reaches it through the
        // container's FindConnectionPoint.
        return iid == IID_IConnectionPointContainer ? static_cast<IConnectionPointContainer*>(this) : nullptr;
    }
};

// Like the recorder, it exists to be created, run and connected to events; its sound methods
// refuse, so a caller has to cope with E_NOTIMPL.
class FakeTransform final : public FakeWindowless, public IAudioTransform2, public FakeEventSource
{
public:
    explicit FakeTransform(std::shared_ptr<NctFake> fake)
        : FakeWindowless(fake), FakeEventSource(*fake, DIID__IAudioTransform2Events)
    {
    }
    FAKE_FORWARD_IUNKNOWN(FakeWindowless)
    FAKE_NO_TYPEINFO
    STDMETHODIMP put_ArrayChannels(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP put_ArrayFrequency(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_SmoothTime(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_SmoothTime(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP Reverb(VARIANT*, LONG, LONG, LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }

private:
    void* QueryMore(REFIID iid) override
    {
        if (iid == IID_IDispatch || iid == IID_IAudioTransform2)
            return static_cast<IAudioTransform2*>(this);
        return iid == IID_IConnectionPointContainer ? static_cast<IConnectionPointContainer*>(this) : nullptr;
    }
};

// A control's record is its NctFake.
class FakeNctControl : public FakeOleControl
{
public:
    // Bases are initialised before members, so the control base has taken its copy of the pointer
    // before the move empties the parameter.
    explicit FakeNctControl(std::shared_ptr<NctFake> fake) : FakeOleControl(fake), m_fake(std::move(fake)) {}

protected:
    // The property macros and the Do calls of the derived controls go through this pointer.
    std::shared_ptr<NctFake> m_fake;
};

// Its properties keep their values in the record, so settings made on one object are read back by
// the next one built on the same record.
class FakeDisplay final : public FakeNctControl, public IAudioDisplay2
{
public:
    using FakeNctControl::FakeNctControl;
    FAKE_FORWARD_IUNKNOWN(FakeOleControl)
    FAKE_NO_TYPEINFO
    FAKE_PROPERTY(TypeDisplay, TypeDisplayConstants)
    FAKE_PROPERTY(ArrayChannels, LONG)
    FAKE_PROPERTY(ArrayFreqyency, LONG)
    FAKE_PROPERTY(FFTWindowsSize, LONG)
    STDMETHODIMP SendArray(VARIANT*) override { return m_fake->Do("SendArray"); }

private:
    void* QueryMore(REFIID iid) override
    {
        return iid == IID_IDispatch || iid == IID_IAudioDisplay2 ? static_cast<IAudioDisplay2*>(this) : nullptr;
    }
};

// Combines stored properties with an event source, so settings can be checked in the log and
// events sent back through Fire.
class FakeVisualization final : public FakeNctControl, public IAudioVisualization2, public FakeEventSource
{
public:
    explicit FakeVisualization(std::shared_ptr<NctFake> fake)
        : FakeNctControl(fake), FakeEventSource(*fake, DIID__IAudioVisualization2Events)
    {
    }
    FAKE_FORWARD_IUNKNOWN(FakeOleControl)
    FAKE_NO_TYPEINFO
    FAKE_PROPERTY(VisType, VisTypeConstants)
    STDMETHODIMP SetFormatArray(LONG frequency, LONG channels) override
    {
        // Both numbers go into the log, as in "SetFormatArray(44100,2)", while a failure is set
        // under "SetFormatArray" alone.
        return m_fake->Do("SetFormatArray" + Pair(frequency, channels));
    }
    FAKE_PROPERTY(WindowArraySize, LONG)
    FAKE_PROPERTY(GridYMin, LONG)
    FAKE_PROPERTY(GridYMax, LONG)
    FAKE_PROPERTY(WindowFFTType, FFTWindowConstants)
    STDMETHODIMP SendArray(VARIANT*) override { return m_fake->Do("SendArray"); }

private:
    void* QueryMore(REFIID iid) override
    {
        if (iid == IID_IDispatch || iid == IID_IAudioVisualization2)
            return static_cast<IAudioVisualization2*>(this);
        return iid == IID_IConnectionPointContainer ? static_cast<IConnectionPointContainer*>(this) : nullptr;
    }
};

// Has properties but no events: a query for the connection point container ends in a null pointer.
class FakeVisualizationEx final : public FakeNctControl, public IAudioVisualizationEx2
{
public:
    using FakeNctControl::FakeNctControl;
    FAKE_FORWARD_IUNKNOWN(FakeOleControl)
    FAKE_NO_TYPEINFO
    FAKE_PROPERTY(XPos, XPosConstants)
    FAKE_PROPERTY(YPos, YPosConstants)
    FAKE_PROPERTY(FFTWindowType, FFTWindowConstants)
    FAKE_PROPERTY(FFTViewType, FFTViewConstants)
    FAKE_PROPERTY(LineCount, LONG)
    FAKE_PROPERTY(LineInterval, LONG)
    FAKE_PROPERTY(SpotHeight, LONG)
    FAKE_PROPERTY(SpotInterval, LONG)
    FAKE_PROPERTY(TickDelayTime, LONG)
    FAKE_PROPERTY(TickReleaseTime, LONG)
    FAKE_PROPERTY(HighPoint, LONG)
    FAKE_PROPERTY(MidPoint, LONG)
    FAKE_PROPERTY(LineLowColor, OLE_COLOR)
    FAKE_PROPERTY(LineMidColor, OLE_COLOR)
    FAKE_PROPERTY(LineHighColor, OLE_COLOR)
    FAKE_PROPERTY(LineType, LineTypeConstants)
    STDMETHODIMP SetFormatArray(LONG frequency, LONG channels) override
    {
        return m_fake->Do("SetFormatArray" + Pair(frequency, channels));
    }
    // The sample data is not looked at or kept; only the fact and order of the calls are recorded.
    STDMETHODIMP SendArray(VARIANT*) override { return m_fake->Do("SendArray"); }

private:
    void* QueryMore(REFIID iid) override
    {
        if (iid == IID_IDispatch || iid == IID_IAudioVisualizationEx2)
            return static_cast<IAudioVisualizationEx2*>(this);
        return nullptr;
    }
};

// The editor's output or input device.
class FakeEditorDevice final : public IAudioEditor2Device
{
public:
    // A COM object of its own with its own count, so it may outlive the editor that made it. The
    // name becomes a prefix: choosing device 2 on the output logs "DeviceOutput.Num=2", and a
    // failure for it is set under "DeviceOutput.Num".
    FakeEditorDevice(std::shared_ptr<NctFake> fake, std::string name) : m_fake(std::move(fake)), m_name(std::move(name))
    {
    }
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override
    {
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IAudioEditor2Device) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_nRef); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG n = --m_nRef;
        if (n == 0)
            delete this;
        return static_cast<ULONG>(n);
    }
    FAKE_NO_TYPEINFO
    STDMETHODIMP put_Num(LONG device) override { return m_fake->Put(m_name + ".Num", device); }

private:
    // Private, so outside code can neither delete the device nor put it on the stack; Release is
    // the way it ends. It need not be virtual because the class is final.
    ~FakeEditorDevice() = default;
    std::shared_ptr<NctFake> m_fake;
    std::string m_name;
    LONG m_nRef = 1;
};

// Of the editor's own methods only the two device getters work; playing, saving and the other
// sub-objects refuse.
class FakeEditor final : public FakeNctControl, public IAudioEditor2, public FakeEventSource
{
public:
    explicit FakeEditor(std::shared_ptr<NctFake> fake)
        : FakeNctControl(fake), FakeEventSource(*fake, DIID__IAudioEditor2Events)
    {
    }
    FAKE_FORWARD_IUNKNOWN(FakeOleControl)
    FAKE_NO_TYPEINFO
    STDMETHODIMP New(LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP Open(BSTR, FormatTypeConstants) override { return E_NOTIMPL; }
    STDMETHODIMP Save(BSTR, VARIANT_BOOL, FormatTypeConstants) override { return E_NOTIMPL; }
    STDMETHODIMP Play(PlayTypeConstants) override { return E_NOTIMPL; }
    STDMETHODIMP Record(RecordTypeConstants) override { return E_NOTIMPL; }
    STDMETHODIMP Stop() override { return E_NOTIMPL; }
    STDMETHODIMP Pause() override { return E_NOTIMPL; }
    STDMETHODIMP Continue() override { return E_NOTIMPL; }
    STDMETHODIMP ZoomIn() override { return E_NOTIMPL; }
    STDMETHODIMP ZoomOut() override { return E_NOTIMPL; }
    STDMETHODIMP ZoomFull() override { return E_NOTIMPL; }
    STDMETHODIMP Undo() override { return E_NOTIMPL; }
    STDMETHODIMP Redo() override { return E_NOTIMPL; }
    STDMETHODIMP Copy() override { return E_NOTIMPL; }
    STDMETHODIMP Cut() override { return E_NOTIMPL; }
    STDMETHODIMP Paste() override { return E_NOTIMPL; }
    STDMETHODIMP put_TypeBorder(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_LastErrorNum(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Colors(IAudioEditor2Colors**) override { return E_NOTIMPL; }
    STDMETHODIMP get_ScaleX(IAudioEditor2ScaleX**) override { return E_NOTIMPL; }
    STDMETHODIMP get_FileInfo(IAudioEditor2FileInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP get_FileFormat(IAudioEditor2FileFormat**) override { return E_NOTIMPL; }
    STDMETHODIMP get_Position(IAudioEditor2Position**) override { return E_NOTIMPL; }
    STDMETHODIMP get_Transform(IAudioEditor2Transform**) override { return E_NOTIMPL; }
    STDMETHODIMP get_DeviceOutput(IAudioEditor2Device** device) override { return Device("DeviceOutput", device); }
    STDMETHODIMP get_DeviceInput(IAudioEditor2Device** device) override { return Device("DeviceInput", device); }

private:
    // Each call makes a new device object, but all share the editor's record, so a number set
    // through one stays visible after it is released.
    HRESULT Device(const std::string& name, IAudioEditor2Device** device)
    {
        *device = nullptr;
        // The getter is logged by name and can be made to fail; the out pointer is then already
        // null.
        HRESULT hr = m_fake->Do(name);
        if (SUCCEEDED(hr))
            *device = new FakeEditorDevice(m_fake, name);
        // On success the caller owns the device's initial reference and must release it.
        return hr;
    }
    void* QueryMore(REFIID iid) override
    {
        if (iid == IID_IDispatch || iid == IID_IAudioEditor2)
            return static_cast<IAudioEditor2*>(this);
        return iid == IID_IConnectionPointContainer ? static_cast<IConnectionPointContainer*>(this) : nullptr;
    }
};

// Builds the factory for one class. The lambda holds its own shared_ptr, so the record lives at
// least as long as the factory. The cast to Interface is needed because a fake reaches IUnknown by
// several routes and a direct conversion would be ambiguous.
template <class Fake, class Interface>
std::function<IUnknown*()> Maker(const std::shared_ptr<NctFake>& fake)
{
    return [fake]() -> IUnknown* { return static_cast<Interface*>(new Fake(fake)); };
}

}  // namespace

// The records must exist before this body runs: Maker copies the pointers, so a record member
// replaced later would not reach objects made by these factories.
NctFakes::NctFakes()
{
    const std::pair<CLSID, std::function<IUnknown*()>> classes[] = {
        {CLSID_AudioEditor2, Maker<FakeEditor, IAudioEditor2>(editor)},
        {CLSID_AudioDisplay2, Maker<FakeDisplay, IAudioDisplay2>(display)},
        {CLSID_AudioVisualization2, Maker<FakeVisualization, IAudioVisualization2>(visualization)},
        {CLSID_AudioVisualizationEx2, Maker<FakeVisualizationEx, IAudioVisualizationEx2>(visualizationEx)},
        {CLSID_AudioFile2, Maker<FakeAudioFile, IAudioFile2>(file)},
        {CLSID_AudioRecord2, Maker<FakeRecorder, IAudioRecord2>(recorder)},
        {CLSID_AudioTransform2, Maker<FakeTransform, IAudioTransform2>(transform)},
    };
    // The registrations are kept as members and so last beyond the constructor, until Unregister
    // replaces them or the NctFakes object ends.
    for (const auto& entry : classes)
        m_registrations.emplace_back(entry.first, std::make_unique<FakeClassRegistration>(entry.first, entry.second));
}

// Makes one class yield no object from now on, while objects already created keep working on their
// record. An ID that is not in the list changes nothing.
void NctFakes::Unregister(REFCLSID clsid)
{
    for (auto& entry : m_registrations) {
        if (entry.first == clsid) {
            // The old registration has to end before the new one for the same ID is built;
            // assignment alone would build the new one first and destroy the old one afterwards.
            entry.second.reset();
            // The entry stays in the list with a factory that returns null, so calling Unregister
            // again for the same ID finds it and repeats the exchange.
            entry.second = std::make_unique<FakeClassRegistration>(clsid, []() -> IUnknown* { return nullptr; });
        }
    }
}
