/*
 * Holds the common part of writing a job's output: it copies the format and stream settings, adds
 * the writer filter to the job's graph and connects source pins to it, directly or through stream
 * objects that encode. For two-pass video the analysis chain ends in a test renderer while the
 * writer filter is out of the graph; the second pass brings the writer back and reuses the same
 * stream object. Format settings and writer filter must be in place before anything is connected.
 * Several operations do nothing here and answer S_FALSE.
 */
#include "BEBaseWriter.h"

#include "BEBaseAudioStream.h"
#include "BEBaseVideoStream.h"
#include "BEDestStream.h"
#include "BEFrameSize.h"
#include "BEOutputName.h"
#include "BECmFormatSettings.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibPinOwner.h"
#include "DSLibStreamInfo.h"
#include "DShowMediaType.h"
#include "IDSLibTestRendererControl.h"
#include "PSClassRegistry.h"

#include <shlobj.h>

#include <cstring>

namespace {

// The folder for temporary files: the user's local application data, else
// the system's temporary folder; with a closing "\".
std::string DefaultTempFolder()
{
    char path[MAX_PATH] = {};
    // The call can succeed with an empty path, which would otherwise give a bare "\" as the
    // folder.
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)) && path[0])
        return std::string(path) + "\\";
    return BETemporaryFolder();
}

// Copies a settings object and checks the copy's type. On failure the result is null and hr holds
// the reason: the clone's own error, or E_INVALIDARG for an object of another class. The caller
// owns the copy.
template <class Settings>
std::unique_ptr<Settings> CloneAs(CPSDOM* settings, HRESULT* hr)
{
    CPSDOM* copy = nullptr;
    *hr = PSCloneObject(&copy, settings);
    if (FAILED(*hr))
        return {};
    // Owned before the type check, so a copy of the wrong class is deleted on the way out.
    std::unique_ptr<CPSDOM> owned(copy);
    if (!dynamic_cast<Settings*>(copy)) {
        *hr = E_INVALIDARG;
        return {};
    }
    return std::unique_ptr<Settings>(static_cast<Settings*>(owned.release()));
}

// A stream object over the graph that holds a copy of the settings, and
// the writer's own copy.
template <class Entry, class Stream, class Settings>
HRESULT MakeStream(CDSLibGraph* graph, CPSDOM* settings, std::vector<Entry>& streams)
{
    Entry entry;
    HRESULT hr = S_OK;
    entry.settings = CloneAs<Settings>(settings, &hr);
    if (!entry.settings)
        return hr;
    entry.object.reset(new (std::nothrow) Stream(graph));
    if (!entry.object)
        return E_OUTOFMEMORY;
    // The stream clones the settings again for itself, so its changes, such as a two-pass rate
    // mode, do not reach the writer's copy.
    hr = entry.object->SetSettings(settings);
    if (FAILED(hr))
        return hr;
    // The list grows only after each step has succeeded; a failure leaves it as it was.
    streams.push_back(std::move(entry));
    return S_OK;
}

}  // namespace

// Returns the folder with a closing "\", so that callers can append a file name directly.
std::string BETemporaryFolder()
{
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(MAX_PATH + 1, path);
    // Zero reports a failure, and a length above the buffer reports that the path did not fit.
    // Both fall back to the current folder.
    if (length == 0 || length > MAX_PATH)
        return ".\\";
    std::string folder(path, length);
    if (folder.back() != '\\')
        folder += '\\';
    return folder;
}

// Compares the class name that the object reports, so the match is exact: a derived class with a
// name of its own does not count. Null gives false.
bool BEIsClass(CPSDOM* object, const char* className)
{
    return object && object->GetClassName() == className;
}

// Falls back to the default entry when the choice points to no item. The result can still be null
// if the default has none either.
CPSDOM* BEChosenEncoder(CBECmEncoderList& settings)
{
    CPSDOM* item = settings.GetItem(settings.GetChoice());
    return item ? item : settings.GetItem(settings.GetDefaultIndex());
}

CDSLibBEBaseWriter::CDSLibBEBaseWriter(CDSLibGraph* graph, const CLSID& writerClsid)
    : m_graph(graph), m_clsidWriter(writerClsid), m_tempFolder(DefaultTempFolder())
{
}

CDSLibBEBaseWriter::~CDSLibBEBaseWriter() = default;

