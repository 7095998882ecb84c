// The destination half of a job's graph: one encoder chain per destination
// stream, the container's writer filter with the output file, and for a
// two-pass job the analysis pass into a test renderer. The base holds what
// every writer shares; a writer per container builds its passes.
#pragma once

#include "BEContainerChoices.h"
#include "DShowComPtr.h"
#include "DShowCritSec.h"
#include "DSLibCnManager.h"

#include <dshow.h>

#include <memory>
#include <string>
#include <vector>

class CDSLibGraph;
class CDSLibBEBaseAudioStream;
class CDSLibBEBaseVideoStream;
class CDSLibBECmAudioSettings;
class CDSLibBECmFileFormatSettings;
class CDSLibBECmVideoSettings;
class CDSLibBEJobEntry;
class CPSDOM;

// A stream object with the writer's own copy of its settings, which tell
// the writer how to connect and describe the stream.
template <class Stream, class Settings>
struct BEWriterStream
{
    std::unique_ptr<Stream> object;
    std::unique_ptr<Settings> settings;
};
typedef BEWriterStream<CDSLibBEBaseVideoStream, CDSLibBECmVideoSettings> BEWriterVideoStream;
typedef BEWriterStream<CDSLibBEBaseAudioStream, CDSLibBECmAudioSettings> BEWriterAudioStream;

class CDSLibBEBaseWriter
{
public:
    // The graph is not owned; every filter goes into it.
    CDSLibBEBaseWriter(CDSLibGraph* graph, const CLSID& writerClsid);
    virtual ~CDSLibBEBaseWriter();
    CDSLibBEBaseWriter(const CDSLibBEBaseWriter&) = delete;
    CDSLibBEBaseWriter& operator=(const CDSLibBEBaseWriter&) = delete;

    virtual void Cleanup() {}
    // A video or audio stream object for a destination stream
    // ("CDSLibBEDestStream") with video or audio settings: S_OK; S_FALSE
    // (nothing added) for one without settings, or with audio settings that
    // choose no encoder and no direct copy (a profile without sound).
    virtual HRESULT AddStream(CPSDOM* stream);
    // Keeps a copy of the job's CDSLibBECmFileFormatSettings; E_INVALIDARG
    // for another class or a copy without container.
    virtual HRESULT SetFormatSettings(CPSDOM* settings);
    // Connects the streams of one source for the pass (BE_PASS_*); the source
    // publishes its decoded pins by kind (0 video, 1 audio). Pass: 0 a
    // one-pass job, 1 the analysis pass, 2 the second pass.
    virtual HRESULT BuildPass(IDSLibCnManager* source, long pass) = 0;
    virtual HRESULT SetChapters(CDSLibBEJobEntry* job);
    virtual HRESULT SetMetadata(CDSLibBEJobEntry* job);
    // The base keeps both and answers S_FALSE: it writes no file.
    virtual HRESULT SetOutputFile(LPCSTR path, long mode);
    virtual HRESULT GetOutputFile(std::string* path);
    // -1 when the writer cannot tell.
    virtual LONGLONG GetBytesWritten();
    // The position and length of the pass's terminal filter.
    virtual HRESULT GetPositions(LONGLONG* current, LONGLONG* duration);
    virtual HRESULT Finish();
    virtual HRESULT Validate();
    // A folder of 3 characters or more (a "\" is added when missing): S_OK;
    // a shorter text resets it to the temporary folder: S_FALSE.
    virtual HRESULT SetTempFolder(LPCSTR folder);
    virtual HRESULT OnSegmentStart(CDSLibBEJobEntry* job, long sourceIndex, long segmentIndex, long flag);
    // The source's picture aspect ratio, handed on to the video streams.
    virtual HRESULT SetAspectRatio(LONGLONG x, LONGLONG y);
    // The encoded frame size of a video stream whose input pin is pin, with
    // the requested size and aspect; see BEFitFrameSize.
    virtual HRESULT AdjustFrameSize(long* width, long* height, IPin* pin, bool* resize, bool keepAspect,
                                    LONGLONG aspectX, LONGLONG aspectY);
    virtual LONGLONG SplitSizeToBytes(LONGLONG megabytes);
    // Safe from any thread while the writer lives.
    virtual HRESULT Abort();
    // Absolute start and stop on the terminal filter and the graph.
    virtual HRESULT SetRange(LONGLONG start, LONGLONG stop);

