// The radio stream driver with the real "Http Radio" filter against a
// loopback station; playback goes to the DirectSound renderer on Wine's null
// sound device.
#include "support/IcyStreamServer.h"
#include "support/RadioTestStream.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "DSLibHttpRadio2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using testsupport::IcyStreamPlan;
using testsupport::RadioEvent;

namespace {

// The longest that a wait may take before the test fails. The waits return as soon as their
// condition holds.
const DWORD kWaitMs = 10000;
// What a stop takes on a loaded machine: the filter's thread, the worker and
// the branch end (under 100 ms at ten runnable threads per core).
const DWORD kStopMs = 250;
// Bounds on wall-clock time allow this many times the expected time.
const DWORD kSlack = 4;

// Sets up a driver that is ready to play from the loopback server but has not been started. Each
// test gives the server its plans first and then calls Play or StartRecording, which connect on a
// worker thread; the helpers wait for the results by polling.
class HttpRadioDriver : public testing::Test
{
protected:
    void SetUp() override
    {
        // The constructor reports through this variable. Starting from a failure code means that a
        // constructor that leaves it alone does not pass for a success.
        HRESULT hr = E_FAIL;
        driver = std::make_unique<CDSLibHttpRadio2>(&hr);
        ASSERT_EQ(S_OK, hr);
        ASSERT_EQ(S_OK, driver->SetCallback(&testsupport::RadioEventLog::Callback, &events));
        ASSERT_EQ(S_OK, driver->CheckFilterVersion());
        ASSERT_EQ(S_OK, driver->SetUrl(server.Url("/stream")));
        ASSERT_EQ(S_OK, driver->SetPathForSaving(folder.Path(), "%1 - %2"));
        ASSERT_EQ(S_OK, driver->SetStreamTitlePattern("%1 - %2"));
        ASSERT_EQ(S_OK, driver->SetDefFileName("Loopback"));
        ASSERT_EQ(S_OK, driver->SetTrackSplitting(0, 0));
    }
    void TearDown() override
    {
        // TearDown also runs after a fatal failure in SetUp, hence the check. The callback is
        // taken off first so that shutting down the driver sends nothing more to the event log.
        if (driver) {
            driver->SetCallback(nullptr, nullptr);
            driver.reset();
        }
    }

    static IcyStreamPlan Mp3Stream() { return testsupport::TitledRadioStream(); }

    // Looks every 50 ms, up to 200 times. The limit counts the requested sleeps, not the clock, so
    // on a loaded machine the wait can last longer than kWaitMs.
    bool WaitForGrabbedBytes(LONGLONG bytes)
    {
        for (DWORD waited = 0; waited < kWaitMs; waited += 50) {
            if (driver->GetGrabbedBytes() >= bytes)
                return true;
            Sleep(50);
        }
        return false;
    }

    // The worker ends once it has connected the station or given up, while playback goes on
    // without it. GetWorkerResult and the list of filters are read after this wait.
    bool WaitForWorkerEnd()
    {
        for (DWORD waited = 0; waited < kWaitMs; waited += 20) {
            if (!driver->IsThreadRunning())
                return true;
            Sleep(20);
        }
        return false;
    }

    // The server, folder and event log are declared before the driver, which uses them, so they
    // are destroyed after it.
    testsupport::IcyStreamServer server;
    testsupport::TempFolder folder;
    testsupport::RadioEventLog events;
    std::unique_ptr<CDSLibHttpRadio2> driver;
};

using Names = std::vector<std::wstring>;

}  // namespace

