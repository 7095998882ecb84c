// The graphs that the writers build in a real run, for each container, pass
// and kind of source: which filters each pass leaves in the graph and how
// they are connected, and that decoded pictures reach the video encoder as
// the decoder made them.
#include "support/DShowTestGraph.h"
#include "support/MediaProbe.h"
#include "support/TempFolder.h"

#include "EndToEndJobs.h"

#include "BEAudioWriter.h"
#include "BEAviWriter.h"
#include "BEFlvWriter.h"
#include "BEMp4Writer.h"
#include "BEWmfWriter.h"
#include "DSLibEnumerate.h"
#include "DSLibGraph.h"
#include "DSLibSourceKind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace betest;

namespace {

// The graph as BuildPass left it: "from -> to" for every connection.
struct GraphShot
{
    // 1 is the analysis pass and 2 the pass that writes after it; with any other number the test
    // expects the graph of a one-pass job.
    long pass;
    HRESULT hr;
    // Being a set, it holds a name once however many filters bear it, so counting a name gives 0
    // or 1.
    std::set<std::wstring> filters;
    // One entry per connection, so that two from one filter to another count twice.
    std::multiset<std::wstring> connections;
    // Stays GUID_NULL when nothing is connected to a filter named "Video Encoder".
    GUID videoEncoderInput;  // the subtype that the video encoder takes
};

// QueryFilterInfo hands out a counted reference to the graph along with the name. It is released
// here, as otherwise each call would keep the graph alive. The zeroed structure gives an empty
// name if the query fails.
std::wstring NameOf(IBaseFilter* filter)
{
    FILTER_INFO info = {};
    filter->QueryFilterInfo(&info);
    if (info.pGraph)
        info.pGraph->Release();
    return info.achName;
}

// Walks all filters and their pins and copies names and types as plain values, so the shot stays
// valid after the graph is changed for the next pass or destroyed.
GraphShot TakeShot(IFilterGraph* graph, long pass, HRESULT hr)
{
    GraphShot shot{pass, hr, {}, {}, GUID_NULL};
    ComPtr<IEnumFilters> filters;
    graph->EnumFilters(filters.Put());
    ComPtr<IBaseFilter> filter;
    while (filters->Next(1, filter.Put(), nullptr) == S_OK) {
        shot.filters.insert(NameOf(filter.Get()));
        ComPtr<IEnumPins> pins;
        filter->EnumPins(pins.Put());
        ComPtr<IPin> pin;
        while (pins->Next(1, pin.Put(), nullptr) == S_OK) {
            PIN_DIRECTION direction;
            ComPtr<IPin> peer;
            // Only output pins are followed, so each connection is recorded once and not again
            // from its other end. ConnectedTo fails on an unconnected pin, which is skipped.
            if (FAILED(pin->QueryDirection(&direction)) || direction != PINDIR_OUTPUT ||
                FAILED(pin->ConnectedTo(peer.Put())))
                continue;
            // The structure comes with a counted reference to the peer's filter, which is released
            // at the end of this step, after the last use of its name.
            PIN_INFO info = {};
            peer->QueryPinInfo(&info);
            shot.connections.insert(NameOf(filter.Get()) + L" -> " + NameOf(info.pFilter));
            AM_MEDIA_TYPE type = {};
            // ConnectionMediaType may allocate a format block, so the type is freed once the
            // subtype has been copied.
            if (NameOf(info.pFilter) == L"Video Encoder" && SUCCEEDED(pin->ConnectionMediaType(&type))) {
                shot.videoEncoderInput = type.subtype;
                FreeMediaType(type);
            }
            info.pFilter->Release();
        }
    }
    return shot;
}

// A real writer that takes a picture of the graph after each pass it builds.
template <class Writer>
class SpyWriter : public Writer
{
public:
    // The list is held by reference and must outlive the writer. The tests declare it before the
    // encoder, so it is destroyed after it.
    SpyWriter(CDSLibGraph* graph, std::vector<GraphShot>& shots) : Writer(graph), m_shots(shots) {}
    HRESULT BuildPass(IDSLibCnManager* source, long pass) override
    {
        // The real pass is built first, so the shot shows its finished connections. The shot is
        // taken even when building fails, and its result goes with it for the test to check.
        const HRESULT hr = Writer::BuildPass(source, pass);
        m_shots.push_back(TakeShot(this->m_graph->FilterGraph2(), pass, hr));
        return hr;
    }

private:
    std::vector<GraphShot>& m_shots;
};

// Replaces only the choice of writer; everything else that the encoder asks the factory for comes
// from the base class.
class SpyParts : public BEPartsFactory
{
public:
    explicit SpyParts(std::vector<GraphShot>& shots) : m_shots(shots) {}
    std::unique_ptr<CDSLibBEBaseWriter> CreateWriter(BEContainerFormat container, CDSLibGraph* graph) override
    {
        switch (container) {
        case eCONTAINERFORMAT_AVI:
            return std::make_unique<SpyWriter<CDSLibBEAviWriter>>(graph, m_shots);
        case eCONTAINERFORMAT_MP4:
            return std::make_unique<SpyWriter<CDSLibBEMp4Writer>>(graph, m_shots);
        case eCONTAINERFORMAT_WMV:
            return std::make_unique<SpyWriter<CDSLibBEWmfWriter>>(graph, m_shots);
        case eCONTAINERFORMAT_FLV:
            return std::make_unique<SpyWriter<CDSLibBEFlvWriter>>(graph, m_shots);
        case eCONTAINERFORMAT_AUDIO_MP3:
            return std::make_unique<SpyWriter<CDSLibBEAudioWriter>>(graph, m_shots);
        // Containers that the tests do not use get no writer.
        default:
            return nullptr;
        }
    }

private:
    std::vector<GraphShot>& m_shots;
};

// One row of the container table. The writer names are compared exactly, including case: "MP4
// Writer" and "Mp4 Writer" are different filters here.
struct Container
{
    const char* name;
    JobChoice choice;
    const char* destination;
    std::wstring writer;            // the writer filter's name in a one-pass graph
    // For AVI, for example, a one-pass graph must hold "PW AviWriter", while the second of two
    // passes must hold "Avi writer MS".
    std::wstring secondPassWriter;  // its name when it comes back for the second pass
};

struct SourceKind
{
    const char* name;
    CString path;
    double seconds;
    bool dvd;
};

// An edge reads "from -> to", so a filter is the target when the text ends with its name. The size
// is compared first because the unsigned subtraction would wrap round for an edge shorter than the
// name.
bool HasEdgeInto(const GraphShot& shot, const std::wstring& filter)
{
    return std::any_of(shot.connections.begin(), shot.connections.end(), [&](const std::wstring& edge) {
        return edge.size() > filter.size() && edge.compare(edge.size() - filter.size(), filter.size(), filter) == 0;
    });
}

// Counts edges by the same ending. Two streams that arrive from filters of the same name count as
// two, because the connections are a multiset.
size_t EdgesInto(const GraphShot& shot, const std::wstring& filter)
{
    return std::count_if(shot.connections.begin(), shot.connections.end(), [&](const std::wstring& edge) {
        return edge.size() > filter.size() && edge.compare(edge.size() - filter.size(), filter.size(), filter) == 0;
    });
}

// Lists the connections for failure messages. Each wide character is narrowed on its own, which is
// enough for the plain ASCII filter names.
std::string Describe(const GraphShot& shot)
{
    std::string text;
    for (const std::wstring& edge : shot.connections)
        text += std::string(edge.begin(), edge.end()) + "; ";
    return text;
}

}  // namespace

