/*
 * Drives the three visualization controls from outside, as a container or a script would. Each
 * test creates a control by class id, asks it for the interfaces it needs, sets properties through
 * the vtable or by name, and often reads them back the other way. The drawing tests send a sine,
 * let the control draw into a memory picture and count lit pixels, so they check where and how
 * much is drawn rather than exact images. Controls need the COM apartment that the fixture opens
 * before each test.
 */
#include "NctTestSupport.h"

#include <string>

namespace {

// Owns one COM reference and releases it on Reset or destruction. Copying is deleted because a
// copy would release a reference it never added.
template <class T>
class ComPtr
{
public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    // Releases the pointer held so far, which lets one ComPtr serve a whole row of queries. The
    // reference that the callee stores is taken over without a further AddRef.
    void** Out()
    {
        Reset();
        return reinterpret_cast<void**>(&m_p);
    }
    void Reset()
    {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }

private:
    T* m_p = nullptr;
};

// Finds the class through the registry, so the module has to be registered before any of these
// tests can pass.
HRESULT CreateControl(const CLSID& clsid, ComPtr<IUnknown>& control)
{
    return CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, control.Out());
}

DISPID IdOf(IDispatch* dispatch, const wchar_t* name)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    // Set beforehand so that a failed lookup passes Invoke an id that stands for no member, not a
    // stray number.
    DISPID id = DISPID_UNKNOWN;
    dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
}

HRESULT PutProperty(IDispatch* dispatch, const wchar_t* name, VARIANT value, EXCEPINFO* exception = nullptr)
{
    // Automation expects the new value of a property put as a named argument with this id, hence
    // one argument and one named id in the DISPPARAMS.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    return dispatch->Invoke(IdOf(dispatch, name), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr,
                            exception, nullptr);
}

HRESULT PutLong(IDispatch* dispatch, const wchar_t* name, LONG value, EXCEPINFO* exception = nullptr)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    return PutProperty(dispatch, name, v, exception);
}

LONG GetLong(IDispatch* dispatch, const wchar_t* name)
{
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    // Both flags are given because a script reading a value does not tell a method from a
    // property. A failed call returns -12345, which then shows as a mismatch in the caller's
    // comparison.
    if (FAILED(dispatch->Invoke(IdOf(dispatch, name), IID_NULL, LOCALE_USER_DEFAULT,
                                DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr)))
        return -12345;
    // Converts in place, so that properties of other numeric types also compare as a LONG.
    VariantChangeType(&result, &result, 0, VT_I4);
    return V_I4(&result);
}

HRESULT CallWithSamples(IDispatch* dispatch, const wchar_t* name, VARIANT* samples)
{
    VARIANT byRef;
    VariantInit(&byRef);
    // Passes the samples as a script passes a variable: a VARIANT that refers to another one.
    // Nothing is copied here; the caller keeps the samples and clears them after the call.
    V_VT(&byRef) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&byRef) = samples;
    DISPPARAMS params{&byRef, nullptr, 1, 0};
    return dispatch->Invoke(IdOf(dispatch, name), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                            nullptr, nullptr);
}

// Draws the control over the whole picture through IViewObject2, without activating it in a
// window. The error of a failed query is returned, so callers can assert on one result.
HRESULT Draw(IUnknown* control, const MemoryPicture& picture)
{
    ComPtr<IViewObject2> view;
    const HRESULT hr = control->QueryInterface(IID_IViewObject2, view.Out());
    if (FAILED(hr))
        return hr;
    const RECTL bounds = picture.Bounds();
    // The -1 asks for the whole object, the usual index for content drawing. The bounds are in the
    // units of the DC, which are pixels here.
    return view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, picture.Dc(), &bounds, nullptr, nullptr, 0);
}

struct ControlKind
{
    const CLSID* clsid;
    const IID* iid;
    const char* name;
};

const ControlKind kKinds[] = {
    {&CLSID_AudioDisplay2, &IID_IAudioDisplay2, "AudioDisplay2"},
    {&CLSID_AudioVisualization2, &IID_IAudioVisualization2, "AudioVisualization2"},
    {&CLSID_AudioVisualizationEx2, &IID_IAudioVisualizationEx2, "AudioVisualizationEx2"},
};

}  // namespace

using NctVisualizationControlsTest = ComApartmentTest;