TEST_F(HttpRadioDriver, PlaysAStationThroughTheGrabberIntoTheRenderer)
{
    struct Case
    {
        const char* name;
        IcyStreamPlan plan;
        Names filters;
        // The size in bytes that GetRecentAudio must have once playback has run for a while.
        size_t sampleBuffer;
    };
    // Begins as an MP3 plan and has its first header, the content type, replaced; the body is a
    // wave file, so the branch needs no decoder.
    IcyStreamPlan wave = IcyStreamPlan::Mp3(testsupport::MakeWaveFile(2, 22050, 22050 * 4));
    wave.headers[0].second = "audio/x-wav";
    wave.bytesPerSecond = 2 * 22050 * 4;
    const Case cases[] = {
        {"MP3", Mp3Stream(), {L"Http Radio", L"Mp3 Decoder", L"Sample Grabber", L"DSound Renderer"}, 4 * 4096},
        {"PCM", wave, {L"Http Radio", L"Sample Grabber", L"DSound Renderer"}, 4 * 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Play, because the worker may reach the server as soon as it is started.
        server.SetPlans({c.plan});
        // Not connected yet: the first call starts the worker, the second finds it.
        ASSERT_EQ(S_OK, driver->Play());
        EXPECT_EQ(S_FALSE, driver->Play());
        // 32,768 bytes are twice the 16,384 expected from GetRecentAudio, so its buffer has had
        // time to fill up.
        ASSERT_TRUE(WaitForGrabbedBytes(2 * 16384));
        ASSERT_TRUE(WaitForWorkerEnd());
        EXPECT_EQ(S_OK, driver->GetWorkerResult());
        // Sorted like the expected names, so the order in which the filters joined the graph does
        // not matter.
        Names names = driver->GetFilterNames();
        std::sort(names.begin(), names.end());
        Names expected = c.filters;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, names);
        EXPECT_EQ(c.sampleBuffer, driver->GetRecentAudio().size());

        // Connected and playing: nothing changes.
        EXPECT_EQ(S_OK, driver->Play());
        EXPECT_EQ(c.filters.size(), driver->GetFilterNames().size());

        // The difference of two tick counts is unsigned and stays right when the counter wraps.
        // The limit is 4 * 250 = 1000 ms.
        const DWORD start = GetTickCount();
        ASSERT_EQ(S_OK, driver->Stop());
        EXPECT_LT(GetTickCount() - start, kSlack * kStopMs);
        // Stopping removes the whole playing branch and keeps the source filter, so the next case
        // has to build its branch anew.
        EXPECT_EQ(Names{L"Http Radio"}, driver->GetFilterNames());
    }
}

TEST_F(HttpRadioDriver, MutesAndRestoresTheVolume)
{
    server.SetPlans({Mp3Stream()});
    ASSERT_EQ(S_OK, driver->Play());
    ASSERT_TRUE(WaitForGrabbedBytes(1));
    // With the worker gone, the graph no longer changes while the renderer is looked up.
    ASSERT_TRUE(WaitForWorkerEnd());
    ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(S_OK, driver->FindFilter(L"DSound Renderer", renderer.Put()));
    ComPtr<IBasicAudio> audio;
    ASSERT_EQ(S_OK, renderer.As(IID_IBasicAudio, audio));

    // IBasicAudio counts in hundredths of a decibel from -10000, silence, to 0, full volume. The
    // value 1 lies outside that range and so can mark a step that sets nothing.
    const LONG kSilent = -10000, kKeep = 1;
    // The steps build on each other and must stay in this order. Muting at -1234 keeps that value;
    // muting again at -10000 must not overwrite it, or the unmute would restore silence. The same
    // holds when the renderer was already silent before a mute.
    const struct
    {
        const char* name;
        LONG volumeBefore;  // set on the renderer first unless kKeep
        LONG mute;
        LONG volume;  // the renderer's afterwards
    } steps[] = {
        {"mute", -1234, CDSLibHttpRadio2::kMuted, kSilent},
        {"mute again", kKeep, CDSLibHttpRadio2::kMuted, kSilent},
        {"unmute restores the volume from before the first mute", kKeep, CDSLibHttpRadio2::kNotMuted, -1234},
        {"mute while silent", kSilent, CDSLibHttpRadio2::kMuted, kSilent},
        {"unmute restores the volume kept earlier", kKeep, CDSLibHttpRadio2::kNotMuted, -1234},
        {"mute at another volume", -500, CDSLibHttpRadio2::kMuted, kSilent},
        {"unmute restores that volume", kKeep, CDSLibHttpRadio2::kNotMuted, -500},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.volumeBefore != kKeep) {
            ASSERT_EQ(S_OK, audio->put_Volume(step.volumeBefore));
        }
        ASSERT_EQ(S_OK, driver->SetMute(step.mute));
        LONG volume = 0;
        ASSERT_EQ(S_OK, audio->get_Volume(&volume));
        EXPECT_EQ(step.volume, volume);
        DSLibHttpRadioStatus status = {};
        ASSERT_EQ(S_OK, driver->GetStatus(&status));
        EXPECT_EQ(step.mute, status.Muted);
        // Muting only changes the volume; the station stays connected.
        EXPECT_EQ(1, status.Connected);
    }
    EXPECT_EQ(E_POINTER, driver->GetStatus(nullptr));
}

