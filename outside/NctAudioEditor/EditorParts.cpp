/*
 * Gives the editor control's features to COM clients as small separate objects, callable through
 * their own interface or by name through IDispatch. Each part keeps no sound or settings of its
 * own: its methods check or convert their arguments and pass the work to the control, its document
 * or its session. Parts of one control therefore see each other's effects at once. The Make
 * functions at the end create a part and hand the caller one reference to it.
 */
#include "EditorParts.h"

#include "AudioEditorControl.h"
#include "DShowUnknown.h"
#include "SampleEffects.h"

#include <new>

namespace {

// A sub-object of interface I: it holds a reference on the control.
template <class I>
class EditorPart : public CUnknown, public DispatchImpl<I>
{
public:
    // The null outer object means that a part stands alone and is not aggregated into the control.
    // A client cannot get from a part to the control's interfaces through QueryInterface here.
    EditorPart(AudioEditorControl& editor, const DispatchTable& table)
        : CUnknown(nullptr), DispatchImpl<I>(table), m_editor(editor)
    {
        // Paired with the Release in the destructor. The member is a plain C++ reference, which
        // would dangle if a client kept a part after dropping its last reference to the control.
        m_editor.AddRef();
    }
    ~EditorPart() override { m_editor.Release(); }

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && (riid == IID_IDispatch || riid == __uuidof(I)))
            return GetInterface(static_cast<I*>(this), ppv);
        return CUnknown::NonDelegatingQueryInterface(riid, ppv);
    }

protected:
    AudioEditorControl& m_editor;
};

template <class Part, class I>
HRESULT Make(AudioEditorControl& editor, I** part)
{
    if (!part)
        return E_POINTER;
    *part = new (std::nothrow) Part(editor);
    // The caller's pointer has already been set to null at this point.
    if (!*part)
        return E_OUTOFMEMORY;
    (*part)->AddRef();
    return S_OK;
}

// The pointer to member says which colour to set, so the setters below share one path. An
// OLE_COLOR can be a plain RGB value or a system colour index: 0x80000005 means the window
// background. It is resolved once, here, so the stored colour does not follow a later change of
// the system colours. A colour that cannot be translated leaves the old one in place.
HRESULT PutColor(AudioEditorControl& editor, COLORREF WaveformColors::*field, OLE_COLOR color)
{
    COLORREF value = 0;
    const HRESULT hr = OleTranslateColor(color, nullptr, &value);
    if (FAILED(hr))
        return hr;
    editor.Colors().*field = value;
    editor.Changed();
    return S_OK;
}

// The properties can only be set: the table has no Get entries, so a script cannot read a colour
// back.
class ColorsPart : public EditorPart<IAudioEditor2Colors>
{
public:
    explicit ColorsPart(AudioEditorControl& editor) : EditorPart(editor, Members()) {}

    HRESULT STDMETHODCALLTYPE put_Scales(OLE_COLOR color) override
    {
        return PutColor(m_editor, &WaveformColors::scales, color);
    }
    HRESULT STDMETHODCALLTYPE put_AnalogWaveform(OLE_COLOR color) override
    {
        return PutColor(m_editor, &WaveformColors::waveform, color);
    }
    // The stand-in draws one kind of waveform: both colours set it.
    HRESULT STDMETHODCALLTYPE put_DigitalWaveform(OLE_COLOR color) override
    {
        return PutColor(m_editor, &WaveformColors::waveform, color);
    }
    HRESULT STDMETHODCALLTYPE put_SelectAnalogWaveform(OLE_COLOR color) override
    {
        // Shares its field with the digital setter below, so the later of the two calls wins.
        return PutColor(m_editor, &WaveformColors::selectedWaveform, color);
    }
    HRESULT STDMETHODCALLTYPE put_SelectDigitalWaveform(OLE_COLOR color) override
    {
        return PutColor(m_editor, &WaveformColors::selectedWaveform, color);
    }
    HRESULT STDMETHODCALLTYPE put_SelectBackground(OLE_COLOR color) override
    {
        return PutColor(m_editor, &WaveformColors::selectedBackground, color);
    }

private:
    // Static because the constructor passes the table to its base class before the object itself
    // is built. The table is made on the first call and then shared by all objects of the class.
    // The other parts follow the same pattern. A new interface method needs an entry here as well,
    // or callers by name will not find it.
    static const DispatchTable& Members()
    {
        using I = IAudioEditor2Colors;
        static const DispatchTable table = DispatchTable()
                                               .Put(L"Scales", &I::put_Scales)
                                               .Put(L"AnalogWaveform", &I::put_AnalogWaveform)
                                               .Put(L"DigitalWaveform", &I::put_DigitalWaveform)
                                               .Put(L"SelectAnalogWaveform", &I::put_SelectAnalogWaveform)
                                               .Put(L"SelectDigitalWaveform", &I::put_SelectDigitalWaveform)
                                               .Put(L"SelectBackground", &I::put_SelectBackground);
        return table;
    }
};