// Crosses five containers, two pass counts and three sources. The sound-only container is left out
// for two passes, which leaves 27 runs.
TEST(BatchEncoderGraphs, EachContainerPassAndSourceKindBuildsItsGraph)
{
    testsupport::TempFolder folder;
    const Container containers[] = {
        {"AVI",
         {0, "CDSLibBECmVideoSettingQVM2", "CDSLibBECmAudioSettingsLameEncoder"},
         "out.avi",
         L"PW AviWriter",
         L"Avi writer MS"},
        {"MP4",
         {4, "QVM2x2PropertyAVCProfile", "CDSLibBECmAudioSettingsAACEncoder"},
         "out.mp4",
         L"MP4 Writer",
         L"Mp4 Writer"},
        {"FLV",
         {10, "CDSLibBECmVideoSettingFLV", "CDSLibBECmAudioSettingsLameEncoder"},
         "out.flv",
         L"FLV Muxer",
         L"Mp4 Writer"},
        {"WMV",
         {1, "CDSLibBECmVideoSettingWMV", "CDSLibBECmAudioSettingsWMAEncoder"},
         "out.wmv",
         L"ASF/WMF Writer",
         L"Mp4 Writer"},
        {"MP3",
         {100, nullptr, "CDSLibBECmAudioSettingsLameEncoder"},
         "out.mp3",
         L"QVM2 Audio Writer",
         L"QVM2 Audio Writer"},
    };
    const SourceKind sources[] = {
        {"uncompressed AVI", testsupport::MakeClip(folder.Path(), "clip.avi", 1.0, kRawClipOptions), 1.0, false},
        {"MP4 with H.264 and AAC", testsupport::BuildMediaPath("sources\\h264.mp4"), 1.0, false},
        {"DVD title", testsupport::BuildMediaPath("containers\\MixedDVD"), 1.0, true},
    };
    for (const Container& container : containers)
        for (bool twoPass : {false, true})
            for (const SourceKind& source : sources) {
                SCOPED_TRACE(std::string(container.name) + (twoPass ? ", two passes, " : ", one pass, ") + source.name);
                // Without video there is nothing to analyse in a first pass.
                if (twoPass && !container.choice.videoClass)
                    continue;
                // Filled by the spy writers during the run, and new for each run so that passes of
                // different jobs are not mixed.
                std::vector<GraphShot> shots;
                CDSLibBatchEncoder encoder(std::make_unique<SpyParts>(shots));
                JobChoice choice = container.choice;
                choice.twoPass = twoPass;
                CDSLibBEJobEntry job = MakeJob(choice, source.path, folder / container.destination, source.seconds);
                if (source.dvd)
                    job.GetSource(0)->SetFileType(DSLibSourceKindDvdVideo);
                const RunResult result = RunJobs(encoder, {&job});
                EXPECT_TRUE(result.errors.empty()) << result.ErrorText();

                // BuildPass must have run once for each pass. Otherwise the test ends here, as the
                // loop below would check too few graphs or the wrong ones.
                ASSERT_EQ(twoPass ? 2u : 1u, shots.size());
                for (const GraphShot& shot : shots) {
                    SCOPED_TRACE("pass " + std::to_string(shot.pass) + ": " + Describe(shot));
                    EXPECT_EQ(S_OK, shot.hr);
                    if (shot.pass == 1) {
                        // The analysis pass ends in the test renderer; no file is written.
                        EXPECT_TRUE(HasEdgeInto(shot, L"PW TRnd"));
                        // The file writer must be out of the graph during analysis.
                        EXPECT_EQ(0u, shot.filters.count(container.writer));
                        continue;
                    }
                    const std::wstring& writer = shot.pass == 2 ? container.secondPassWriter : container.writer;
                    EXPECT_EQ(1u, shot.filters.count(writer));
                    // The test renderer of the analysis pass must be gone, or it could still take
                    // a stream that belongs to the writer.
                    EXPECT_EQ(0u, shot.filters.count(L"PW TRnd"));
                    // Every stream of the job reaches the writer.
                    EXPECT_EQ(container.choice.videoClass ? 2u : 1u, EdgesInto(shot, writer));
                }
            }
}