TEST_F(HttpRadioDriver, RecordsAFilePerTitleOnceTheStationConnects)
{
    server.SetPlans({Mp3Stream()});
    ASSERT_EQ(S_OK, driver->StartRecording(CDSLibHttpRadio2::kEveryTitle));
    // StartRecording has already started the worker, so Play finds it running and only adds its
    // request.
    EXPECT_EQ(S_FALSE, driver->Play());
    ASSERT_TRUE(events.WaitFor(RADIO_EVENT_TITLE_STORED, kWaitMs, 2));
    EXPECT_TRUE(WaitForGrabbedBytes(1));

    // Listening ends, recording goes on.
    ASSERT_EQ(S_OK, driver->StopPlayback());
    EXPECT_EQ(Names{L"Http Radio"}, driver->GetFilterNames());
    // Counted after the playing branch is gone, so the one further title must have been stored
    // without it.
    const size_t stored = events.Count(RADIO_EVENT_TITLE_STORED);
    ASSERT_TRUE(events.WaitFor(RADIO_EVENT_TITLE_STORED, kWaitMs, stored + 1));
    DSLibHttpRadioStatus status = {};
    ASSERT_EQ(S_OK, driver->GetStatus(&status));
    EXPECT_EQ(1, status.Recording);

    ASSERT_EQ(S_OK, driver->StopRecording());
    // Waits for the recording to be reported as closed before the files are read below.
    ASSERT_TRUE(events.WaitFor(RADIO_EVENT_RECORDING_STOPPED, kWaitMs));
    ASSERT_EQ(S_OK, driver->Stop());
    for (const RadioEvent& event : events.Events())
        if (event.code == RADIO_EVENT_TITLE_STORED) {
            // Keeps what follows the last backslash. Without one, npos + 1 is 0 and the whole text
            // stays.
            const std::string name = event.file.substr(event.file.rfind('\\') + 1);
            // Before the first title the default name holds.
            EXPECT_TRUE(name.find("Artist ") == 0 || name == "Loopback.mp3") << name;
            EXPECT_GT(testsupport::CountWholeRadioFrames(testsupport::ReadFileBytes(event.file.c_str())), 0) << name;
        }
}

TEST_F(HttpRadioDriver, ReportsAStationThatCannotBePlayed)
{
    IcyStreamPlan aac = Mp3Stream();
    aac.headers[0].second = "audio/aacp";
    IcyStreamPlan silent = Mp3Stream();
    // Five times the driver's time-out of 1000 ms, so the driver gives up before an answer can
    // arrive.
    silent.answerDelayMs = 5000;
    struct Case
    {
        const char* name;
        IcyStreamPlan plan;
        // Sends the driver to a port where nobody listens; the plan then plays no part.
        bool refuse;
        DWORD code;
        HRESULT result;
    };
    const Case cases[] = {
        {"refused", Mp3Stream(), true, RADIO_ERROR_STATION_NOT_AVAILABLE, E_FAIL},
        {"full", IcyStreamPlan::Refusal("ICY 400 Server Full"), false, RADIO_ERROR_SERVER_FULL, E_FAIL},
        {"unsupported format", aac, false, RADIO_ERROR_UNSUPPORTED_FORMAT, E_FAIL},
        // The driver gives up before the filter does.
        {"time-out", silent, false, RADIO_ERROR_CONNECTION_TIMEOUT, HRESULT_FROM_WIN32(ERROR_TIMEOUT)},
    };
    const DWORD kReadyTimeoutMs = 1000;
    driver->SetReadyTimeout(kReadyTimeoutMs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A log for each case, so that an error from an earlier station cannot satisfy the wait.
        // The fixture's log is put back at the end of the round, before this one is destroyed.
        testsupport::RadioEventLog log;
        ASSERT_EQ(S_OK, driver->SetCallback(&testsupport::RadioEventLog::Callback, &log));
        server.SetPlans({c.plan});
        CString refused;
        refused.Format("http://127.0.0.1:%u/stream", testsupport::UnusedLoopbackPort());
        ASSERT_EQ(S_OK, driver->SetUrl(c.refuse ? refused : server.Url("/stream")));
        const DWORD start = GetTickCount();
        ASSERT_EQ(S_OK, driver->Play());
        ASSERT_TRUE(WaitForWorkerEnd());
        // At the latest at the driver's time-out.
        EXPECT_LT(GetTickCount() - start, kSlack * kReadyTimeoutMs);
        EXPECT_EQ(c.result, driver->GetWorkerResult());
        ASSERT_TRUE(log.WaitFor(c.code, kWaitMs));
        EXPECT_EQ(Names{L"Http Radio"}, driver->GetFilterNames());
        ASSERT_EQ(S_OK, driver->Stop());
        ASSERT_EQ(S_OK, driver->SetCallback(&testsupport::RadioEventLog::Callback, &events));
    }
}