TEST_F(NctVisualizationControlsTest, EachControlIsCreatedByClassIdAndAnswersOnlyItsOwnInterface)
{
    for (const ControlKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ComPtr<IUnknown> control;
        ASSERT_EQ(CreateControl(*kind.clsid, control), S_OK);
        ComPtr<IUnknown> p;
        EXPECT_EQ(control->QueryInterface(*kind.iid, p.Out()), S_OK);
        // What a container uses to call, embed, place, draw and initialise the control. Each query
        // releases the result of the one before.
        for (const IID* iid : {&IID_IDispatch, &IID_IOleObject, &IID_IOleInPlaceObject, &IID_IOleControl,
                               &IID_IViewObject2, &IID_IPersistStreamInit})
            EXPECT_EQ(control->QueryInterface(*iid, p.Out()), S_OK);
        for (const ControlKind& other : kKinds) {
            // Compares addresses, not GUID values, which is enough because each row points to an
            // IID constant of its own.
            if (other.iid != kind.iid) {
                EXPECT_EQ(control->QueryInterface(*other.iid, p.Out()), E_NOINTERFACE);
            }
        }
        // The class id that the control reports must be the one it was created by, since a
        // container stores it to create the control again.
        ComPtr<IPersistStreamInit> persist;
        ASSERT_EQ(control->QueryInterface(IID_IPersistStreamInit, persist.Out()), S_OK);
        EXPECT_EQ(persist->InitNew(), S_OK);
        CLSID classId{};
        EXPECT_EQ(persist->GetClassID(&classId), S_OK);
        EXPECT_EQ(classId, *kind.clsid);
    }
}

TEST_F(NctVisualizationControlsTest, DisplayPropertiesKeepValidValuesAndRefuseOthers)
{
    ComPtr<IUnknown> control;
    ASSERT_EQ(CreateControl(CLSID_AudioDisplay2, control), S_OK);
    ComPtr<IAudioDisplay2> display;
    ASSERT_EQ(control->QueryInterface(IID_IAudioDisplay2, display.Out()), S_OK);

    EXPECT_EQ(display->put_TypeDisplay(DISPLAY_FFT_GLASS), S_OK);
    EXPECT_EQ(display->put_ArrayChannels(1), S_OK);
    EXPECT_EQ(display->put_ArrayFreqyency(22050), S_OK);
    EXPECT_EQ(display->put_FFTWindowsSize(4096), S_OK);
    // The refused values come after the valid ones, so the reads below also show that a refusal
    // leaves the earlier value in place.
    EXPECT_EQ(display->put_TypeDisplay(static_cast<TypeDisplayConstants>(5)), E_INVALIDARG);
    EXPECT_EQ(display->put_ArrayChannels(0), E_INVALIDARG);
    EXPECT_EQ(display->put_FFTWindowsSize(0), E_INVALIDARG);

    TypeDisplayConstants type{};
    // These start at 0, which none of the expected numbers is, so a getter that stores nothing
    // fails the test.
    LONG channels = 0, frequency = 0, window = 0;
    display->get_TypeDisplay(&type);
    display->get_ArrayChannels(&channels);
    display->get_ArrayFreqyency(&frequency);
    display->get_FFTWindowsSize(&window);
    EXPECT_EQ(type, DISPLAY_FFT_GLASS);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(window, 4096);
}

// Values go in through the vtable and are read by name, so both ways must reach the same state.
TEST_F(NctVisualizationControlsTest, VisualizationTakesItsFormatAndGridThroughTheVtable)
{
    ComPtr<IUnknown> control;
    ASSERT_EQ(CreateControl(CLSID_AudioVisualization2, control), S_OK);
    ComPtr<IAudioVisualization2> visualization;
    ASSERT_EQ(control->QueryInterface(IID_IAudioVisualization2, visualization.Out()), S_OK);
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(control->QueryInterface(IID_IDispatch, dispatch.Out()), S_OK);

    EXPECT_EQ(visualization->SetFormatArray(48000, 1), S_OK);
    // A sample rate of 0 must be refused.
    EXPECT_EQ(visualization->SetFormatArray(0, 2), E_INVALIDARG);
    EXPECT_EQ(visualization->put_WindowArraySize(4096), S_OK);
    EXPECT_EQ(visualization->put_WindowFFTType(FFTWINDOW_HAMMING), S_OK);
    EXPECT_EQ(visualization->put_GridYMin(-60), S_OK);
    EXPECT_EQ(visualization->put_GridYMax(10), S_OK);
    EXPECT_EQ(visualization->put_VisType(static_cast<VisTypeConstants>(6)), E_INVALIDARG);

    EXPECT_EQ(GetLong(dispatch.Get(), L"WindowArraySize"), 4096);
    EXPECT_EQ(GetLong(dispatch.Get(), L"WindowFFTType"), FFTWINDOW_HAMMING);
    EXPECT_EQ(GetLong(dispatch.Get(), L"GridYMin"), -60);
    EXPECT_EQ(GetLong(dispatch.Get(), L"GridYMax"), 10);
    // The only put of VisType was refused, so this is still the type the control started with.
    EXPECT_EQ(GetLong(dispatch.Get(), L"VisType"), VIS_ANALOG);
}

