/*
 * Drives the audio controls from outside as COM clients, through late-bound calls and through
 * events. The dispatch tests look up a member's id by name, pass it to Invoke with packed
 * arguments, and read the result back through the typed interface or a property get. The event
 * tests activate a control inside a plain parent window, advise a recording sink, send mouse
 * messages and compare what the sink collected. Each interface obtained through the helpers is an
 * owned reference, which the test releases itself.
 */
#include "NctTestSupport.h"

#include <utility>

namespace {

// Returns null when the interface is not supported, because the pointer starts as null and the
// result code is dropped; callers check the pointer. A non-null result carries a reference to
// release.
template <class T>
T* Query(IUnknown* object, const IID& iid)
{
    T* p = nullptr;
    object->QueryInterface(iid, reinterpret_cast<void**>(&p));
    return p;
}

// As with Query, failure shows as a null pointer and success as a reference owned by the caller.
IUnknown* Create(const CLSID& clsid)
{
    IUnknown* control = nullptr;
    CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&control));
    return control;
}

DISPID IdOf(IDispatch* dispatch, const wchar_t* name)
{
    // GetIDsOfNames takes an array of non-const strings, hence the cast; only one name is passed.
    // An unknown name leaves DISPID_UNKNOWN.
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
}

}  // namespace

using NctDispatchTest = ComApartmentTest;

TEST_F(NctDispatchTest, InvokeFindsMembersByNameChangesArgumentsAndReportsFailures)
{
    IUnknown* control = Create(CLSID_AudioDisplay2);
    ASSERT_NE(control, nullptr);
    IDispatch* dispatch = Query<IDispatch>(control, IID_IDispatch);
    IAudioDisplay2* display = Query<IAudioDisplay2>(control, IID_IAudioDisplay2);
    ASSERT_NE(dispatch, nullptr);
    ASSERT_NE(display, nullptr);

    const DISPID id = IdOf(dispatch, L"TypeDisplay");
    EXPECT_NE(id, DISPID_UNKNOWN);
    // Names are matched without regard to case, so both spellings give one id.
    EXPECT_EQ(IdOf(dispatch, L"typedisplay"), id);
    EXPECT_NE(IdOf(dispatch, L"SendArray"), id);
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"NoSuchMember")};
    // Starts at a different value, so finding DISPID_UNKNOWN afterwards proves that the call wrote
    // it.
    DISPID unknownId = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_USER_DEFAULT, &unknownId), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(unknownId, DISPID_UNKNOWN);

    // A text argument is changed to the property's number.
    VARIANT text;
    VariantInit(&text);
    V_VT(&text) = VT_BSTR;
    V_BSTR(&text) = SysAllocString(L"2");
    // Automation requires the new value of a property to be passed as a named argument with this
    // id. The structure therefore counts one argument and one named argument.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put{&text, &named, 1, 1};
    EXPECT_EQ(
        dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
        S_OK);
    // Frees the string allocated above; the number used further down owns nothing and needs no
    // clearing.
    VariantClear(&text);
    TypeDisplayConstants type{};
    // Read through the typed interface, so the check does not depend on the Invoke being tested.
    // The text "2" has become DISPLAY_FFT_FIRE.
    display->get_TypeDisplay(&type);
    EXPECT_EQ(type, DISPLAY_FFT_FIRE);

    // The method's own failure arrives as an exception with its code.
    VARIANT bad;
    VariantInit(&bad);
    V_VT(&bad) = VT_I4;
    // A number that the property does not accept, although its type is right, so the refusal comes
    // from the method and not from the conversion.
    V_I4(&bad) = 9;
    put.rgvarg = &bad;
    EXCEPINFO exception{};
    EXPECT_EQ(
        dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &put, nullptr, &exception, nullptr),
        DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_INVALIDARG);
    // The refused value must not have replaced the earlier one.
    display->get_TypeDisplay(&type);
    EXPECT_EQ(type, DISPLAY_FFT_FIRE);

    // Serves two calls: too few arguments for SendArray, and exactly right for reading a property.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(dispatch->Invoke(IdOf(dispatch, L"SendArray"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none,
                               nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(
        dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
        S_OK);
    EXPECT_EQ(V_VT(&result), VT_I4);
    EXPECT_EQ(V_I4(&result), DISPLAY_FFT_FIRE);
    EXPECT_EQ(dispatch->Invoke(999, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);

    display->Release();
    dispatch->Release();
    control->Release();
}

