// The visualisation panel: its three controls in one area, the presets,
// the profile, the format and sample hand-over and the grid shifts.
#include "NctHostFixture.h"

#include <NCTAudioVisu.h>
#include <NCTHelper.h>

#include <comdef.h>

#include <functional>

namespace {

// Lifts the two members that show which control is active and which preset came before, so the
// tests can read state that the panel's getters do not give.
class TestVisu : public NCTAudioVisu
{
public:
    using NCTAudioVisu::m_nActiveKind;
    using NCTAudioVisu::m_nPreviousPreset;
};

class NctAudioVisuTest : public NctHostTest
{
protected:
    void SetUp() override
    {
        // The base SetUp has to come first: it makes the form, and AddPlaceholder needs the form's
        // window as parent.
        NctHostTest::SetUp();
        // The area's handle is kept because Create must destroy this window, which a test can
        // check only with a handle taken beforehand. The three small placeholders lie below the
        // area, so a control left in its placeholder's place would fail the position check.
        hArea = AddPlaceholder(kNctVisualizationArea, area);
        AddPlaceholder(kNctDisplayPlaceholder, CRect(0, 250, 10, 260));
        AddPlaceholder(kNctVisualizationPlaceholder, CRect(20, 250, 30, 260));
        AddPlaceholder(kNctVisualizationExPlaceholder, CRect(40, 250, 50, 260));
    }

    // The panel made, every fake's log emptied.
    void Create()
    {
        ASSERT_EQ(visu.Create(&form), S_OK);
        for (NctFake* fake : Fakes())
            fake->log.clear();
    }
    // The order is that of the panel's kinds: 0 display, 1 visualization, 2 visualizationEx.
    // Hosts() keeps the same order, and tests index both lists by kind, so a change in one needs
    // the same change in the other.
    std::vector<NctFake*> Fakes()
    {
        return {fakes.display.get(), fakes.visualization.get(), fakes.visualizationEx.get()};
    }
    std::vector<CWnd*> Hosts() { return {&visu.m_wndDisplay, &visu.m_wndVisualization, &visu.m_wndVisualizationEx}; }
    // The default -99 tells a missing entry apart from a stored -1, which is a real value meaning
    // that the panel is off.
    int StoredPreset() { return static_cast<int>(theApp.GetProfileInt("Settings", "LastCaptureVisualization", -99)); }