// The equaliser preset with the most unusual values, set by name as a
// script would, read back through the vtable.
TEST_F(NctVisualizationControlsTest, ExtendedControlTakesEveryPresetPropertyByName)
{
    ComPtr<IUnknown> control;
    ASSERT_EQ(CreateControl(CLSID_AudioVisualizationEx2, control), S_OK);
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(control->QueryInterface(IID_IDispatch, dispatch.Out()), S_OK);
    ComPtr<IAudioVisualizationEx2> ex;
    ASSERT_EQ(control->QueryInterface(IID_IAudioVisualizationEx2, ex.Out()), S_OK);

    // One property with its value. The getter is null where the loop reads the property by name
    // only.
    struct Setting
    {
        const wchar_t* name;
        LONG value;
        HRESULT (STDMETHODCALLTYPE IAudioVisualizationEx2::*get)(LONG*);
    };
    const Setting preset[] = {
        {L"XPos", 1, nullptr},
        {L"YPos", 1, nullptr},
        {L"FFTWindowType", 3, nullptr},
        {L"FFTViewType", 0, nullptr},
        {L"LineCount", 350, &IAudioVisualizationEx2::get_LineCount},
        {L"LineInterval", 0, &IAudioVisualizationEx2::get_LineInterval},
        {L"SpotHeight", 1, &IAudioVisualizationEx2::get_SpotHeight},
        {L"SpotInterval", 0, &IAudioVisualizationEx2::get_SpotInterval},
        {L"TickDelayTime", 200, &IAudioVisualizationEx2::get_TickDelayTime},
        {L"TickReleaseTime", 10, &IAudioVisualizationEx2::get_TickReleaseTime},
        {L"HighPoint", 60, &IAudioVisualizationEx2::get_HighPoint},
        {L"MidPoint", 20, &IAudioVisualizationEx2::get_MidPoint},
        {L"LineLowColor", 0x0080FF, nullptr},
        {L"LineMidColor", 0x00FFFF, nullptr},
        {L"LineHighColor", 0xFFFFFF, nullptr},
        {L"LineType", 1, nullptr},
    };
    for (const Setting& setting : preset) {
        // Copies each wide character into a char, which is enough for these plain ASCII names.
        SCOPED_TRACE(std::string(setting.name, setting.name + wcslen(setting.name)));
        EXPECT_EQ(PutLong(dispatch.Get(), setting.name, setting.value), S_OK);
        EXPECT_EQ(GetLong(dispatch.Get(), setting.name), setting.value);
        if (setting.get) {
            // No row sets -1, so a getter that stores nothing is noticed.
            LONG value = -1;
            (ex.Get()->*setting.get)(&value);
            EXPECT_EQ(value, setting.value);
        }
    }
    // These two getters return types of their own instead of a LONG and so cannot stand in the
    // table. XPos was set as the number 1 and must come back as XPOS_MIDDLE.
    OLE_COLOR high = 0;
    ex->get_LineHighColor(&high);
    EXPECT_EQ(high, 0xFFFFFFu);
    XPosConstants xPos{};
    ex->get_XPos(&xPos);
    EXPECT_EQ(xPos, XPOS_MIDDLE);
}

