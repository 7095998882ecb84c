/*
 * Checks the playback controls over a filter graph, and the wait cursor at the end. The first
 * tests take interfaces away from the graph, or replace its media control, to see which error
 * comes back and that a failed stop sends no event. The later ones build a graph that plays one
 * second of sound and compare what the controls report with what the graph itself says. The
 * controls get plain pointers to a graph and a lock that the test owns, so both are declared
 * before them.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "DSLibBaseControls.h"
#include "DSLibWaitCursor.h"

#include <functional>
#include <string>
#include <vector>

using testsupport::PinOf;

namespace {

// The graph's interfaces as a test needs them: taken away, or the control replaced.
class TestGraph : public CDSLibGraph
{
public:
    // Null leaves the graph without a media control.
    void SetControl(IMediaControl* control) { m_mediaControl = ComPtr<IMediaControl>(control); }
    void DropSeeking() { m_mediaSeeking.Reset(); }
    void DropEvents() { m_mediaEventEx.Reset(); }
};

// A media control whose Stop fails, counting the calls.
class FailingStopControl : public IMediaControl
{
public:
    // Adds no reference, since this object does not count them.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IMediaControl) {
            *ppv = static_cast<IMediaControl*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts: the object lives on the test's stack, so a Release must not delete it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Run() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Pause() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Stop() override
    {
        // Counted so that a test can tell a stop that was tried and failed from one that was never
        // tried.
        ++stops;
        return VFW_E_WRONG_STATE;
    }
    HRESULT STDMETHODCALLTYPE GetState(LONG, OAFilterState* state) override
    {
        *state = State_Stopped;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RenderFile(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddSourceFilter(BSTR, IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_FilterCollection(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_RegFilterCollection(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE StopWhenReady() override { return S_OK; }

    int stops = 0;
};

// The events waiting in the graph's queue.
std::vector<long> QueuedEvents(CDSLibGraph& graph)
{
    std::vector<long> codes;
    long code = 0;
    LONG_PTR param1 = 0, param2 = 0;
    // With a timeout of 0, GetEvent fails at once when the queue is empty, which ends the loop.
    // Reading removes the events, so a second call does not see them again.
    while (graph.MediaEventEx()->GetEvent(&code, &param1, &param2, 0) == S_OK) {
        codes.push_back(code);
        // Each event fetched with GetEvent has to have its parameters freed, as they may hold
        // strings or references.
        graph.MediaEventEx()->FreeEventParams(code, param1, param2);
    }
    return codes;
}

// One second of a WAV file played through the WAVE parser into the null renderer.
class PlayingGraph : public testing::Test
{
protected:
    void SetUp() override
    {
        const CString path = folder / "second.wav";
        // 8000 frames at 8000 per second make the one second that the duration test expects.
        ASSERT_TRUE(testsupport::WriteFileBytes(path, testsupport::MakeWaveFile(1, 8000, 8000)));
        IGraphBuilder* builder = graph.GraphBuilder();
        ComPtr<IBaseFilter> source = testsupport::AddFileSource(builder, path);
        ComPtr<IBaseFilter> parser = testsupport::AddSystemFilter(builder, testsupport::kClsidWaveParser, L"Parser");
        ComPtr<IBaseFilter> sink = testsupport::AddSystemFilter(builder, CLSID_NullRenderer, L"Sink");
        // A filter that could not be made fails the setup here, before its pins are asked for.
        ASSERT_TRUE(source && parser && sink);
        // ConnectDirect puts no other filter in between, so the chain is exactly source, parser
        // and sink.
        ASSERT_HRESULT_SUCCEEDED(builder->ConnectDirect(PinOf(source.Get(), PINDIR_OUTPUT).Get(),
                                                        PinOf(parser.Get(), PINDIR_INPUT).Get(), nullptr));
        ASSERT_HRESULT_SUCCEEDED(builder->ConnectDirect(PinOf(parser.Get(), PINDIR_OUTPUT).Get(),
                                                        PinOf(sink.Get(), PINDIR_INPUT).Get(), nullptr));
        // Comes after both connections: a filter graph answers seeking through its connected
        // filters, and before that there is nothing to ask.
        ASSERT_EQ(S_OK, graph.RefreshMediaSeeking());
    }
    // Ends streaming while the graph, the lock and the file are all still there.
    void TearDown() override { controls.Stop(); }

    // Declared first and so destroyed last, after the graph that has the file open.
    testsupport::TempFolder folder;
    TestGraph graph;
    CCritSec ownerLock;
    // Declared after the graph and the lock it points to, so it is gone before them.
    CDSLibBaseControls controls{nullptr, &graph, &ownerLock};
};

}  // namespace

TEST(DSLibBaseControls, WithoutTheirGraphInterfacesTheOperationsAnswerEPointer)
{
    TestGraph graph;
    // Control and seeking are gone but the events stay, so the waiting and notifying calls below
    // fail for want of the control.
    graph.SetControl(nullptr);
    graph.DropSeeking();
    CCritSec lock;
    CDSLibBaseControls controls(nullptr, &graph, &lock);
    // The second object has no graph at all, and has to give the same answer instead of reading
    // through the null pointer.
    CDSLibBaseControls noGraph(nullptr, nullptr, &lock);
    OAFilterState state = 0;
    LONGLONG value = 0;
    LONG code = 0;
    double rate = 0;
    GUID format = GUID_NULL;
    // Each call is wrapped to the same signature and paired with its name, so one loop can run
    // them all on both objects and a failure says which call it was.
    const std::vector<std::pair<std::string, std::function<HRESULT(IDSLibBaseControls&)>>> operations = {
        {"Run", [](IDSLibBaseControls& c) { return c.Run(); }},
        {"Stop", [](IDSLibBaseControls& c) { return c.Stop(); }},
        {"StopWhenReady", [](IDSLibBaseControls& c) { return c.StopWhenReady(); }},
        {"StopAndNotify", [](IDSLibBaseControls& c) { return c.StopAndNotify(EC_USER, 1, 2); }},
        {"Pause", [](IDSLibBaseControls& c) { return c.Pause(); }},
        {"GetState", [&](IDSLibBaseControls& c) { return c.GetState(&state); }},
        {"WaitForCompletion", [&](IDSLibBaseControls& c) { return c.WaitForCompletion(&code, 0); }},
        {"RemoveClock", [](IDSLibBaseControls& c) { return c.RemoveClock(); }},
        {"GetCurrentPosition", [&](IDSLibBaseControls& c) { return c.GetCurrentPosition(&value); }},
        {"SetPosition", [](IDSLibBaseControls& c) { return c.SetPosition(0); }},
        {"SetStopPosition", [](IDSLibBaseControls& c) { return c.SetStopPosition(0); }},
        {"SetPositions", [](IDSLibBaseControls& c) { return c.SetPositions(0, 0); }},
        {"SetRate", [](IDSLibBaseControls& c) { return c.SetRate(1.0); }},
        {"GetRate", [&](IDSLibBaseControls& c) { return c.GetRate(&rate); }},
        {"SetTimeFormat", [](IDSLibBaseControls& c) { return c.SetTimeFormat(&TIME_FORMAT_MEDIA_TIME); }},
        {"GetTimeFormat", [&](IDSLibBaseControls& c) { return c.GetTimeFormat(&format); }},
        {"GetDuration", [&](IDSLibBaseControls& c) { return c.GetDuration(&value); }},
    };
    for (const auto& [name, operation] : operations) {
        EXPECT_EQ(E_POINTER, operation(controls)) << name;
        EXPECT_EQ(E_POINTER, operation(noGraph)) << name << " without a graph";
    }
    // These need nothing from the graph: the stop flag is kept by the controls and can be set even
    // with no graph.
    EXPECT_EQ(E_NOTIMPL, controls.Reserved(1, 2, 3));
    EXPECT_FALSE(controls.IsStopFlagSet());
    EXPECT_EQ(S_OK, controls.SetStopFlag());
    EXPECT_TRUE(controls.IsStopFlagSet());
    EXPECT_EQ(S_OK, noGraph.SetStopFlag());
}

TEST(DSLibBaseControls, NullOutPointersForDurationAndTimeFormatLeaveTheGraphAlone)
{
    TestGraph graph;
    CCritSec lock;
    CDSLibBaseControls controls(nullptr, &graph, &lock);
    // The graph keeps its interfaces here, so E_POINTER answers the null argument and not a
    // missing interface.
    EXPECT_EQ(E_POINTER, controls.GetDuration(nullptr));
    EXPECT_EQ(E_POINTER, controls.GetTimeFormat(nullptr));
}

TEST(DSLibBaseControls, WaitingNeedsTheEventsAsWellAsTheControl)
{
    TestGraph graph;
    // The media control stays, so the failures below come from the events alone.
    graph.DropEvents();
    CCritSec lock;
    CDSLibBaseControls controls(nullptr, &graph, &lock);
    LONG code = 0;
    EXPECT_EQ(E_POINTER, controls.WaitForCompletion(&code, 0));
    EXPECT_EQ(E_POINTER, controls.SetNotifyWindow(0, WM_APP, 0));
}

TEST(DSLibBaseControls, AStopThatFailsSendsNoEventAndReturnsItsFailure)
{
    TestGraph graph;
    FailingStopControl control;
    graph.SetControl(&control);
    CCritSec lock;
    CDSLibBaseControls controls(nullptr, &graph, &lock);
    // The order matters: the stop is tried first, and its failure is returned without queuing the
    // event, so a listener is not told of a stop that did not happen.
    EXPECT_EQ(VFW_E_WRONG_STATE, controls.StopAndNotify(EC_USER + 5, 1, 2));
    EXPECT_EQ(1, control.stops);
    EXPECT_TRUE(QueuedEvents(graph).empty());
}

TEST(DSLibBaseControls, StopAndNotifyStopsAndHandsTheEventToTheGraph)
{
    TestGraph graph;
    CCritSec lock;
    CDSLibBaseControls controls(nullptr, &graph, &lock);
    EXPECT_EQ(S_OK, controls.StopAndNotify(EC_USER + 5, 1, 2));
    // The whole queue is compared, so a second copy of the event or a stray one would fail as
    // well.
    EXPECT_EQ(std::vector<long>{EC_USER + 5}, QueuedEvents(graph));
}

TEST(DSLibBaseControls, AnswersItsInterfaceAndTheOwnersIUnknown)
{
    TestGraph graph;
    CCritSec lock;
    CDSLibBaseControls controls(nullptr, &graph, &lock);
    ComPtr<IDSLibBaseControls> asked;
    ASSERT_EQ(S_OK, controls.NonDelegatingQueryInterface(IID_IDSLibBaseControls, asked.PutVoid()));
    // The answer is the object's own base and not a separate helper object.
    EXPECT_EQ(static_cast<IDSLibBaseControls*>(&controls), asked.Get());
    ComPtr<IUnknown> identity;
    ASSERT_EQ(S_OK, asked->QueryInterface(IID_IUnknown, identity.PutVoid()));
    ComPtr<IMediaControl> other;
    // The graph behind the controls has a media control, but a query must not reach through to it.
    EXPECT_EQ(E_NOINTERFACE, asked->QueryInterface(IID_IMediaControl, other.PutVoid()));
}

TEST_F(PlayingGraph, AShortWaitTimesOutAndALongerOneSeesTheEnd)
{
    LONGLONG duration = 0;
    ASSERT_EQ(S_OK, controls.GetDuration(&duration));
    // One second in units of 100 ns.
    EXPECT_EQ(10000000, duration);
    ASSERT_HRESULT_SUCCEEDED(controls.Run());
    LONG code = 0;
    // 10 ms is far less than the second of sound, so the wait runs out with E_ABORT. That does not
    // stop playback, and the next wait, of up to 10 s, sees the same run end.
    EXPECT_EQ(E_ABORT, controls.WaitForCompletion(&code, 10));
    EXPECT_EQ(S_OK, controls.WaitForCompletion(&code, 10000));
    EXPECT_EQ(EC_COMPLETE, code);
}

TEST_F(PlayingGraph, PositionsAndRateGoToTheGraphsSeeking)
{
    // A quarter and three quarters of a second, both inside the one-second file.
    ASSERT_EQ(S_OK, controls.SetPositions(2500000, 7500000));
    LONGLONG current = 0, stop = 0;
    ASSERT_EQ(S_OK, controls.GetCurrentPosition(&current));
    EXPECT_EQ(2500000, current);
    // Asked of the graph directly, which shows that the value was passed on and not merely
    // remembered by the controls.
    ASSERT_EQ(S_OK, graph.GetMediaSeeking()->GetStopPosition(&stop));
    EXPECT_EQ(7500000, stop);

    // Each of these calls moves one end only; the two checks below show that neither disturbed the
    // other.
    ASSERT_EQ(S_OK, controls.SetPosition(1000000));
    ASSERT_EQ(S_OK, controls.SetStopPosition(9000000));
    ASSERT_EQ(S_OK, controls.GetCurrentPosition(&current));
    ASSERT_EQ(S_OK, graph.GetMediaSeeking()->GetStopPosition(&stop));
    EXPECT_EQ(1000000, current);
    EXPECT_EQ(9000000, stop);

    // Wine's parser takes a rate and goes on reporting 1.0: the controls report what the graph does.
    ASSERT_EQ(S_OK, controls.SetRate(2.0));
    // The two start from different values, so they cannot compare equal merely because neither
    // call wrote anything.
    double rate = 0, graphRate = -1;
    ASSERT_EQ(S_OK, controls.GetRate(&rate));
    ASSERT_EQ(S_OK, graph.GetMediaSeeking()->GetRate(&graphRate));
    EXPECT_EQ(graphRate, rate);
    GUID format = GUID_NULL;
    ASSERT_EQ(S_OK, controls.GetTimeFormat(&format));
    EXPECT_EQ(TIME_FORMAT_MEDIA_TIME, format);
}

TEST_F(PlayingGraph, StateAndClockFollowTheGraph)
{
    ASSERT_HRESULT_SUCCEEDED(controls.Pause());
    OAFilterState state = -1;
    // Pausing may finish after the call returns, so a state still in transition is accepted too.
    const HRESULT hr = controls.GetState(&state);
    EXPECT_TRUE(hr == S_OK || hr == VFW_S_STATE_INTERMEDIATE) << std::hex << hr;
    ASSERT_EQ(S_OK, controls.Stop());
    ASSERT_EQ(S_OK, controls.GetState(&state));
    EXPECT_EQ(State_Stopped, state);

    // Done after the stop, since a filter graph refuses a change of clock unless it is stopped.
    EXPECT_EQ(S_OK, controls.RemoveClock());
    ComPtr<IMediaFilter> filter;
    ASSERT_EQ(S_OK, graph.FilterGraph2()->QueryInterface(IID_IMediaFilter, filter.PutVoid()));
    ComPtr<IReferenceClock> clock;
    // No clock is not an error: GetSyncSource succeeds and hands back a null pointer.
    EXPECT_EQ(S_OK, filter->GetSyncSource(clock.Put()));
    EXPECT_FALSE(clock);
}

TEST(DSLibWaitCursor, ShowsTheWaitCursorAndPutsTheShownOneBack)
{
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    // Gives the thread a known cursor, so the later check has something definite to find again.
    SetCursor(arrow);
    {
        // The inner block ends the object's life, and its destructor puts the earlier cursor back
        // before the check.
        DSLibWaitCursor wait;
        EXPECT_EQ(LoadCursorA(nullptr, IDC_WAIT), GetCursor());
    }
    EXPECT_EQ(arrow, GetCursor());

    SetCursor(nullptr);
    {
        DSLibWaitCursor wait;
        EXPECT_EQ(nullptr, GetCursor()) << "no cursor shown: nothing changes";
    }
    EXPECT_EQ(nullptr, GetCursor());
}
