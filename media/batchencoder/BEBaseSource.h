// The source objects of the batch encoder: each builds the reading and
// decoding part of the job's graph for one source file and publishes the
// decoded pins through its pin list, where the writers find them.
#pragma once

#include "BEStreamSelection.h"

#include "DSLibCnManager.h"
#include "DSLibFilterList.h"
#include "DShowComPtr.h"
#include "DShowCritSec.h"

#include <dshow.h>

#include <string>
#include <vector>

class CDSLibGraph;

class CDSLibBEBaseSource : public CDSLibCnManager
{
public:
    // The graph is not owned and must outlive the source.
    explicit CDSLibBEBaseSource(CDSLibGraph* graph);
    virtual ~CDSLibBEBaseSource();
    CDSLibBEBaseSource(const CDSLibBEBaseSource&) = delete;
    CDSLibBEBaseSource& operator=(const CDSLibBEBaseSource&) = delete;

    // The decoder that the media library chooses for the pin, in no graph:
    // S_OK with it, S_FALSE (none) when the pin needs none.
    virtual HRESULT BuildAudioBranch(IBaseFilter** decoder, IPin* pin);
    virtual HRESULT BuildVideoBranch(IBaseFilter** decoder, IPin* pin);
    virtual HRESULT ConfigureAc3Decoder(IBaseFilter* filter);
    // Forgets the selection and the opened state.
    virtual HRESULT Reset();
    // Builds the audio part of the graph; E_FAIL here.
    virtual HRESULT BuildAudioStage();
    // Keeps the picture aspect ratio of a video pin (-1, -1 without one).
    virtual HRESULT ReadAspectRatio(IPin* pin);
    // 0 single pass, 1 first of two, 2 second of two (adds the audio stage);
    // S_FALSE for the current pass, E_INVALIDARG for a refused change.
    virtual HRESULT SetPass(long pass);
    virtual long GetPass();
    // Keeps the path and a copy of the selection and builds the graph;
    // the track is the audio-CD track. E_INVALIDARG for a path under 2 characters.
    virtual HRESULT Open(const char* path, const BEStreamSelectionList& selection, long track);
    virtual std::string GetFileName();
    // Positions in 100-ns units, both absolute.
    virtual HRESULT SetSegment(REFERENCE_TIME start, REFERENCE_TIME stop);
    // Title -1 (unset) counts as title 0; E_INVALIDARG below -1;
    // E_ACCESSDENIED once opened.
    virtual HRESULT SetTitle(long title, long chapter);
    virtual HRESULT Connect() = 0;
    // Either output may be null.
    virtual HRESULT GetAspectRatio(LONGLONG* x, LONGLONG* y);
    // After a failed Open: which stream could not be read and why, in
    // words; empty when the source cannot tell.
    const std::string& GetUnreadableStream() const { return m_unreadableStream; }

protected:
    // S_OK (and the entry's own-stream flag) for the first entry with the
    // kind and id; S_FALSE when there is none. Under the lock.
    HRESULT FindStreamSelection(long kind, long streamId, bool* ownStream);
    // Publishes the pin (a reference is taken) with the stream id; its kind
    // follows from its first media type.
    HRESULT ExposePin(IPin* pin, long streamId);
    // Adds a filter through the known-filters table under the name (null:
    // the table's name) and lists it.
    HRESULT AddListedFilter(REFCLSID clsid, LPCWSTR name, ComPtr<IBaseFilter>& filter);
    // Adds a created filter to the graph under the name and lists it.
    HRESULT AddCreatedFilter(IBaseFilter* filter, LPCWSTR name);
    // Takes the filter out of the graph and the list.
    void RemoveListedFilter(IBaseFilter* filter);
    // Connects the output to the filter's first input pin (IGraphBuilder::Connect).
    HRESULT ConnectToFirstInput(IPin* output, IBaseFilter* filter);
    IGraphBuilder* GraphBuilder() const;
    // Notes the graph's filters before a build step ...
    void MarkGraphBeforeBuild();
    // ... and lists what the step's connections inserted beside its own
    // filters. Steps nest: the outermost one lists.
    void ListInsertedFilters();
    // Forgets the pins and takes the listed and inserted filters out of the graph.
    void TakeOutOwnFilters();

    CCritSec m_lock;
    CDSLibGraph* const m_graph;
    long m_title = -1;
    long m_chapter = -1;
    bool m_opened = false;
    BEStreamSelectionList m_streamSelection;
    std::string m_fileName;
    DSLibFilterList m_filterList;
    long m_passState = 0;
    long m_aspectY = -1;
    long m_aspectX = -1;
    std::string m_unreadableStream;

private:
    std::vector<ComPtr<IBaseFilter>> m_graphBeforeBuild;
    int m_buildDepth = 0;
    // Everything in the graph that a build step brought in (its own filters too).
    DSLibFilterList m_insertedFilters;
};