// The order of the calls matters, as a stream's place in its list later selects the source pin and
// the writer input. S_FALSE means that nothing was added: the stream has no settings, or it is
// encoded audio without a chosen codec.
HRESULT CDSLibBEBaseWriter::AddStream(CPSDOM* stream)
{
    if (!stream)
        return E_POINTER;
    if (!BEIsClass(stream, "CDSLibBEDestStream"))
        return E_INVALIDARG;
    CPSDOM* settings = static_cast<CDSLibBEDestStream*>(stream)->ocStreamSettings.GetHeldObject();
    if (!settings)
        return S_FALSE;
    CAutoLock lock(m_lock);
    if (BEIsClass(settings, "CDSLibBECmVideoSettings"))
        return MakeStream<BEWriterVideoStream, CDSLibBEBaseVideoStream, CDSLibBECmVideoSettings>(m_graph, settings,
                                                                                                 m_videoStreams);
    if (BEIsClass(settings, "CDSLibBECmAudioSettings")) {
        auto* audio = dynamic_cast<CDSLibBECmAudioSettings*>(settings);
        if (audio && !audio->bDirectStream.GetValue() && !audio->GetItem(audio->GetChoice()))
            return S_FALSE;
        return MakeStream<BEWriterAudioStream, CDSLibBEBaseAudioStream, CDSLibBECmAudioSettings>(m_graph, settings,
                                                                                                 m_audioStreams);
    }
    return E_FAIL;
}

// Keeps a copy of the settings. Apart from null, which changes nothing, a refused object leaves
// the writer without settings, because the old copy is dropped before the checks.
HRESULT CDSLibBEBaseWriter::SetFormatSettings(CPSDOM* settings)
{
    if (!settings)
        return E_POINTER;
    m_formatSettings.reset();
    if (!BEIsClass(settings, "CDSLibBECmFileFormatSettings"))
        return E_INVALIDARG;
    HRESULT hr = S_OK;
    m_formatSettings = CloneAs<CDSLibBECmFileFormatSettings>(settings, &hr);
    if (!m_formatSettings)
        return hr;
    BEContainerFormat container = eCONTAINERFORMAT_AVI;
    // Settings without a usable container are refused here, so a stored copy is known to name one.
    if (!SelectedContainer(&container)) {
        m_formatSettings.reset();
        return E_INVALIDARG;
    }
    return S_OK;
}

bool CDSLibBEBaseWriter::SelectedContainer(BEContainerFormat* container)
{
    if (!m_formatSettings)
        return false;
    BOOL usedDefault = FALSE;
    *container = m_formatSettings->eContainerFormat.SelectedFormat(&usedDefault);
    // The flag doubles as an error report: E_FAIL in it and the value 255 both count as no
    // container. The output is written in these cases too, so callers must look at the result
    // first.
    return usedDefault != E_FAIL && *container != 255;
}

HRESULT CDSLibBEBaseWriter::SetChapters(CDSLibBEJobEntry*)
{
    return S_FALSE;
}

HRESULT CDSLibBEBaseWriter::SetMetadata(CDSLibBEJobEntry*)
{
    return S_FALSE;
}

// Just remembers the path and mode; a null path is stored as empty text. The writer filter gets
// its file name through SetWriterOutputFile.
HRESULT CDSLibBEBaseWriter::SetOutputFile(LPCSTR path, long mode)
{
    m_outputFile = path ? path : "";
    m_outputMode = mode;
    return S_FALSE;
}

HRESULT CDSLibBEBaseWriter::GetOutputFile(std::string* path)
{
    if (path)
        path->clear();
    return S_FALSE;
}

LONGLONG CDSLibBEBaseWriter::GetBytesWritten()
{
    return 0;
}

// The filter at the end of the chain, which is the test renderer during an analysis pass and the
// writer otherwise. The pointer carries no reference of its own, so the caller must not release
// it.
IBaseFilter* CDSLibBEBaseWriter::TerminalFilter() const
{
    return m_passFilter ? m_passFilter.Get() : m_writerFilter.Get();
}

HRESULT CDSLibBEBaseWriter::GetPositions(LONGLONG* current, LONGLONG* duration)
{
    CAutoLock lock(m_lock);
    IBaseFilter* filter = TerminalFilter();
    if (!filter)
        return E_POINTER;
    // The interface is kept between calls. StartAnalysisPass and ReturnWriter call DropSeeking
    // before they exchange the end filter, since positions must come from the filter now in use.
    if (!m_seeking) {
        const HRESULT hr = filter->QueryInterface(IID_IMediaSeeking, m_seeking.PutVoid());
        if (FAILED(hr))
            return hr;
    }
    if (current)
        m_seeking->GetCurrentPosition(current);
    if (duration)
        m_seeking->GetDuration(duration);
    return S_OK;
}