TEST(BatchEncoderGraphs, DecodedPicturesReachTheVideoEncoderUnconverted)
{
    testsupport::TempFolder folder;
    // The same H.264 source goes through different video encoders and containers, so a conversion
    // that only one writer's graph puts in is seen as well.
    const struct
    {
        const char* name;
        JobChoice choice;
        const char* destination;
    } cases[] = {
        {"MP4, H.264", {4, "QVM2x2PropertyAVCProfile", "CDSLibBECmAudioSettingsAACEncoder"}, "h264.mp4"},
        {"MP4, MPEG-4 part 2", {4, "CDSLibBECmVideoSettingQVM2", "CDSLibBECmAudioSettingsAACEncoder"}, "part2.mp4"},
        {"AVI, MPEG-4 part 2", {0, "CDSLibBECmVideoSettingQVM2", "CDSLibBECmAudioSettingsLameEncoder"}, "part2.avi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GraphShot> shots;
        CDSLibBatchEncoder encoder(std::make_unique<SpyParts>(shots));
        CDSLibBEJobEntry job = MakeJob(c.choice, testsupport::BuildMediaPath("sources\\h264.mp4"),
                                       folder / c.destination, 1.0);
        const RunResult result = RunJobs(encoder, {&job});
        EXPECT_TRUE(result.errors.empty()) << result.ErrorText();
        // One pass gives one shot, and the check below reads it by index.
        ASSERT_EQ(1u, shots.size());
        // The H.264 decoder's YV12, not its YUY2 turned back into planes by the encoder.
        EXPECT_TRUE(shots[0].videoEncoderInput == MEDIASUBTYPE_YV12) << Describe(shots[0]);
    }
}