// One title of a DVD-Video folder: the maker's DVD source filter, the MPEG
// video decoder with at most one sub-picture stream mixed in, and a decoder
// for every selected DVD audio stream.
class CDSLibBEDVDSource : public CDSLibBEBaseSource
{
public:
    explicit CDSLibBEDVDSource(CDSLibGraph* graph);
    ~CDSLibBEDVDSource() override;

    // Also takes the source's filters out of the graph.
    HRESULT Reset() override;
    // A decoded pin for every selected audio stream (id -1: the first) and
    // the selected sub-picture streams with encoders of their own; a
    // selected audio stream that cannot be delivered fails the stage.
    HRESULT BuildAudioStage() override;
    // The path names the DVD folder, its parent or a title-set file.
    HRESULT Open(const char* path, const BEStreamSelectionList& selection, long track) override;
    HRESULT SetSegment(REFERENCE_TIME start, REFERENCE_TIME stop) override;
    HRESULT Connect() override;

private:
    HRESULT LoadTitleSet(const char* path);
    HRESULT SelectTitle();
    HRESULT BuildVideoStage();
    // Connects a sub-picture pin to the decoder's second input pin, taking
    // that input off its former peer first.
    HRESULT ConnectToSubpictureInput(IBaseFilter* filter, IPin* pin);
    // The n-th sub-picture pin of the DVD source and its stream number;
    // S_FALSE when there is none.
    HRESULT GetSubpicturePin(int index, ComPtr<IPin>& pin, long& stream);

    CLSID m_decoderClsid;
    ComPtr<IBaseFilter> m_dvdSource;
    ComPtr<IBaseFilter> m_videoDecoder;
};

// The builder family that the universal source chose for its file.
// Scoped, so that it is never taken for a written file's container format.
enum class BESourceContainer : long {
    None = -1,
    Avi = 0,
    Mpeg1 = 1,
    Mpeg2 = 2,
    Mp4 = 3,
    Asf = 4,
    Generic = 5,
    Flv = 7,
};

// A media file or an audio-CD track: a reader, the container's splitter, a
// video decoder and, in its own stage, one audio decoder.
class CDSLibBEUniFileSource : public CDSLibBEBaseSource
{
public:
    explicit CDSLibBEUniFileSource(CDSLibGraph* graph);
    ~CDSLibBEUniFileSource() override;

    // Also releases the splitter and takes the source's filters out of the graph.
    HRESULT Reset() override;
    // The first audio stream of the splitter, decoded as its family needs.
    HRESULT BuildAudioStage() override;
    // Detects the container and builds its graph; the system's own
    // discovery is the fall-back. S_FALSE in the second pass of two.
    HRESULT Open(const char* path, const BEStreamSelectionList& selection, long track) override;
    // Seeks the graph and every output pin of the splitter.
    HRESULT SetSegment(REFERENCE_TIME start, REFERENCE_TIME stop) override;
    HRESULT Connect() override;

private:
    enum class MpegNames { Mpeg1, Mpeg2 };

    HRESULT BuildForKind(REFGUID kind, LPCWSTR path, long track);
    HRESULT BuildGenericGraph(LPCWSTR path);
    HRESULT BuildMpegGraph(LPCWSTR path, MpegNames names);
    HRESULT BuildAsfGraph(LPCWSTR path);
    HRESULT BuildFlvGraph(LPCWSTR path);
    HRESULT BuildMp4Graph(LPCWSTR path);
    HRESULT BuildAviGraph(LPCWSTR path);
    HRESULT BuildCdTrackGraph(LPCWSTR path, long track);
    // The file reader loaded with the path, connected to the splitter.
    HRESULT AddReaderAndSplitter(LPCWSTR path, REFCLSID splitterClsid, LPCWSTR splitterName);
    // The splitter's first video pin to the decoder; publishes the decoded pin.
    HRESULT DecodeVideo(IPin* videoPin, IBaseFilter* decoder, bool readAspect);
    HRESULT ChooseAviDecoder(IPin* videoPin, int dvKind, ComPtr<IBaseFilter>& decoder);
    HRESULT ChooseAsfDecoder(IPin* videoPin, ComPtr<IBaseFilter>& decoder);
    // Puts the deinterlacer behind an interlaced RGB32 pin; S_FALSE when none is needed.
    HRESULT InsertDeinterlacer(ComPtr<IPin>& output);
    // The single-pass end of a builder: the audio stage.
    HRESULT FinishBuilder();
    // Every builder needs the graph and a path.
    HRESULT CheckBuilderFrame(LPCWSTR path) const;

    HRESULT BuildAviAudio(IPin* audioPin);
    HRESULT BuildMpegAudio(IPin* audioPin, bool configureAc3);
    HRESULT BuildMp4Audio(IPin* audioPin);
    HRESULT BuildAsfAudio(IPin* audioPin);
    HRESULT BuildGenericAudio(IPin* audioPin);
    // Adds the decoder, connects the pin to it and publishes its output.
    HRESULT DecodeAudio(IPin* audioPin, IBaseFilter* decoder, LPCWSTR name);

    ComPtr<IBaseFilter> m_splitter;
    BESourceContainer m_containerType = BESourceContainer::None;
};