// Sets the range on the end filter first and then on the graph, both as absolute positions.
// Without a graph the result is E_POINTER, although the filter has the range by then. In the
// default time format 50000000 stands for 5 seconds.
HRESULT CDSLibBEBaseWriter::SetRange(LONGLONG start, LONGLONG stop)
{
    CAutoLock lock(m_lock);
    IBaseFilter* filter = TerminalFilter();
    if (!filter)
        return E_POINTER;
    ComPtr<IMediaSeeking> seeking;
    HRESULT hr = filter->QueryInterface(IID_IMediaSeeking, seeking.PutVoid());
    if (SUCCEEDED(hr))
        hr = seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
    if (FAILED(hr))
        return hr;
    IMediaSeeking* graphSeeking = m_graph ? m_graph->GetMediaSeeking() : nullptr;
    if (!graphSeeking)
        return E_POINTER;
    return graphSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning);
}

HRESULT CDSLibBEBaseWriter::Finish()
{
    return E_NOTIMPL;
}

HRESULT CDSLibBEBaseWriter::Validate()
{
    return S_FALSE;
}

// A name shorter than three characters cannot hold even a drive root: "C:" selects the system's
// temporary folder with S_FALSE, while "C:\" is taken. "D:\work" is stored as "D:\work\". Whether
// the folder exists is not checked.
HRESULT CDSLibBEBaseWriter::SetTempFolder(LPCSTR folder)
{
    if (!folder || std::strlen(folder) < 3) {
        m_tempFolder = BETemporaryFolder();
        return S_FALSE;
    }
    m_tempFolder = folder;
    if (m_tempFolder.back() != '\\')
        m_tempFolder += '\\';
    return S_OK;
}

HRESULT CDSLibBEBaseWriter::OnSegmentStart(CDSLibBEJobEntry* job, long, long, long)
{
    return job ? S_FALSE : E_POINTER;
}

// Reaches the video streams that are in the list now. A stream added later does not get the ratio
// from AddStream, so call this after the streams are added.
HRESULT CDSLibBEBaseWriter::SetAspectRatio(LONGLONG x, LONGLONG y)
{
    CAutoLock lock(m_lock);
    m_aspectX = x;
    m_aspectY = y;
    for (BEWriterVideoStream& video : m_videoStreams)
        video.object->SetAspectRatio(x, y);
    return S_OK;
}

// Width and height go in as the asked size and come out as the fitted one. If the pin's picture
// cannot be read, the fit is made without it and the result is still S_OK. The aspect ratio comes
// from the arguments, not from SetAspectRatio.
HRESULT CDSLibBEBaseWriter::AdjustFrameSize(long* width, long* height, IPin* pin, bool* resize, bool keepAspect,
                                            LONGLONG aspectX, LONGLONG aspectY)
{
    if (!width || !height || !pin || !resize)
        return E_POINTER;
    DSLibVideoStreamInfo info;
    const bool read = DSLibGetVideoStreamInfo(pin, &info) == S_OK;
    const BEFrameSize size = BEFitFrameSize(*width, *height, read ? &info : nullptr, keepAspect, aspectX, aspectY,
                                            m_sizeAlignment);
    *width = size.width;
    *height = size.height;
    *resize = size.resize;
    return S_OK;
}

LONGLONG CDSLibBEBaseWriter::SplitSizeToBytes(LONGLONG megabytes)
{
    return BESplitSizeToBytes(megabytes);
}

HRESULT CDSLibBEBaseWriter::Abort()
{
    return S_FALSE;
}

HRESULT CDSLibBEBaseWriter::AddFilter(const CLSID& clsid, LPCWSTR name, ComPtr<IBaseFilter>& out)
{
    if (!m_graph)
        return E_POINTER;
    // Held locally first, so that a failed call leaves the caller's filter pointer unchanged.
    ComPtr<IBaseFilter> filter;
    const HRESULT hr = m_graph->AddFilterByClsid(clsid, filter.Put(), name);
    if (SUCCEEDED(hr))
        out = filter;
    return hr;
}