// Every drawing type paints its ground black without samples and shows a
// sine that SendArray gave it.
TEST_F(NctVisualizationControlsTest, EveryTypeDrawsASineIntoAMemoryPicture)
{
    struct Case
    {
        const CLSID* clsid;
        const wchar_t* typeProperty;
        LONG type;
        // Pixels that the sine adds at least (a poly-line adds only its rise).
        int gain;
    };
    const Case cases[] = {
        {&CLSID_AudioDisplay2, L"TypeDisplay", DISPLAY_OUTLINE, 300},
        {&CLSID_AudioDisplay2, L"TypeDisplay", DISPLAY_ANALOG, 300},
        {&CLSID_AudioDisplay2, L"TypeDisplay", DISPLAY_FFT_FIRE, 300},
        {&CLSID_AudioDisplay2, L"TypeDisplay", DISPLAY_FFT_KRYPTONITE, 300},
        {&CLSID_AudioVisualization2, L"VisType", VIS_ANALOG, 300},
        {&CLSID_AudioVisualization2, L"VisType", VIS_FFT_LINEAR, 300},
        {&CLSID_AudioVisualization2, L"VisType", VIS_FFT_GLASS, 300},
        {&CLSID_AudioVisualizationEx2, L"LineType", LINE_STANDARD, 300},
        {&CLSID_AudioVisualizationEx2, L"LineType", LINE_COLOR_TRANSFORM_TICKS, 300},
        {&CLSID_AudioVisualizationEx2, L"LineType", LINE_POLYLINE, 60},
        {&CLSID_AudioVisualizationEx2, L"LineType", LINE_POLYGON, 300},
    };
    // At 44100 frames a second, 1000 Hz takes about 44 frames a period, so the 4096 frames hold
    // nearly 93 periods.
    const std::vector<short> sine = SineSamples(4096, 2, 1000, 44100, 0.8);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typeProperty, c.typeProperty + wcslen(c.typeProperty)) + " " +
                     std::to_string(c.type));
        // A new control for each case, so that no samples or settings carry over from the case
        // before.
        ComPtr<IUnknown> control;
        ASSERT_EQ(CreateControl(*c.clsid, control), S_OK);
        ComPtr<IDispatch> dispatch;
        ASSERT_EQ(control->QueryInterface(IID_IDispatch, dispatch.Out()), S_OK);
        ASSERT_EQ(PutLong(dispatch.Get(), c.typeProperty, c.type), S_OK);

        MemoryPicture empty(200, 100);
        // Drawn before any samples are sent; whatever the control lights by itself becomes the
        // base that the sine is measured against.
        ASSERT_EQ(Draw(control.Get(), empty), S_OK);
        VARIANT samples = SampleVariant(sine);
        EXPECT_EQ(CallWithSamples(dispatch.Get(), L"SendArray", &samples), S_OK);
        // Freed before the second drawing, so the control has to draw from what it kept during
        // SendArray.
        VariantClear(&samples);
        MemoryPicture drawn(200, 100);
        ASSERT_EQ(Draw(control.Get(), drawn), S_OK);

        // The limit is 1000 of the 20000 pixels. The picture starts grey, so a ground left
        // unpainted would count almost wholly as lit and fail, while a few lines of the control's
        // own still pass.
        EXPECT_LT(empty.LitPixels(), 200 * 100 / 20);
        // With 400 pixels lit beforehand, for example, a poly-line must reach more than 460 and
        // the other types more than 700.
        EXPECT_GT(drawn.LitPixels(), empty.LitPixels() + c.gain);
    }
}

TEST_F(NctVisualizationControlsTest, SpectrumBarsRiseWhereTheSineIs)
{
    ComPtr<IUnknown> control;
    ASSERT_EQ(CreateControl(CLSID_AudioVisualization2, control), S_OK);
    ComPtr<IAudioVisualization2> visualization;
    ASSERT_EQ(control->QueryInterface(IID_IAudioVisualization2, visualization.Out()), S_OK);
    // Matches the one channel and the rate of the samples sent below.
    visualization->SetFormatArray(44100, 1);
    visualization->put_WindowFFTType(FFTWINDOW_HAMMING);
    visualization->put_VisType(VIS_FFT_LINEAR);
    // Three quarters of the way to half the sample rate.
    VARIANT samples = SampleVariant(SineSamples(4096, 1, 16537.5, 44100, 0.8));
    EXPECT_EQ(visualization->SendArray(&samples), S_OK);
    VariantClear(&samples);
    MemoryPicture picture(200, 100);
    ASSERT_EQ(Draw(control.Get(), picture), S_OK);
    // 16537.5 Hz is 0.75 of 22050 Hz, so on a linear axis over 200 columns the peak falls near
    // column 150. The strip around it has 20 by 100 pixels, and more than a tenth of them must be
    // lit.
    const int nearSine = picture.LitPixelsIn(140, 160);
    EXPECT_GT(nearSine, 200);
    // Strips of the same width far below the sine must stay under a quarter of its count: with 400
    // lit near the sine, fewer than 100 here.
    EXPECT_LT(picture.LitPixelsIn(20, 40), nearSine / 4);
    EXPECT_LT(picture.LitPixelsIn(60, 80), nearSine / 4);
}

TEST_F(NctVisualizationControlsTest, SendArrayRefusesWhatIsNotAnArrayOf16BitSamples)
{
    ComPtr<IUnknown> control;
    ASSERT_EQ(CreateControl(CLSID_AudioDisplay2, control), S_OK);
    ComPtr<IAudioDisplay2> display;
    ASSERT_EQ(control->QueryInterface(IID_IAudioDisplay2, display.Out()), S_OK);
    VARIANT text;
    VariantInit(&text);
    // The VARIANT owns the string from here on, and VariantClear frees it.
    V_VT(&text) = VT_BSTR;
    V_BSTR(&text) = SysAllocString(L"samples");
    EXPECT_EQ(display->SendArray(&text), DISP_E_TYPEMISMATCH);
    VariantClear(&text);
    VARIANT empty;
    VariantInit(&empty);
    // An empty VARIANT is taken as no samples, not as a wrong type. It owns nothing, so it needs
    // no clearing.
    EXPECT_EQ(display->SendArray(&empty), S_OK);
}