    const CRect area{10, 10, 310, 210};
    HWND hArea = nullptr;
    TestVisu visu;
};

TEST_F(NctAudioVisuTest, CreatePutsTheThreeControlsOnTheAreaWithHammingWindows)
{
    // Calls the panel directly and not through the fixture's Create(), which would empty the logs
    // that are compared below.
    ASSERT_EQ(visu.Create(&form), S_OK);

    EXPECT_FALSE(::IsWindow(hArea));
    for (CWnd* host : Hosts()) {
        ASSERT_NE(host->m_hWnd, nullptr);
        EXPECT_EQ(PlaceOf(host->m_hWnd), area);
    }
    // The event sink is connected before the window type is set, and the exact log fixes that
    // order. The extended control gets its window type under another property name and without an
    // Advise.
    EXPECT_EQ(fakes.visualization->log, (Log{"Advise", "WindowFFTType=4"}));
    EXPECT_EQ(fakes.visualizationEx->log, (Log{"FFTWindowType=4"}));
    EXPECT_NE(fakes.visualization->pSink, nullptr);
}

TEST_F(NctAudioVisuTest, CreateStopsAtTheFirstFailure)
{
    struct Case
    {
        const char* name;
        std::function<void(NctFakes&)> breakIt;
        HRESULT hr;
        // Tells how far Create came. The controls are made in the order display, visualization,
        // visualizationEx: a refused Advise on the second leaves 2 windows, a refused property on
        // the third leaves 3, and a display that cannot be made leaves 0.
        int hostsMade;
    };
    // The last case leaves the display's class unregistered.
    const Case cases[] = {
        {"no events",
         [](NctFakes& f) {
             f.visualization->failures = {{"Advise", CONNECT_E_CANNOTCONNECT}};
         },
         CONNECT_E_CANNOTCONNECT, 2},
        {"window type refused",
         [](NctFakes& f) {
             f.visualizationEx->failures = {{"FFTWindowType", E_INVALIDARG}};
         },
         E_INVALIDARG, 3},
        {"display not registered", [](NctFakes& f) { f.Unregister(CLSID_AudioDisplay2); }, E_FAIL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fakes outlive the panel of each case, so a failure set by the case before would
        // otherwise stop this one too early.
        for (NctFake* fake : Fakes())
            fake->failures.clear();
        c.breakIt(fakes);
        TestVisu panel;
        EXPECT_EQ(panel.Create(&form), c.hr);
        int made = 0;
        for (CWnd* host : {&panel.m_wndDisplay, &panel.m_wndVisualization, &panel.m_wndVisualizationEx})
            made += host->m_hWnd != nullptr ? 1 : 0;
        EXPECT_EQ(made, c.hostsMade);
    }
}

// Which control a preset shows, and what it sets on it.
struct PresetCase
{
    int preset;
    int kind;
    Log log;
};

// The rows sit on the borders between the kinds. Presets 0 to 4 go to the display with TypeDisplay
// equal to the preset; 5 to 10 go to the visualization control with VisType equal to the preset
// less 5, so 10 gives 5; from 11 to 19 the extended control gets a whole set of properties, in
// exactly this order.
const PresetCase kPresets[] = {
    {0, 0, {"TypeDisplay=0"}},
    {4, 0, {"TypeDisplay=4"}},
    {5, 1, {"VisType=0"}},
    {10, 1, {"VisType=5"}},
    {11,
     2,
     {"XPos=0", "YPos=0", "FFTWindowType=0", "FFTViewType=0", "LineCount=54", "LineInterval=1", "SpotHeight=2",
      "SpotInterval=1", "TickDelayTime=200", "TickReleaseTime=10", "HighPoint=80", "MidPoint=60", "LineLowColor=65280",
      "LineMidColor=65535", "LineHighColor=255", "LineType=0"}},
    {15,
     2,
     {"XPos=0", "YPos=0", "FFTWindowType=3", "FFTViewType=1", "LineCount=42", "LineInterval=1", "SpotHeight=2",
      "SpotInterval=1", "TickDelayTime=2000", "TickReleaseTime=10", "HighPoint=70", "MidPoint=20", "LineLowColor=65280",
      "LineMidColor=65535", "LineHighColor=255", "LineType=3"}},
    {19,
     2,
     {"XPos=1", "YPos=1", "FFTWindowType=3", "FFTViewType=0", "LineCount=350", "LineInterval=0", "SpotHeight=1",
      "SpotInterval=0", "TickDelayTime=200", "TickReleaseTime=10", "HighPoint=60", "MidPoint=20", "LineLowColor=33023",
      "LineMidColor=65535", "LineHighColor=16777215", "LineType=1"}},
};

TEST_F(NctAudioVisuTest, PresetShowsOneControlSetsItAndIsRemembered)
{
    Create();
    // Before the first change the panel counts as showing kDefaultPreset, so that is what the
    // first row must find as the previous preset. Later rows expect the preset of the row before.
    int previous = NCTAudioVisu::kDefaultPreset;
    for (const PresetCase& c : kPresets) {
        SCOPED_TRACE(c.preset);
        for (NctFake* fake : Fakes())
            fake->log.clear();
        visu.SetVisualization(c.preset);

        EXPECT_EQ(visu.m_nActiveKind, c.kind);
        EXPECT_EQ(visu.GetVisualization(), c.preset);
        EXPECT_EQ(visu.m_nPreviousPreset, previous);
        EXPECT_EQ(StoredPreset(), c.preset);
        for (int kind = 0; kind < 3; ++kind) {
            // The style bit is read instead of calling IsWindowVisible, which is false for every
            // child of a form that is itself not shown.
            EXPECT_EQ((Hosts()[kind]->GetStyle() & WS_VISIBLE) != 0, kind == c.kind);
            // The two hidden controls must receive no call at all, so their logs are compared with
            // an empty one.
            EXPECT_EQ(Fakes()[kind]->log, kind == c.kind ? c.log : Log{});
        }
        previous = c.preset;
    }
}

TEST_F(NctAudioVisuTest, PresetOffHidesAllAndKeepsTheKindAndTwentyChangesNothing)
{
    Create();
    visu.SetVisualization(2);
    // Preset -1 is stored and reported like any other, but the active kind stays that of preset 2,
    // which is 0.
    visu.SetVisualization(-1);
    EXPECT_EQ(visu.GetVisualization(), -1);
    EXPECT_EQ(visu.m_nActiveKind, 0);
    EXPECT_EQ(StoredPreset(), -1);
    for (CWnd* host : Hosts())
        EXPECT_EQ(host->GetStyle() & WS_VISIBLE, 0u);

    // 20 lies just past the last preset, 19. It is ignored as a whole: the previous preset stays 2
    // and does not become -1, and the profile entry is left alone.
    visu.SetVisualization(20);
    EXPECT_EQ(visu.GetVisualization(), -1);
    EXPECT_EQ(visu.m_nPreviousPreset, 2);
    EXPECT_EQ(StoredPreset(), -1);
}

TEST_F(NctAudioVisuTest, TimerIntervalIsShortOnlyForTheDisplaysFirstTwoPresets)
{
    Create();
    const std::pair<int, int> cases[] = {{0, 30}, {1, 30}, {2, 80}, {5, 80}, {13, 80}};
    for (const auto& [preset, interval] : cases) {
        visu.SetVisualization(preset);
        EXPECT_EQ(visu.GetTimerInterval(), interval) << preset;
    }
    // Turning the panel off keeps kind 0, yet the interval goes from 30 to 80. It therefore
    // follows the preset and not the active kind.
    visu.SetVisualization(1);
    visu.SetVisualization(-1);
    EXPECT_EQ(visu.GetTimerInterval(), 80);
}

TEST_F(NctAudioVisuTest, SamplesPerUpdateComeFromTheActiveControl)
{
    Create();
    fakes.display->values["FFTWindowsSize"] = 2048;
    fakes.visualization->values["WindowArraySize"] = 512;
    // The display and the visualization control are asked for their own sizes, 2048 and 512. For
    // the extended control the panel answers a fixed 1024.
    const std::pair<int, LONG> cases[] = {{3, 2048}, {7, 512}, {12, 1024}};
    for (const auto& [preset, samples] : cases) {
        visu.SetVisualization(preset);
        for (NctFake* fake : Fakes())
            fake->log.clear();
        EXPECT_EQ(visu.GetSamplesPerUpdate(), samples) << preset;
    }
    // The logs were last emptied inside the loop, so they hold only the calls of the final case,
    // preset 12.
    for (NctFake* fake : Fakes())
        EXPECT_EQ(fake->log, Log{});  // the extended control is not asked
}

TEST_F(NctAudioVisuTest, FormatGoesToTheActiveControlOnceUntilItChanges)
{
    Create();
    struct Case
    {
        int preset;
        int kind;
        Log log;
    };
    const Case cases[] = {
        {0, 0, {"ArrayChannels=2", "ArrayFreqyency=44100", "FFTWindowsSize=4096"}},
        {6, 1, {"SetFormatArray(44100,2)", "WindowArraySize=4096"}},
        {14, 2, {"SetFormatArray(44100,2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        // A new panel for each case, since a panel remembers the last format it sent. The log
        // belongs to the class's fake and is shared by all panels, so it is emptied once the
        // preset is set.
        TestVisu panel;
        ASSERT_EQ(panel.Create(&form), S_OK);
        panel.SetVisualization(c.preset);
        for (NctFake* fake : Fakes())
            fake->log.clear();

        EXPECT_EQ(panel.SetFormat(2, 44100), S_OK);
        EXPECT_EQ(Fakes()[c.kind]->log, c.log);
        Fakes()[c.kind]->log.clear();
        // The same format again gives S_FALSE and reaches no control. Changing the channel count
        // alone is enough to have it sent once more.
        EXPECT_EQ(panel.SetFormat(2, 44100), S_FALSE);
        EXPECT_EQ(Fakes()[c.kind]->log, Log{});
        EXPECT_EQ(panel.SetFormat(1, 44100), S_OK);
        EXPECT_FALSE(Fakes()[c.kind]->log.empty());
    }
}

TEST_F(NctAudioVisuTest, GridShiftsOnlyWhileTheVisualisationControlIsActive)
{
    Create();
    fakes.visualization->values["GridYMin"] = -90;
    fakes.visualization->values["GridYMax"] = 0;
    // Preset 2 activates the display, so neither shift may even read the grid of the visualization
    // control.
    visu.SetVisualization(2);
    fakes.visualization->log.clear();
    visu.ShiftGridYMin(10);
    visu.ShiftGridYMax(10);
    EXPECT_EQ(fakes.visualization->log, Log{});

    visu.SetVisualization(8);
    fakes.visualization->log.clear();
    visu.ShiftGridYMin(10);
    visu.ShiftGridYMax(-5);
    // Each shift reads the limit and writes it back less the argument: -90 - 10 = -100 for the
    // lower one and 0 - (-5) = 5 for the upper one.
    EXPECT_EQ(fakes.visualization->log, (Log{"GridYMin?", "GridYMin=-100", "GridYMax?", "GridYMax=5"}));
}

TEST_F(NctAudioVisuTest, SamplesGoToTheActiveControlAndItsFailureIsRaised)
{
    Create();
    visu.SetVisualization(16);
    fakes.visualizationEx->log.clear();
    // A null array is passed on as it is: SendArray is still called, and success comes back as 0.
    EXPECT_EQ(visu.ShowSamples(nullptr), 0);
    EXPECT_EQ(fakes.visualizationEx->log, Log{"SendArray"});

    fakes.visualizationEx->failures = {{"SendArray", E_UNEXPECTED}};
    try {
        visu.ShowSamples(nullptr);
        // Reached only if ShowSamples returns normally; without it a swallowed failure would let
        // the test pass.
        ADD_FAILURE() << "no COM error raised";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_UNEXPECTED);
    }
}

TEST_F(NctAudioVisuTest, DestructionDisconnectsAndReleasesTheControls)
{
    // The handles are copied while the panel lives, because its CWnd members are gone by the time
    // the windows are checked.
    std::vector<HWND> windows;
    {
        TestVisu panel;
        ASSERT_EQ(panel.Create(&form), S_OK);
        for (CWnd* host : {&panel.m_wndDisplay, &panel.m_wndVisualization, &panel.m_wndVisualizationEx})
            windows.push_back(host->m_hWnd);
    }
    EXPECT_EQ(fakes.visualization->pSink, nullptr);
    for (NctFake* fake : Fakes())
        EXPECT_TRUE(fake->destroyed);
    for (HWND hWnd : windows)
        EXPECT_FALSE(::IsWindow(hWnd));
}

}  // namespace