HRESULT CDSLibBEBaseWriter::SetSettingsAndAddWriter(CPSDOM* settings, LPCWSTR name)
{
    if (!settings)
        return E_POINTER;
    // The class name makes this the base version even where a derived class has its own
    // SetFormatSettings, which can therefore call this method without calling itself. If a step
    // fails, Cleanup runs before the error is returned.
    HRESULT hr = CDSLibBEBaseWriter::SetFormatSettings(settings);
    if (SUCCEEDED(hr))
        hr = AddFilter(m_clsidWriter, name, m_writerFilter);
    if (FAILED(hr))
        Cleanup();
    return hr;
}

// Connects the audio streams in list order, stream i to the source's audio pin i. Direct streams
// go to writer input i + 1, as input 0 takes the video; encoded ones go to i + encodedOffset. With
// an offset of 1, the second stream uses input 2 either way. A source without audio gives S_OK.
HRESULT CDSLibBEBaseWriter::ConnectAudioStreams(IDSLibCnManager* source, int encodedOffset, bool directBeforeDecoder)
{
    if (source->GetPinCount(DSLIB_PIN_AUDIO) <= 0)
        return S_OK;
    for (size_t i = 0; i < m_audioStreams.size(); ++i) {
        BEWriterAudioStream& audio = m_audioStreams[i];
        const int index = static_cast<int>(i);
        IPin* sourcePin = nullptr;
        const AM_MEDIA_TYPE* sourceType = nullptr;
        HRESULT hr = SourcePin(source, DSLIB_PIN_AUDIO, index, &sourcePin, &sourceType);
        // For direct streams a missing source pin is returned as an error. In the encoding case
        // below it ends the loop and the method returns S_OK.
        if (IsDirect(audio) && !directBeforeDecoder) {
            if (SUCCEEDED(hr))
                hr = ConnectToWriter(sourcePin, index + 1, nullptr);
        } else if (IsDirect(audio)) {
            ComPtr<IPin> compressed;
            if (SUCCEEDED(hr))
                hr = TakeOutAudioDecoder(sourcePin, compressed);
            if (SUCCEEDED(hr))
                hr = ConnectToWriter(compressed.Get(), index + 1, nullptr);
        } else if (FAILED(hr)) {
            // The source has no stream for this one.
            break;
        } else {
            // The encoder must have its input before it is configured, and its output pin is
            // fetched after that for the writer.
            hr = audio.object->ConnectInput(sourcePin, sourceType);
            if (SUCCEEDED(hr))
                hr = audio.object->Configure(m_formatSettings.get());
            ComPtr<IPin> output;
            if (SUCCEEDED(hr))
                hr = audio.object->GetOutputPin(output.Put());
            if (SUCCEEDED(hr))
                hr = ConnectToWriter(output.Get(), index + encodedOffset, nullptr);
        }
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Finds the pin that carries the sound still compressed. If a decoder owns the source pin, it is
// removed from the graph and the pin that fed it is returned; otherwise the source pin itself
// comes back.
HRESULT CDSLibBEBaseWriter::TakeOutAudioDecoder(IPin* sourcePin, ComPtr<IPin>& compressed)
{
    ComPtr<IBaseFilter> owner = DSLibPinOwner(sourcePin);
    if (!owner)
        return E_FAIL;
    ComPtr<IPin> ownerInput, upstream;
    AM_MEDIA_TYPE type = {};
    // A decoder takes sound; a splitter or parser that gives the sound
    // itself takes a byte stream and stays.
    if (FAILED(DSLibGetInputPin(owner.Get(), 0, ownerInput.Put())) || FAILED(ownerInput->ConnectionMediaType(&type))) {
        compressed = sourcePin;
        return S_OK;
    }
    const bool decoder = type.majortype == MEDIATYPE_Audio;
    // ConnectionMediaType allocates the format block, which is freed here once the major type has
    // been read.
    FreeMediaType(type);
    if (!decoder) {
        compressed = sourcePin;
        return S_OK;
    }
    // The upstream pin has to be fetched first, because removing the filter breaks its connections
    // and the way back to that pin would be lost.
    HRESULT hr = ownerInput->ConnectedTo(upstream.Put());
    if (SUCCEEDED(hr))
        hr = m_graph->GraphBuilder()->RemoveFilter(owner.Get());
    if (SUCCEEDED(hr))
        compressed = upstream;
    return hr;
}

// Fetches the pin and, when asked, its media type. Callers here do not release the pin, so it is
// treated as borrowed from the source.
HRESULT CDSLibBEBaseWriter::SourcePin(IDSLibCnManager* source, int kind, int index, IPin** pin,
                                      const AM_MEDIA_TYPE** type)
{
    *pin = source->GetPin(kind, index);
    if (!*pin)
        return E_FAIL;
    if (type)
        *type = source->GetPinMediaType(kind, index);
    return S_OK;
}

// Decided by the first video stream alone. A direct stream is passed on without encoding, so it
// has nothing to analyse. The empty check must come before front().
bool CDSLibBEBaseWriter::IsAnalysisPass(long pass)
{
    return pass == BE_PASS_ANALYSE && !m_videoStreams.empty() && !IsDirect(m_videoStreams.front());
}

bool CDSLibBEBaseWriter::IsDirect(BEWriterVideoStream& video)
{
    return video.settings->bDirectStream.GetValue();
}

bool CDSLibBEBaseWriter::IsDirect(BEWriterAudioStream& audio)
{
    return audio.settings->bDirectStream.GetValue();
}

// A type with a format block is tried first as an exact connection. If it is refused or not given,
// the graph negotiates the connection and may insert filters.
HRESULT CDSLibBEBaseWriter::ConnectToWriter(IPin* output, int writerInput, const AM_MEDIA_TYPE* type)
{
    if (!m_writerFilter)
        return E_POINTER;
    ComPtr<IPin> input;
    HRESULT hr = DSLibGetInputPin(m_writerFilter.Get(), writerInput, input.Put());
    if (FAILED(hr))
        return hr;
    if (type && type->pbFormat && type->cbFormat) {
        hr = m_graph->FilterGraph2()->ConnectDirect(output, input.Get(), type);
        if (SUCCEEDED(hr))
            return hr;
    }
    return m_graph->GraphBuilder()->Connect(output, input.Get());
}

// Takes the writer out of the graph and puts a new test renderer at the end. m_writerFilter keeps
// the writer alive meanwhile, and ReturnWriter adds the same object again. DSLibIsFilterInGraph
// answers 0 for a filter that is in the graph.
HRESULT CDSLibBEBaseWriter::StartAnalysisPass()
{
    DropSeeking();
    HRESULT hr = S_OK;
    // A later source of the pass finds the writer out of the graph already.
    if (DSLibIsFilterInGraph(m_writerFilter.Get(), m_graph->GraphBuilder()) == 0)
        hr = m_graph->GraphBuilder()->RemoveFilter(m_writerFilter.Get());
    if (FAILED(hr))
        return hr;
    // A renderer left from an earlier source is removed, so the new chain ends in an unconnected
    // one.
    if (m_passFilter) {
        m_graph->GraphBuilder()->RemoveFilter(m_passFilter.Get());
        m_passFilter.Reset();
    }
    return AddFilter(CLSID_DSLibTestRenderer, L"PW TRnd", m_passFilter);
}

HRESULT CDSLibBEBaseWriter::ConnectToTestRenderer(IPin* output)
{
    ComPtr<IPin> input;
    HRESULT hr = DSLibGetInputPin(m_passFilter.Get(), 0, input.Put());
    if (SUCCEEDED(hr))
        hr = m_graph->GraphBuilder()->Connect(output, input.Get());
    return hr;
}

// Builds the chain for the first pass and ends it in the test renderer, so the writer receives
// nothing. The statistics file must be named before Configure, which would otherwise choose a name
// in the temporary folder instead of m_tempFolder.
HRESULT CDSLibBEBaseWriter::ConnectAnalysisPass(CDSLibBEBaseVideoStream& video, IPin* sourcePin,
                                                const AM_MEDIA_TYPE* sourceType)
{
    HRESULT hr = StartAnalysisPass();
    if (SUCCEEDED(hr))
        hr = video.ConnectInput(sourcePin, sourceType);
    if (SUCCEEDED(hr))
        hr = video.BuildStatsFileName(m_tempFolder);
    if (SUCCEEDED(hr))
        hr = video.Configure(m_formatSettings.get(), BE_PASS_ANALYSE, nullptr);
    ComPtr<IPin> output;
    if (SUCCEEDED(hr))
        hr = video.GetOutputPin(output.Put());
    if (SUCCEEDED(hr))
        hr = ConnectToTestRenderer(output.Get());
    return hr;
}

HRESULT CDSLibBEBaseWriter::ReturnWriter(LPCWSTR writerName)
{
    DropSeeking();
    if (m_passFilter) {
        const HRESULT hr = m_graph->GraphBuilder()->RemoveFilter(m_passFilter.Get());
        // The reference is given up even if the removal failed, so TerminalFilter points to the
        // writer again.
        m_passFilter.Reset();
        if (FAILED(hr))
            return hr;
    }
    // A writer that is still in the graph is not added twice, so the method also works when no
    // analysis pass came before.
    if (DSLibIsFilterInGraph(m_writerFilter.Get(), m_graph->GraphBuilder()) == 0)
        return S_OK;
    return m_graph->GraphBuilder()->AddFilter(m_writerFilter.Get(), writerName);
}

// Does not connect the source again: the chain from the analysis pass stays, and Configure changes
// just the encoder for the second pass. The writer must be back in the graph before the encoder's
// output can go to its input 0.
HRESULT CDSLibBEBaseWriter::ConnectSecondPass(CDSLibBEBaseVideoStream& video, LPCWSTR writerName)
{
    HRESULT hr = ReturnWriter(writerName);
    if (SUCCEEDED(hr))
        hr = video.Configure(m_formatSettings.get(), BE_PASS_SECOND, nullptr);
    ComPtr<IPin> output;
    if (SUCCEEDED(hr))
        hr = video.GetOutputPin(output.Put());
    if (SUCCEEDED(hr))
        hr = ConnectToWriter(output.Get(), 0, nullptr);
    return hr;
}

HRESULT CDSLibBEBaseWriter::SetSinkFileName(const std::string& path)
{
    if (!m_writerFilter)
        return E_POINTER;
    ComPtr<IFileSinkFilter> sink;
    HRESULT hr = m_writerFilter.As(IID_IFileSinkFilter, sink);
    if (FAILED(hr))
        return hr;
    // The buffer holds MAX_PATH characters with the closing null. A failed conversion returns
    // before the sink sees the name.
    WCHAR wide[MAX_PATH] = {};
    hr = DSLibAnsiToWide(wide, MAX_PATH, path.c_str());
    if (FAILED(hr))
        return hr;
    return sink->SetFileName(wide, nullptr);
}

HRESULT CDSLibBEBaseWriter::GetSinkFileName(std::string* path)
{
    if (!path)
        return E_POINTER;
    // Cleared before the first step that can fail, so an error does not leave an old name behind.
    path->clear();
    if (!m_writerFilter)
        return E_POINTER;
    ComPtr<IFileSinkFilter> sink;
    HRESULT hr = m_writerFilter.As(IID_IFileSinkFilter, sink);
    if (FAILED(hr))
        return hr;
    LPOLESTR name = nullptr;
    hr = sink->GetCurFile(&name, nullptr);
    if (FAILED(hr))
        return hr;
    if (!name)
        return E_FAIL;
    // Twice MAX_PATH leaves room for two bytes per character: 259 characters need at most 518
    // bytes and the closing null in a double-byte code page.
    char narrow[MAX_PATH * 2] = {};
    hr = DSLibWideToAnsi(narrow, sizeof(narrow), name);
    // GetCurFile hands over the string's memory, which is freed here whether or not the conversion
    // succeeded.
    CoTaskMemFree(name);
    if (SUCCEEDED(hr))
        *path = narrow;
    return hr;
}

// The name with the new extension is reported in actual after the sink has accepted it; on failure
// actual keeps its old value.
HRESULT CDSLibBEBaseWriter::SetSinkFileNameWithExtension(const std::string& path, const std::string& extension,
                                                         std::string& actual)
{
    std::string named;
    HRESULT hr = BEReplaceExtension(path, extension, &named);
    if (SUCCEEDED(hr))
        hr = SetSinkFileName(named);
    if (FAILED(hr))
        return hr;
    actual = named;
    return S_OK;
}

HRESULT CDSLibBEBaseWriter::SetWriterOutputFile(LPCSTR path)
{
    CAutoLock lock(m_lock);
    if (!m_writerFilter || !path)
        return E_POINTER;
    const HRESULT hr = SetSinkFileName(path);
    // Other success codes from the sink are reduced to S_OK, so callers may compare with it
    // directly.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CDSLibBEBaseWriter::GetWriterOutputFile(std::string* path)
{
    CAutoLock lock(m_lock);
    return GetSinkFileName(path);
}

// The check before a build. S_FALSE reports that the graph is built already, so callers must
// compare with S_OK, as SUCCEEDED would let them build twice. Validate has to answer exactly S_OK;
// the S_FALSE of the base version is refused, which obliges a writer that builds to supply its
// own.
HRESULT CDSLibBEBaseWriter::ReadyToBuild(IDSLibCnManager* source)
{
    if (!m_writerFilter || !source)
        return E_POINTER;
    if (Validate() != S_OK)
        return E_INVALIDARG;
    return m_built ? S_FALSE : S_OK;
}