class ScaleXPart : public EditorPart<IAudioEditor2ScaleX>
{
public:
    explicit ScaleXPart(AudioEditorControl& editor) : EditorPart(editor, Members()) {}

    HRESULT STDMETHODCALLTYPE put_Type(LONG type) override
    {
        // The number is passed on as it came, and the result is S_OK whatever its value.
        m_editor.SetScaleType(type);
        return S_OK;
    }

private:
    static const DispatchTable& Members()
    {
        static const DispatchTable table = DispatchTable().Put(L"Type", &IAudioEditor2ScaleX::put_Type);
        return table;
    }
};

// The text is built from the document on each call, so a part that a client keeps follows a later
// New or Open.
class FileInfoPart : public EditorPart<IAudioEditor2FileInfo>
{
public:
    explicit FileInfoPart(AudioEditorControl& editor) : EditorPart(editor, Members()) {}

    HRESULT STDMETHODCALLTYPE get_FormatString(BSTR* text) override
    {
        if (!text)
            return E_POINTER;
        *text = SysAllocString(m_editor.Document().FormatString().c_str());
        // SysAllocString copies the text, so the temporary string may end with the statement
        // above. The caller owns the BSTR and frees it with SysFreeString.
        return *text ? S_OK : E_OUTOFMEMORY;
    }

private:
    static const DispatchTable& Members()
    {
        static const DispatchTable table = DispatchTable().Get(L"FormatString",
                                                               &IAudioEditor2FileInfo::get_FormatString);
        return table;
    }
};

class FileFormatPart : public EditorPart<IAudioEditor2FileFormat>
{
public:
    explicit FileFormatPart(AudioEditorControl& editor) : EditorPart(editor, Members()) {}

    // Accepted: the stand-in writes every WMA file with the same settings.
    HRESULT STDMETHODCALLTYPE SetFormatWMA(LONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetFormatPCM(LONG frequency, LONG channels, LONG bitsPerSample) override
    {
        // Changes only how later files are written or read, not the sound in the editor. A refused
        // format leaves the earlier one in force and sets the document's last error.
        return m_editor.Document().SetPcmFormat(frequency, channels, bitsPerSample);
    }

private:
    static const DispatchTable& Members()
    {
        using I = IAudioEditor2FileFormat;
        static const DispatchTable table =
            DispatchTable().Method(L"SetFormatWMA", &I::SetFormatWMA).Method(L"SetFormatPCM", &I::SetFormatPCM);
        return table;
    }
};

// Brings a frame count into the range of a LONG: 3000000000 is reported as 2147483647, where a
// plain cast would give a negative number.
HRESULT PutLong(size_t value, LONG* out)
{
    if (!out)
        return E_POINTER;
    *out = static_cast<LONG>(std::min<size_t>(value, 0x7FFFFFFF));
    return S_OK;
}

// Samples here are frames, counted once for all channels: one second of stereo at 44100 Hz is
// 44100, not 88200.
class PositionPart : public EditorPart<IAudioEditor2Position>
{
public:
    explicit PositionPart(AudioEditorControl& editor) : EditorPart(editor, Members()) {}

