// The NCT control host: controls in place of placeholders, windowless
// objects through OleRun, event sinks connected once, failures traced.
#include "NctHostFixture.h"

#include <NCTHelper.h>

#include "framework/TraceCapture.h"

#include <functional>

namespace {

// Records what arrives through the sink's overridable handlers, so a test can compare the decoded
// arguments and count the calls.
class TestEditorSink : public NCTAudioEditor2Impl
{
public:
    std::vector<LONG> blocks;
    int ends = 0;

protected:
    void OnBlockOperation(LONG percent) override { blocks.push_back(percent); }
    void OnEndOperation() override { ++ends; }
};

class TestRecorderSink : public NCTAudioRecord2Impl
{
public:
    int blocksReady = 0;
    std::vector<std::vector<LONG>> timers;

protected:
    void OnEndArrayRecord() override { ++blocksReady; }
    void OnRecorderTimer(LONG samples, LONG left, LONG right) override { timers.push_back({samples, left, right}); }
};

using NctHelperTest = NctHostTest;

TEST_F(NctHelperTest, EditorTakesThePlaceholdersPlaceAndSelectsTheFirstDevices)
{
    const CRect place(20, 30, 220, 130);
    HWND hPlaceholder = AddPlaceholder(kNctEditorPlaceholder, place);
    CWnd host;
    Microsoft::WRL::ComPtr<IAudioEditor2> editor;

    EXPECT_EQ(CreateNctEditorControl(&form, host, editor), S_OK);

    EXPECT_FALSE(::IsWindow(hPlaceholder));
    ASSERT_NE(host.m_hWnd, nullptr);
    // The new window also takes over the placeholder's control id, so code that looks the control
    // up by id keeps finding it.
    EXPECT_EQ(::GetDlgItem(form.m_hWnd, kNctEditorPlaceholder), host.m_hWnd);
    EXPECT_EQ(PlaceOf(host.m_hWnd), place);
    // The placeholder was made without WS_VISIBLE, so the creator itself has to make the control
    // visible.
    EXPECT_NE(host.GetStyle() & WS_VISIBLE, 0u);
    EXPECT_EQ(host.m_hWndOwner, form.m_hWnd);
    EXPECT_NE(editor, nullptr);
    // For output and then input, the device object is fetched first and its number set to 0
    // afterwards.
    EXPECT_EQ(fakes.editor->log, (Log{"DeviceOutput", "DeviceOutput.Num=0", "DeviceInput", "DeviceInput.Num=0"}));
}

TEST_F(NctHelperTest, EditorWithoutPlaceholderCoversTheWholeClientArea)
{
    CWnd host;
    Microsoft::WRL::ComPtr<IAudioEditor2> editor;
    EXPECT_EQ(CreateNctEditorControl(&form, host, editor), S_OK);
    CRect client;
    form.GetClientRect(&client);
    EXPECT_EQ(PlaceOf(host.m_hWnd), client);
}

TEST_F(NctHelperTest, FailingDeviceCallIsReturnedAndTheControlStays)
{
    struct Case
    {
        const char* failingCall;
        HRESULT hr;
        Log log;
    };
    // Each log ends with the call that failed: the creator stops there and returns that call's
    // error unchanged. The fake logs a call before refusing it, so the failing one is included.
    const Case cases[] = {
        {"DeviceOutput", E_ACCESSDENIED, {"DeviceOutput"}},
        {"DeviceOutput.Num", E_INVALIDARG, {"DeviceOutput", "DeviceOutput.Num=0"}},
        {"DeviceInput.Num",
         DISP_E_OVERFLOW,
         {"DeviceOutput", "DeviceOutput.Num=0", "DeviceInput", "DeviceInput.Num=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingCall);
        fakes.editor->log.clear();
        fakes.editor->failures = {{c.failingCall, c.hr}};
        CWnd host;
        Microsoft::WRL::ComPtr<IAudioEditor2> editor;
        EXPECT_EQ(CreateNctEditorControl(&form, host, editor), c.hr);
        EXPECT_EQ(fakes.editor->log, c.log);
        EXPECT_NE(host.m_hWnd, nullptr);
        // The window remains, but the interface pointer is handed over only on full success, so
        // callers must go by the result and not by the window.
        EXPECT_EQ(editor, nullptr);
    }
}

TEST_F(NctHelperTest, EditorSinkIsConnectedOnceAndReceivesItsEvents)
{
    AddPlaceholder(kNctEditorPlaceholder, CRect(0, 0, 100, 50));
    TestEditorSink sink;
    ASSERT_EQ(ConnectNctEditorEvents(&form, sink), S_OK);
    EXPECT_NE(sink.m_dwCookie, NCTEventSink::kNotConnected);
    EXPECT_EQ(fakes.editor->advises, 1);

    // The argument is the percentage that OnBlockOperation receives; the end event carries none.
    fakes.editor->Fire(DISPID_NCT_EDITOR_BLOCKOPERATION, {42});
    fakes.editor->Fire(DISPID_NCT_EDITOR_ENDOPERATION, {});
    EXPECT_EQ(sink.blocks, std::vector<LONG>{42});
    EXPECT_EQ(sink.ends, 1);

    // The control is made again (in place of the first one) without a second connection.
    const HWND hFirst = sink.m_wndEditor.m_hWnd;
    // The sink's own m_wndEditor is used again for the new window, hence the copy of the first
    // handle above. An advise count still at 1 shows that a connected sink is not connected twice.
    EXPECT_EQ(ConnectNctEditorEvents(&form, sink), S_OK);
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_NE(sink.m_wndEditor.m_hWnd, nullptr);
    EXPECT_NE(sink.m_pEditor, nullptr);
    EXPECT_EQ(fakes.editor->advises, 1);
}

TEST_F(NctHelperTest, RecorderSinkGetsTheRecordersEventsUntilItGoes)
{
    {
        TestRecorderSink sink;
        ASSERT_EQ(CreateNctRecorder(sink), S_OK);
        fakes.recorder->Fire(DISPID_NCT_RECORD_ENDARRAYRECORD, {});
        fakes.recorder->Fire(DISPID_NCT_RECORD_TIMER, {4096, 30, 40});
        // An event that this sink does not override must pass without disturbing the recorded
        // ones. The timer's three different values show that the arguments reach the handler in
        // call order, although IDispatch passes them reversed.
        fakes.recorder->Fire(DISPID_NCT_RECORD_GAINCHANGE, {});
        EXPECT_EQ(sink.blocksReady, 1);
        EXPECT_EQ(sink.timers, (std::vector<std::vector<LONG>>{{4096, 30, 40}}));
    }
    // Leaving the scope destroys the sink, which must both disconnect itself and release the
    // recorder.
    EXPECT_EQ(fakes.recorder->pSink, nullptr);
    EXPECT_TRUE(fakes.recorder->destroyed);
}

// The windowless objects: what each creator leaves in its holder.
struct WindowlessCase
{
    const char* name;
    const CLSID* clsid;
    // A pointer to member, because this table is static while each test builds its own NctFakes.
    std::shared_ptr<NctFake> NctFakes::*fake;
    bool hasEvents;
    // Whether a failed creation writes a trace line. The file object's creator, which takes a bare
    // interface pointer and no sink, does not.
    bool traced;
};

const WindowlessCase kWindowless[] = {
    {"file", &CLSID_AudioFile2, &NctFakes::file, false, false},
    {"recorder", &CLSID_AudioRecord2, &NctFakes::recorder, true, true},
    {"transform", &CLSID_AudioTransform2, &NctFakes::transform, true, true},
};

// Runs the creator of a case; true when its holder holds the object afterwards.
HRESULT CreateWindowlessCase(const WindowlessCase& c, bool& held)
{
    HRESULT hr = E_UNEXPECTED;
    // Compares addresses, not class ids. This works because kWindowless stores the addresses of
    // these same constants. In each branch the holder dies before the function returns, so the
    // caller already sees the disconnection and release in the fake.
    if (c.clsid == &CLSID_AudioFile2) {
        Microsoft::WRL::ComPtr<IAudioFile2> file;
        hr = CreateNctAudioObject(file);
        held = file != nullptr;
    } else if (c.clsid == &CLSID_AudioRecord2) {
        NCTAudioRecord2Impl sink;
        hr = CreateNctRecorder(sink);
        held = sink.m_pRecorder != nullptr;
    } else {
        NCTAudioTransform2Impl sink;
        hr = CreateNctTransform(sink);
        held = sink.m_pTransform != nullptr;
    }
    return hr;
}

TEST_F(NctHelperTest, WindowlessObjectIsRunAndConnected)
{
    for (const WindowlessCase& c : kWindowless) {
        SCOPED_TRACE(c.name);
        NctFake& fake = *(fakes.*c.fake);
        bool held = false;
        EXPECT_EQ(CreateWindowlessCase(c, held), S_OK);
        EXPECT_TRUE(held);
        // OleRun reaches the object as "Run" and comes before the connection. "Unadvise" is logged
        // when the holder inside CreateWindowlessCase goes.
        Log expected{"Run"};
        if (c.hasEvents)
            expected.insert(expected.end(), {"Advise", "Unadvise"});
        EXPECT_EQ(fake.log, expected);
        EXPECT_TRUE(fake.destroyed);
    }
}

TEST_F(NctHelperTest, WindowlessFailureLeavesTheHolderEmptyAndIsTraced)
{
    enum Step { kRunFails, kAdviseFails, kUnregistered };
    // The class stays unregistered after its last step.
    const std::pair<Step, HRESULT> steps[] = {
        {kRunFails, E_OUTOFMEMORY},
        {kAdviseFails, CONNECT_E_ADVISELIMIT},
        {kUnregistered, REGDB_E_CLASSNOTREG},
    };
    for (const WindowlessCase& c : kWindowless) {
        for (const auto& [step, hrExpected] : steps) {
            // The file object has no event source, so there is no Advise that could fail.
            if (step == kAdviseFails && !c.hasEvents)
                continue;
            SCOPED_TRACE(std::string(c.name) + " step " + std::to_string(step));
            NctFake& fake = *(fakes.*c.fake);
            fake.log.clear();
            // The fake is shared by all steps of a case, so the flag left by the step before has
            // to be cleared.
            fake.destroyed = false;
            if (step == kUnregistered)
                fakes.Unregister(*c.clsid);
            // For the unregistered step the entry has no effect, since no object is made that
            // could be advised.
            fake.failures = {{step == kRunFails ? "Run" : "Advise", hrExpected}};
            TraceCapture trace;
            // Starts as true so that the false below must come from the creator's holder.
            bool held = true;
            EXPECT_EQ(CreateWindowlessCase(c, held), hrExpected);
            EXPECT_FALSE(held);
            // With the class unregistered no object ever existed, so none can have been destroyed.
            EXPECT_EQ(fake.destroyed, step != kUnregistered);
            CString line;
            // E_OUTOFMEMORY, for example, is expected as "error 0x8007000e".
            line.Format("error 0x%x", static_cast<unsigned>(hrExpected));
            const std::string text = trace.Text();
            EXPECT_EQ(text.find("NCTHelper(") != std::string::npos && text.find(line.GetString()) != std::string::npos,
                      c.traced)
                << text;
        }
    }
}

}  // namespace