// Arguments arrive last first; a method with several gets them in its own order.
TEST_F(NctDispatchTest, InvokePassesSeveralArgumentsInTheMethodsOrder)
{
    IUnknown* control = Create(CLSID_AudioVisualization2);
    ASSERT_NE(control, nullptr);
    IDispatch* dispatch = Query<IDispatch>(control, IID_IDispatch);
    ASSERT_NE(dispatch, nullptr);
    VARIANT args[2];
    for (VARIANT& arg : args)
        VariantInit(&arg);
    // Index 0 holds the last parameter, so the channels come first here and the frequency second.
    V_VT(&args[0]) = VT_I2;  // channels
    V_I2(&args[0]) = 1;
    V_VT(&args[1]) = VT_I4;  // frequency
    V_I4(&args[1]) = 48000;
    DISPPARAMS params{args, nullptr, 2, 0};
    // Swapped, 48000 channels would be refused.
    EXPECT_EQ(dispatch->Invoke(IdOf(dispatch, L"SetFormatArray"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                               &params, nullptr, nullptr, nullptr),
              S_OK);
    // Moves types along with values: the method now gets 1 as the frequency and 48000 as the
    // channels, and refuses them with its own code inside the exception.
    std::swap(args[0], args[1]);
    EXCEPINFO exception{};
    EXPECT_EQ(dispatch->Invoke(IdOf(dispatch, L"SetFormatArray"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                               &params, nullptr, &exception, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_INVALIDARG);
    dispatch->Release();
    control->Release();
}

class NctEventsTest : public ComApartmentTest
{
protected:
    void SetUp() override
    {
        ComApartmentTest::SetUp();
        // Created without WS_VISIBLE, so nothing appears on the screen during the test.
        m_parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
    }
    void TearDown() override
    {
        // The window goes before the base class cleans up, the reverse of the order in SetUp.
        DestroyWindow(m_parent);
        ComApartmentTest::TearDown();
    }

    HWND m_parent = nullptr;
};

// Without a site of its own, the control takes the parent and rectangle of
// DoVerb; mouse messages in its window reach the advised sinks as events.
TEST_F(NctEventsTest, VisualizationWindowSendsMouseEventsToAdvisedSinksOnly)
{
    IUnknown* control = Create(CLSID_AudioVisualization2);
    ASSERT_NE(control, nullptr);
    IOleObject* object = Query<IOleObject>(control, IID_IOleObject);
    IOleInPlaceObject* inPlace = Query<IOleInPlaceObject>(control, IID_IOleInPlaceObject);
    IConnectionPointContainer* container = Query<IConnectionPointContainer>(control, IID_IConnectionPointContainer);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(inPlace, nullptr);
    ASSERT_NE(container, nullptr);

    // Left, top, right and bottom: the window must be 170 - 10 = 160 wide and 140 - 20 = 120 high.
    const RECT area{10, 20, 170, 140};
    ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, m_parent, &area), S_OK);
    HWND window = nullptr;
    ASSERT_EQ(inPlace->GetWindow(&window), S_OK);
    EXPECT_EQ(GetParent(window), m_parent);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 160);
    EXPECT_EQ(client.bottom, 120);
    // The second rectangle passed below is the clipping area; giving the same one twice leaves the
    // whole window visible.
    const RECT moved{0, 0, 100, 50};
    EXPECT_EQ(inPlace->SetObjectRects(&moved, &moved), S_OK);
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 100);

    IConnectionPoint* point = nullptr;
    // Only the control's own event interface is offered, not the general IDispatch it derives
    // from.
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &point), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(container->FindConnectionPoint(DIID__IAudioVisualization2Events, &point), S_OK);
    // Lives on the stack, so the control must have given up its reference before the test ends;
    // the count of 1 checked below confirms that.
    RecordingSink sink(DIID__IAudioVisualization2Events);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    EXPECT_NE(cookie, 0u);

    // SendMessage returns after the window has handled the message, so the events are complete
    // without waiting.
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(10, 20));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(11, 21));
    SendMessageA(window, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(30, 5));
    SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 2));
    // Four messages make five events, since releasing the button sends a mouse up and then a
    // click. This is an ASSERT because the loop below reads five entries.
    ASSERT_EQ(sink.Events().size(), 5u);
    const struct
    {
        DISPID id;
        // Button, shift state, x and y: the first message gives 1 for left, 1 for Shift, then 10
        // and 20. In the move, 2 stands for the right button.
        std::vector<LONG> args;
    } expected[] = {
        {DISPID_NCT_VIS_MOUSEDOWN, {1, 1, 10, 20}},   {DISPID_NCT_VIS_MOUSEUP, {1, 0, 11, 21}},
        {DISPID_NCT_VIS_MOUSECLICK, {1, 0, 11, 21}},  {DISPID_NCT_VIS_MOUSEMOVE, {2, 0, 30, 5}},
        {DISPID_NCT_VIS_MOUSEDBLCLICK, {1, 0, 1, 2}},
    };
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sink.Events()[i].id, expected[i].id);
        EXPECT_EQ(sink.Events()[i].args, expected[i].args);
    }

    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    // The cookie is spent after the first call, so a second one finds no connection.
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
    // The window still exists and gets the message, but with no sink advised the record must stay
    // at five events.
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(sink.Events().size(), 5u);
    EXPECT_EQ(sink.References(), 1u);

    // Closing destroys the control's window while the test still holds its interfaces, which are
    // released afterwards.
    EXPECT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_FALSE(IsWindow(window));
    point->Release();
    container->Release();
    inPlace->Release();
    object->Release();
    control->Release();
}

TEST_F(NctEventsTest, ControlsWithoutEventsHaveNoConnectionPoints)
{
    for (const CLSID* clsid : {&CLSID_AudioDisplay2, &CLSID_AudioVisualizationEx2}) {
        IUnknown* control = Create(*clsid);
        ASSERT_NE(control, nullptr);
        void* container = nullptr;
        // The refusal comes at the interface itself, not as an empty container, and so there is no
        // reference to release.
        EXPECT_EQ(control->QueryInterface(IID_IConnectionPointContainer, &container), E_NOINTERFACE);
        control->Release();
    }
}