    HRESULT STDMETHODCALLTYPE SamplesToSec(LONG samples, double* seconds) override
    {
        // The cast makes this a floating-point division: 22050 samples at 44100 Hz give 0.5, not
        // 0.
        if (!seconds)
            return E_POINTER;
        *seconds = static_cast<double>(samples) / Session().Clip().sampleRate;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_TotalSamples(LONG* samples) override { return PutLong(Session().Frames(), samples); }
    HRESULT STDMETHODCALLTYPE SetSelection(LONG start, LONG length) override
    {
        // Negative values must be refused before the casts, which would turn them into huge
        // positions. Values past the end are accepted and cut by Select: in 100 frames, start 90
        // and length 50 select 10 frames, and SelectionLength then returns 10. A length of 0
        // selects nothing, and the session's effects then take the whole sound.
        if (start < 0 || length < 0)
            return E_INVALIDARG;
        const size_t begin = static_cast<size_t>(start);
        Session().Select({begin, begin + static_cast<size_t>(length)});
        m_editor.Changed();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_SelectionStart(LONG* start) override
    {
        return PutLong(Session().Selection().begin, start);
    }
    HRESULT STDMETHODCALLTYPE get_SelectionLength(LONG* length) override
    {
        return PutLong(Session().Selection().Length(), length);
    }

private:
    // Looked up on each call and not kept, so the part holds no pointer into the document.
    CEditSession& Session() { return m_editor.Document().Session(); }

    static const DispatchTable& Members()
    {
        using I = IAudioEditor2Position;
        static const DispatchTable table = DispatchTable()
                                               .MethodWithResult(L"SamplesToSec", &I::SamplesToSec)
                                               .Get(L"TotalSamples", &I::get_TotalSamples)
                                               .Method(L"SetSelection", &I::SetSelection)
                                               .Get(L"SelectionStart", &I::get_SelectionStart)
                                               .Get(L"SelectionLength", &I::get_SelectionLength);
        return table;
    }
};

// The leading :: reaches the free functions of the same names; without it the members would be
// found first. Effects with settings are wrapped in lambdas that capture them by value, so they do
// not depend on the caller's arguments. Those without settings already take samples, frames and
// channels and are passed directly.
class TransformPart : public EditorPart<IAudioEditor2Transform>
{
public:
    explicit TransformPart(AudioEditorControl& editor) : EditorPart(editor, Members()) {}

    HRESULT STDMETHODCALLTYPE Amplify(double percent) override
    {
        return m_editor.ApplyEffect([percent](int16_t* s, size_t f, unsigned c) { ::Amplify(s, f, c, percent); });
    }
    HRESULT STDMETHODCALLTYPE Silence() override { return m_editor.ApplyEffect(::Silence); }
    HRESULT STDMETHODCALLTYPE Fade(double startPercent, double endPercent) override
    {
        return m_editor.ApplyEffect(
            [=](int16_t* s, size_t f, unsigned c) { ::Fade(s, f, c, startPercent, endPercent); });
    }
    HRESULT STDMETHODCALLTYPE Invert() override { return m_editor.ApplyEffect(::Invert); }
    HRESULT STDMETHODCALLTYPE Normalize(double percent, VARIANT_BOOL allChannels) override
    {
        // VARIANT_TRUE is -1, but some callers pass 1; comparing with VARIANT_FALSE takes both as
        // true.
        const bool together = allChannels != VARIANT_FALSE;
        return m_editor.ApplyEffect([=](int16_t* s, size_t f, unsigned c) { ::Normalize(s, f, c, percent, together); });
    }
    HRESULT STDMETHODCALLTYPE Reverse() override { return m_editor.ApplyEffect(::Reverse); }

private:
    static const DispatchTable& Members()
    {
        using I = IAudioEditor2Transform;
        static const DispatchTable table = DispatchTable()
                                               .Method(L"Amplify", &I::Amplify)
                                               .Method(L"Silence", &I::Silence)
                                               .Method(L"Fade", &I::Fade)
                                               .Method(L"Invert", &I::Invert)
                                               .Method(L"Normalize", &I::Normalize)
                                               .Method(L"Reverse", &I::Reverse);
        return table;
    }
};

// One class serves both directions, which share an interface. The flag is fixed when the part is
// made, so a part cannot switch between output and input.
class DevicePart : public EditorPart<IAudioEditor2Device>
{
public:
    DevicePart(AudioEditorControl& editor, bool output) : EditorPart(editor, Members()), m_output(output) {}

    HRESULT STDMETHODCALLTYPE put_Num(LONG device) override
    {
        // The control's own result goes back to the caller, so a refused device number is not
        // hidden.
        return m_output ? m_editor.SelectOutput(device) : m_editor.SelectInput(device);
    }

private:
    static const DispatchTable& Members()
    {
        static const DispatchTable table = DispatchTable().Put(L"Num", &IAudioEditor2Device::put_Num);
        return table;
    }

    const bool m_output;
};

}  // namespace

// The part classes are local to this source file, so callers depend only on the interfaces. Each
// call makes a new object; nothing is cached here.
HRESULT MakeColorsPart(AudioEditorControl& editor, IAudioEditor2Colors** part)
{
    return Make<ColorsPart>(editor, part);
}

HRESULT MakeScaleXPart(AudioEditorControl& editor, IAudioEditor2ScaleX** part)
{
    return Make<ScaleXPart>(editor, part);
}

HRESULT MakeFileInfoPart(AudioEditorControl& editor, IAudioEditor2FileInfo** part)
{
    return Make<FileInfoPart>(editor, part);
}

HRESULT MakeFileFormatPart(AudioEditorControl& editor, IAudioEditor2FileFormat** part)
{
    return Make<FileFormatPart>(editor, part);
}

// Two position parts of one control work on the same selection: what is set through one is read
// through the other.
HRESULT MakePositionPart(AudioEditorControl& editor, IAudioEditor2Position** part)
{
    return Make<PositionPart>(editor, part);
}

HRESULT MakeTransformPart(AudioEditorControl& editor, IAudioEditor2Transform** part)
{
    return Make<TransformPart>(editor, part);
}

// Written out because Make calls a constructor that takes only the editor, and this one also needs
// the direction. It keeps to the same rules: E_POINTER for a null pointer, a null part when memory
// runs out, and one reference for the caller on success.
HRESULT MakeDevicePart(AudioEditorControl& editor, bool output, IAudioEditor2Device** part)
{
    if (!part)
        return E_POINTER;
    *part = new (std::nothrow) DevicePart(editor, output);
    if (!*part)
        return E_OUTOFMEMORY;
    (*part)->AddRef();
    return S_OK;
}