    const std::string& GetTempFolder() const { return m_tempFolder; }
    size_t GetVideoStreamCount() const { return m_videoStreams.size(); }
    size_t GetAudioStreamCount() const { return m_audioStreams.size(); }

protected:
    // The filter whose seeking tells the pass's progress: the test renderer
    // in an analysis pass, else the writer filter.
    IBaseFilter* TerminalFilter() const;
    // Drops the cached seeking interface.
    void DropSeeking() { m_seeking.Reset(); }
    // Adds a filter of clsid under name; it becomes out.
    HRESULT AddFilter(const CLSID& clsid, LPCWSTR name, ComPtr<IBaseFilter>& out);
    // The writer's index-th input pin connected from the output pin, with the
    // type when it has a format block, else by the graph's Connect.
    HRESULT ConnectToWriter(IPin* output, int writerInput, const AM_MEDIA_TYPE* type);
    // The analysis pass's terminal: the writer filter leaves the graph and a
    // new test renderer "PW TRnd" comes in.
    HRESULT StartAnalysisPass();
    HRESULT ConnectToTestRenderer(IPin* output);
    // StartAnalysisPass, and the test renderer takes the video stream's
    // output, which writes its statistics file into the temporary folder.
    HRESULT ConnectAnalysisPass(CDSLibBEBaseVideoStream& video, IPin* sourcePin, const AM_MEDIA_TYPE* sourceType);
    // After an analysis pass: the test renderer goes and the writer filter
    // comes back under name.
    HRESULT ReturnWriter(LPCWSTR writerName);
    // The second pass: ReturnWriter, and the writer takes the video stream's
    // output.
    HRESULT ConnectSecondPass(CDSLibBEBaseVideoStream& video, LPCWSTR writerName);
    // Each audio stream i from the source's audio pin i: encoded into the
    // writer's input i + encodedOffset, or (direct) the source's sound into
    // input i + 1, taken before the decoder behind the pin when asked. An
    // encoded stream without a source pin ends the walk.
    HRESULT ConnectAudioStreams(IDSLibCnManager* source, int encodedOffset, bool directBeforeDecoder);
    // The compressed sound of a source's audio pin: the decoder behind the
    // pin leaves the graph and its upstream pin is handed out; a pin of a
    // splitter or parser is the compressed sound itself.
    HRESULT TakeOutAudioDecoder(IPin* sourcePin, ComPtr<IPin>& compressed);
    // The source's pin and its record, E_FAIL when it has none.
    static HRESULT SourcePin(IDSLibCnManager* source, int kind, int index, IPin** pin, const AM_MEDIA_TYPE** type);
    // Whether the pass only analyses the video: the analysis pass of an
    // encoded video stream. Direct video has none, so its passes build all.
    bool IsAnalysisPass(long pass);
    // Whether the stream's settings ask for the source's stream itself.
    static bool IsDirect(BEWriterVideoStream& video);
    static bool IsDirect(BEWriterAudioStream& audio);
    // The selected container of the format settings; false when none is.
    bool SelectedContainer(BEContainerFormat* container);
    // The common part of the writers' SetFormatSettings: the base operation
    // and the writer filter under name; a failure calls Cleanup.
    HRESULT SetSettingsAndAddWriter(CPSDOM* settings, LPCWSTR name);
    // The writer filter's output file name through IFileSinkFilter.
    HRESULT SetSinkFileName(const std::string& path);
    HRESULT GetSinkFileName(std::string* path);
    // The sink's file name with the extension given; the name given to the
    // sink goes into actual.
    HRESULT SetSinkFileNameWithExtension(const std::string& path, const std::string& extension, std::string& actual);
    // A writer's SetOutputFile and GetOutputFile: the writer filter's file name.
    HRESULT SetWriterOutputFile(LPCSTR path);
    HRESULT GetWriterOutputFile(std::string* path);
    // Under the lock, before a writer's BuildPass builds: S_OK to build, else
    // what BuildPass answers (E_POINTER, E_INVALIDARG when the writer is not
    // valid, S_FALSE when built already).
    HRESULT ReadyToBuild(IDSLibCnManager* source);

    CDSLibGraph* m_graph;
    std::unique_ptr<CDSLibBECmFileFormatSettings> m_formatSettings;
    std::vector<BEWriterAudioStream> m_audioStreams;
    std::vector<BEWriterVideoStream> m_videoStreams;
    CLSID m_clsidWriter;
    CLSID m_clsidSink = CLSID();
    ComPtr<IBaseFilter> m_writerFilter;
    ComPtr<IBaseFilter> m_sinkFilter;
    ComPtr<IBaseFilter> m_passFilter;
    long m_outputMode = 0;
    std::string m_outputFile;
    CCritSec m_lock;
    bool m_built = false;
    std::string m_tempFolder;
    ComPtr<IMediaSeeking> m_seeking;
    LONGLONG m_aspectY = -1;
    LONGLONG m_aspectX = -1;
    long m_sizeAlignment = 4;
};

class CBECmEncoderList;

// Whether the object is there and of the class of that name.
bool BEIsClass(CPSDOM* object, const char* className);
// The codec settings a stream encodes with: the list's choice, else its default.
CPSDOM* BEChosenEncoder(CBECmEncoderList& settings);
// The system's temporary folder with a closing "\".
std::string BETemporaryFolder();