TEST_F(HttpRadioDriver, StopsWithoutWaitingForAStationThatDoesNotAnswer)
{
    IcyStreamPlan silent = Mp3Stream();
    // Far beyond the 1000 ms allowed for a stop: a stop that waited for the station could not
    // pass.
    silent.answerDelayMs = 20000;
    server.SetPlans({silent});
    for (size_t round = 0; round < 3; ++round) {
        ASSERT_EQ(S_OK, driver->Play());
        // The worker that Play started is still waiting, so this request joins it and returns
        // S_FALSE.
        ASSERT_EQ(S_FALSE, driver->StartRecording(CDSLibHttpRadio2::kEveryTitle));
        // The filter connects and the worker waits for it.
        ASSERT_TRUE(events.WaitFor(RADIO_EVENT_INITIALIZING, kWaitMs, round + 1));
        DWORD start = GetTickCount();
        // Timed apart from Stop, because here the recording request is still pending and the
        // worker has to go on.
        ASSERT_EQ(S_OK, driver->StopPlayback());
        EXPECT_LT(GetTickCount() - start, kSlack * kStopMs);
        start = GetTickCount();
        ASSERT_EQ(S_OK, driver->Stop());
        EXPECT_LT(GetTickCount() - start, kSlack * kStopMs);
        EXPECT_FALSE(driver->IsThreadRunning());
    }

    // A stop while the branch runs.
    server.SetPlans({Mp3Stream()});
    // Repeated so that a restart after a stop is covered as well: each round must deliver fresh
    // audio.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(S_OK, driver->Play());
        ASSERT_TRUE(WaitForGrabbedBytes(16384));
        const DWORD start = GetTickCount();
        ASSERT_EQ(S_OK, driver->Stop());
        EXPECT_LT(GetTickCount() - start, kSlack * kStopMs);
    }
}

TEST_F(HttpRadioDriver, AStopRightAfterTheStartLeavesTheStationStopped)
{
    IcyStreamPlan silent = Mp3Stream();
    silent.answerDelayMs = 20000;
    const struct
    {
        const char* name;
        IcyStreamPlan plan;
    } cases[] = {{"answering", Mp3Stream()}, {"silent", silent}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetPlans({c.plan});
        // Nothing waits between Play and Stop, so the stop may meet the worker at a different
        // point in each round.
        for (int round = 0; round < 3; ++round) {
            ASSERT_EQ(S_OK, driver->Play());
            const DWORD start = GetTickCount();
            ASSERT_EQ(S_OK, driver->Stop());
            EXPECT_LT(GetTickCount() - start, kSlack * kStopMs);
            EXPECT_FALSE(driver->IsThreadRunning());
            DSLibHttpRadioStatus status = {};
            ASSERT_EQ(S_OK, driver->GetStatus(&status));
            // A worker that still started the filter after the stop would show here.
            EXPECT_EQ(0, status.Started) << "round " << round;
        }
    }
}
