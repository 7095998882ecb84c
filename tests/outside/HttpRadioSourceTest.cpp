// The radio source filter "Http Radio" against a loopback station.
#include "support/DShowTestGraph.h"
#include "support/IcyStreamServer.h"
#include "support/RadioTestStream.h"
#include "support/TempFolder.h"

#include "DSLibGraph.h"

#include <qedit.h>

#include <algorithm>
#include <atomic>
#include <map>

using testsupport::IcyStreamPlan;
using testsupport::RadioEvent;

namespace {

const DWORD kWaitMs = 10000;

class HttpRadioSource : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, graph.AddFilterByClsid(CLSID_HttpRadioSource, filter.Put(), L"Http Radio"));
        ASSERT_EQ(S_OK, filter.As(IID_IHttpRadioSourceControl, control));
        ASSERT_EQ(S_OK, control->SetCallback(0, 0, &testsupport::RadioEventLog::Callback, &events));
        ASSERT_EQ(S_OK, control->SetEvents(ready, nullptr));
        ASSERT_EQ(S_OK, control->SetTimeouts(3000, 3000));
        ASSERT_EQ(S_OK, control->SetClientName("Bravik Test"));
        ASSERT_EQ(S_OK, control->SetUrl(server.Url("/stream")));
        ASSERT_EQ(S_OK, control->SetPathForSaving(folder.Path(), "%1 - %2"));
        ASSERT_EQ(S_OK, control->SetDefFileName("Loopback"));
    }
    void TearDown() override
    {
        if (control)
            control->StopStream();
        CloseHandle(ready);
    }

    // A station whose titles change every 1.5 s of audio, sent four times as fast.
    IcyStreamPlan TitledStream(std::vector<std::string> titles)
    {
        IcyStreamPlan plan = IcyStreamPlan::Mp3(frames);
        plan.metaInterval = 8000;
        plan.titles = std::move(titles);
        plan.titleBytes = 24000;
        plan.bytesPerSecond = 4 * testsupport::kRadioBytesPerSecond;
        return plan;
    }

    void StartAndWaitConnected()
    {
        ASSERT_EQ(S_OK, control->StartStream());
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, kWaitMs));
    }

    DSLibHttpRadioStatus Status()
    {
        DSLibHttpRadioStatus status = {};
        EXPECT_EQ(S_OK, control->GetStatus(&status));
        return status;
    }

    // Every file below the folder, by its path relative to the folder.
    std::map<std::string, std::string> StoredFiles()
    {
        std::map<std::string, std::string> files;
        Collect(std::string(folder.Path()), "", files);
        return files;
    }

    static void Collect(const std::string& root, const std::string& relative, std::map<std::string, std::string>& files)
    {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((root + "\\" + relative + "*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::string name = data.cFileName;
            if (name == "." || name == "..")
                continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                Collect(root, relative + name + "\\", files);
            else
                files[relative + name] = testsupport::ReadFileBytes((root + "\\" + relative + name).c_str());
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }

    std::vector<RadioEvent> EventsOf(DWORD code)
    {
        std::vector<RadioEvent> found;
        for (const RadioEvent& event : events.Events())
            if (event.code == code)
                found.push_back(event);
        return found;
    }

    std::string frames = testsupport::RadioStreamFrames();
    testsupport::IcyStreamServer server;
    testsupport::TempFolder folder;
    testsupport::RadioEventLog events;
    HANDLE ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    CDSLibGraph graph;
    ComPtr<IBaseFilter> filter;
    ComPtr<IHttpRadioSourceControl> control;
};

}  // namespace

TEST_F(HttpRadioSource, ConnectsAndReportsTheStationAndItsTitlesInOrder)
{
    server.SetPlans({TitledStream({"Artist A - Song 1", "Artist B - Song 2"})});
    StartAndWaitConnected();
    ASSERT_TRUE(events.WaitFor(RADIO_EVENT_TITLE_CHANGED, kWaitMs));
    EXPECT_EQ(1, Status().Started);
    EXPECT_EQ(1, Status().Connected);
    ASSERT_EQ(S_OK, control->StopStream());

    const std::vector<DWORD> codes = events.Codes();
    ASSERT_GE(codes.size(), 5u);
    EXPECT_EQ(RADIO_EVENT_INITIALIZING, codes[0]);
    EXPECT_EQ(RADIO_EVENT_CONNECTED, codes[1]);
    EXPECT_EQ(RADIO_EVENT_META_INFO, codes[2]);
    EXPECT_EQ(RADIO_EVENT_TITLE_CHANGED, codes[3]);
    EXPECT_EQ(RADIO_EVENT_STOPPED, codes.back());

    const RadioEvent connected = events.Events()[1];
    EXPECT_EQ("Loopback FM", connected.stationName);
    EXPECT_EQ("Test", connected.genre);
    EXPECT_EQ("audio/mpeg", connected.contentType);
    EXPECT_EQ("128", connected.bitrateText);
    EXPECT_EQ(128, connected.bitrate);
    EXPECT_EQ(2, connected.channels);
    EXPECT_EQ(44100, connected.sampleRate);

    const RadioEvent first = events.Events()[2];
    EXPECT_EQ("Artist A", first.track[0]);
    EXPECT_EQ("Song 1", first.track[1]);
    EXPECT_EQ("", first.track[2]);
    EXPECT_EQ(1, first.titleInfo);
    EXPECT_NE(std::string::npos, first.meta.find("StreamTitle='Artist A - Song 1';"));
    EXPECT_EQ("Artist B", events.Events()[3].track[0]);

    const std::string request = server.Requests().at(0);
    EXPECT_EQ(0u, request.find("GET /stream HTTP/1.0\r\n"));
    EXPECT_NE(std::string::npos, request.find("\r\nIcy-MetaData: 1\r\n"));
    EXPECT_NE(std::string::npos, request.find("\r\nUser-Agent: Bravik Test\r\n"));
    EXPECT_EQ(0, Status().Started);
    EXPECT_EQ(0, Status().Connected);
}
