/*
 * Describes the audio and video streams of media files as records appended to the caller's lists.
 * MPEG and FLV files go through a known splitter in a private graph, MP4 files through a source
 * filter that stands alone, and other files through the filters that discovery found. These routes
 * all end in reading the output pins of the filter that parses. The route through IMediaDet builds
 * no graph of its own and makes its records from the media types that the detector reports.
 */
#include "DSLibMediaFileAnalysis.h"

#include "DSLibDecoderSelection.h"
#include "DSLibFilterList.h"
#include "DSLibFiltersManager.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibPinOwner.h"
#include "DShowMediaType.h"
#include "OutsideFilterClsids.h"

#include <qedit.h>
#include <strsafe.h>

#include <cstring>

namespace {

// Converts between seconds and 100-ns units: 25,000,000 units are 2.5 seconds.
constexpr double kUnitsPerSecond = 10000000.0;

// {6BDDFA7E-9F22-46A9-AB5E-884EFF294D9F} and {B36E107F-A938-4387-93C7-55E966757473}: Ogg Vorbis formats.
constexpr GUID kVorbisFormat1 = {0x6BDDFA7E, 0x9F22, 0x46A9, {0xAB, 0x5E, 0x88, 0x4E, 0xFF, 0x29, 0x4D, 0x9F}};
constexpr GUID kVorbisFormat2 = {0xB36E107F, 0xA938, 0x4387, {0x93, 0xC7, 0x55, 0xE9, 0x66, 0x75, 0x74, 0x73}};

// The pin's duration in 100-ns units; false when it does not say.
bool PinDuration(IPin* pin, LONGLONG& duration)
{
    // The unit holds as long as the pin uses media time, the default format of IMediaSeeking. The
    // value may be used only when the result is true.
    ComPtr<IMediaSeeking> seeking;
    if (FAILED(pin->QueryInterface(IID_IMediaSeeking, seeking.PutVoid())))
        return false;
    return SUCCEEDED(seeking->GetDuration(&duration));
}

// Adds the file reader with the file loaded, and the splitter connected to it.
HRESULT BuildSplitterGraph(CDSLibGraph& graph, LPCWSTR path, REFCLSID splitterClsid, LPCWSTR splitterName,
                           ComPtr<IBaseFilter>& splitter)
{
    ComPtr<IBaseFilter> reader;
    HRESULT hr = graph.AddFilterByClsid(CLSID_AsyncReader, reader.Put(), L"File Source");
    if (FAILED(hr))
        return hr;
    // The file must be loaded before the output pin is requested, as the reader has no pin until
    // it has a file. From here on the first failure skips the remaining steps.
    hr = DSLibLoadSourceFile(reader.Get(), path);
    ComPtr<IPin> output, input;
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(reader.Get(), 0, output.Put());
    if (SUCCEEDED(hr))
        hr = graph.AddFilterByClsid(splitterClsid, splitter.Put(), splitterName);
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(splitter.Get(), 0, input.Put());
    if (SUCCEEDED(hr))
        hr = graph.GraphBuilder()->Connect(output.Get(), input.Get());
    return hr;
}

HRESULT AnalyseSplitter(LPCWSTR path, REFCLSID splitterClsid, LPCWSTR splitterName, const char* description,
                        DSLibStreamLists& lists)
{
    try {
        CDSLibGraph graph;
        ComPtr<IBaseFilter> splitter;
        const HRESULT hr = BuildSplitterGraph(graph, path, splitterClsid, splitterName, splitter);
        if (FAILED(hr))
            return hr;
        // The pins are read while the splitter is still connected to the file; the graph is taken
        // apart only afterwards.
        DSLibMakeStreamRecords(splitter.Get(), description, lists);
        graph.StopAndRemoveAll();
    } catch (const bad_hresult& failure) {
        return failure.hr;
    }
    // The lists are only appended to, so this test speaks for the file alone just when the caller
    // passes them in empty.
    return lists.audio.empty() && lists.video.empty() ? E_INVALIDARG : S_OK;
}

void AddMediaDetRecord(IMediaDet* detector, const AM_MEDIA_TYPE& type, DSLibStreamLists& lists)
{
    double length = 0;
    detector->get_StreamLength(&length);
    // Only FORMAT_VideoInfo is handled; a video type with another format fails the audio test
    // further down and adds no record.
    if (type.majortype == MEDIATYPE_Video && type.formattype == FORMAT_VideoInfo) {
        const auto* info = FormatBlockAs<VIDEOINFOHEADER>(type, FORMAT_VideoInfo);
        if (!info)
            return;
        DSLibVideoStreamInfo record = DSLibEmptyVideoStreamInfo();
        record.width = info->bmiHeader.biWidth;
        record.height = info->bmiHeader.biHeight;
        record.planes = info->bmiHeader.biPlanes;
        record.bitCount = info->bmiHeader.biBitCount;
        record.compression = info->bmiHeader.biCompression;
        detector->get_FrameRate(&record.frameRate);
        // The aspect ratio is taken from the picture size, which amounts to square pixels: 640 by
        // 480 is recorded as 640:480.
        record.aspectX = record.width;
        record.aspectY = record.height;
        record.durationSeconds = length;
        record.duration = static_cast<LONGLONG>(length * kUnitsPerSecond);
        lists.video.push_back(record);
        return;
    }
    if (type.majortype != MEDIATYPE_Audio || !type.pbFormat)
        return;
    DSLibAudioStreamInfo record = DSLibEmptyAudioStreamInfo();
    record.durationSeconds = length;
    if (const auto* wave = FormatBlockAs<WAVEFORMATEX>(type, FORMAT_WaveFormatEx)) {
        // The size test covers the copy below: four DWORDs are 16 bytes, and a shorter format
        // block gets no record.
        DSLibSetAudioFormat(record, *wave);
    } else if ((type.formattype == kVorbisFormat1 || type.formattype == kVorbisFormat2) && type.cbFormat >= 16) {
        DWORD fields[4];
        std::memcpy(fields, type.pbFormat, sizeof(fields));
        record.formatTag = 0x674F;
        record.channels = static_cast<WORD>(fields[0] & 0xFFFF);
        record.samplesPerSec = fields[1];
        record.avgBytesPerSec = fields[3] / 8;
        record.bitsPerSample = 16;
    } else {
        return;
    }
    lists.audio.push_back(record);
}

// A parser whose only output is interleaved DV gets the DV splitter behind
// it, which then stands for the parser. Its pins are released on return:
// Wine's parsers drop their output pins when they leave the graph.
HRESULT InsertDvSplitter(IGraphBuilder* builder, ComPtr<IBaseFilter>& parser)
{
    int inputs = 0, outputs = 0;
    DSLibCountPinsByDirection(parser.Get(), &inputs, &outputs);
    ComPtr<IPin> only;
    CMediaType first;
    // The count is tested first, so the pin and its type are fetched only for a parser with
    // exactly one output. S_FALSE means that nothing was inserted and parser is unchanged.
    if (outputs != 1 || FAILED(DSLibGetOutputPin(parser.Get(), 0, only.Put())) ||
        DSLibGetFirstOutputMediaType(only.Get(), &first) != S_OK || first.majortype != MEDIATYPE_Interleaved)
        return S_FALSE;
    ComPtr<IBaseFilter> dvSplitter;
    ComPtr<IPin> dvInput;
    HRESULT hr = DSLibCreateFilter(dvSplitter.Put(), CLSID_DVSplitter);
    if (SUCCEEDED(hr))
        hr = builder->AddFilter(dvSplitter.Get(), L"DV Splitter");
    if (SUCCEEDED(hr))
        hr = DSLibGetInputPin(dvSplitter.Get(), 0, dvInput.Put());
    if (SUCCEEDED(hr))
        hr = builder->ConnectDirect(only.Get(), dvInput.Get(), &first);
    if (FAILED(hr))
        return hr;
    // Replaced only after the connection has succeeded; on a failure the caller still holds the
    // original parser.
    parser = dvSplitter;
    return S_OK;
}

}  // namespace

void DSLibMakeStreamRecords(IBaseFilter* filter, const char* videoDescription, DSLibStreamLists& lists)
{
    // Asks for the first, second and further video pins until there is none. A pin whose format
    // cannot be read is skipped, but the search goes on behind it.
    for (int index = 0;; ++index) {
        ComPtr<IPin> pin;
        if (FAILED(DSLibFindOutputPinByType(pin.Put(), filter, index, MEDIATYPE_Video, nullptr)))
            break;
        DSLibVideoStreamInfo record;
        if (FAILED(DSLibGetVideoStreamInfo(pin.Get(), &record)))
            continue;
        record.size = sizeof(record);
        // A description that is too long is cut and stays terminated. Without one, the text from
        // DSLibGetVideoStreamInfo is kept.
        if (videoDescription)
            StringCchCopyA(record.description, sizeof(record.description), videoDescription);
        LONGLONG duration = 0;
        // A pin that does not tell its duration keeps the values already in the record.
        if (PinDuration(pin.Get(), duration)) {
            record.duration = duration;
            record.durationSeconds = static_cast<double>(duration) / kUnitsPerSecond;
        }
        // The index is the position in the list, not the pin's number: if the second of three
        // video pins is skipped, the first and third get 0 and 1. Audio is numbered separately in
        // the same way.
        record.streamIndex = static_cast<LONG>(lists.video.size());
        lists.video.push_back(record);
    }
    for (int index = 0;; ++index) {
        ComPtr<IPin> pin;
        if (FAILED(DSLibFindOutputPinByType(pin.Put(), filter, index, MEDIATYPE_Audio, nullptr)))
            break;
        DSLibAudioStreamInfo record;
        if (FAILED(DSLibGetAudioStreamInfo(pin.Get(), &record)))
            continue;
        LONGLONG duration = 0;
        if (PinDuration(pin.Get(), duration))
            record.durationSeconds = static_cast<double>(duration) / kUnitsPerSecond;
        record.streamIndex = static_cast<LONG>(lists.audio.size());
        lists.audio.push_back(record);
    }
}

HRESULT DSLibAnalyseMpegFile(LPCWSTR path, REFGUID kind, DSLibStreamLists& lists)
{
    // Affects only the description text, since both kinds use the same demuxer; a kind outside
    // these three is labelled "MPEG2".
    const bool mpeg1 = kind == MEDIASUBTYPE_MPEG1Video || kind == MEDIASUBTYPE_MPEG1System ||
                       kind == MEDIASUBTYPE_MPEG1VideoCD;
    return AnalyseSplitter(path, CLSID_PwMpegDemuxer, L"PW MPEG Demuxer", mpeg1 ? "MPEG1" : "MPEG2", lists);
}

HRESULT DSLibAnalyseFlvFile(LPCWSTR path, DSLibStreamLists& lists)
{
    return AnalyseSplitter(path, CLSID_FlashDemuxer, L"Flash Demuxer", "FLV", lists);
}

HRESULT DSLibAnalyseMp4File(LPCWSTR path, DSLibStreamLists& lists)
{
    DSLibFiltersManagerUser user;
    ComPtr<IBaseFilter> source;
    HRESULT hr = CDSLibFiltersManager::CreateFilter(user, CLSID_PwMp4Source, source.Put());
    if (FAILED(hr))
        return hr;
    hr = DSLibLoadSourceFile(source.Get(), path);
    if (FAILED(hr))
        return hr;
    // No graph is needed: the source reads the file itself, and its output pins are questioned
    // without being connected.
    DSLibMakeStreamRecords(source.Get(), "MPEG4", lists);
    return lists.audio.empty() && lists.video.empty() ? E_INVALIDARG : S_OK;
}

HRESULT DSLibAnalyseGenericFile(LPCWSTR path, DSLibStreamLists& lists, CLSID* parserClsid)
{
    DSLibDiscoveredSource found;
    HRESULT hr = DSLibDiscoverSource(path, found);
    if (FAILED(hr))
        return hr;
    *parserClsid = found.parserClsid != GUID_NULL ? found.parserClsid : found.sourceClsid;
    // The caller already has the parser's class id at this point, so it stays set even if
    // rebuilding the graph fails.
    try {
        CDSLibGraph graph;
        IGraphBuilder* builder = graph.GraphBuilder();
        // Declared after the graph, so this reference is released before the graph is destroyed,
        // also when an exception or early return leaves the block.
        ComPtr<IBaseFilter> parser;
        hr = DSLibAddDiscoveredSource(found, graph.FilterGraph2(), nullptr, parser);
        if (FAILED(hr))
            return hr;
        hr = InsertDvSplitter(builder, parser);
        if (FAILED(hr))
            return hr;
        // parser is now the DV splitter if one was inserted, so the records describe the separated
        // streams and not the interleaved one.
        DSLibMakeStreamRecords(parser.Get(), nullptr, lists);
        graph.StopAndRemoveAll();
    } catch (const bad_hresult& failure) {
        return failure.hr;
    }
    // Empty lists are no failure here, unlike on the splitter and MP4 routes.
    return S_OK;
}

HRESULT DSLibAnalyseWithMediaDet(LPCWSTR path, DSLibStreamLists& lists, CLSID* sourceClsid)
{
    ComPtr<IMediaDet> detector;
    HRESULT hr = CoCreateInstance(CLSID_MediaDet, nullptr, CLSCTX_INPROC_SERVER, IID_IMediaDet, detector.PutVoid());
    if (FAILED(hr))
        return hr;
    // put_Filename expects a BSTR with its length prefix, so the plain path cannot be passed
    // directly. The string stays ours and is freed whatever the call returned.
    BSTR name = SysAllocString(path);
    if (!name)
        return E_OUTOFMEMORY;
    hr = detector->put_Filename(name);
    SysFreeString(name);
    LONG streams = 0;
    if (SUCCEEDED(hr))
        hr = detector->get_OutputStreams(&streams);
    if (FAILED(hr))
        return hr;

    // The first pass looks only for a class id, and the media type it reads is freed at once. It
    // ends at the first stream whose filter can name its class. With no streams both loops are
    // skipped and sourceClsid is left untouched.
    for (LONG stream = 0; stream < streams; ++stream) {
        try {
            if (FAILED(detector->put_CurrentStream(stream)))
                continue;
            *sourceClsid = GUID_NULL;
            AM_MEDIA_TYPE type = {};
            if (SUCCEEDED(detector->get_StreamMediaType(&type)))
                FreeMediaType(type);
            ComPtr<IUnknown> filter;
            if (detector->get_Filter(filter.Put()) == S_OK && filter) {
                ComPtr<IPersist> persist;
                if (SUCCEEDED(filter.As(IID_IPersist, persist)))
                    persist->GetClassID(sourceClsid);
            }
            if (*sourceClsid != GUID_NULL)
                break;
        } catch (...) {
        }
    }
    // Starts again at stream 0, because the first pass may have stopped early. A stream that
    // cannot be selected or read is left out, and the others still get their records.
    for (LONG stream = 0; stream < streams; ++stream) {
        GUID major = GUID_NULL;
        if (FAILED(detector->put_CurrentStream(stream)) || FAILED(detector->get_StreamType(&major)))
            continue;
        try {
            AM_MEDIA_TYPE type = {};
            if (FAILED(detector->get_StreamMediaType(&type)))
                continue;
            // The record copies what it needs from the type, so the format block can be freed
            // right after.
            AddMediaDetRecord(detector.Get(), type, lists);
            FreeMediaType(type);
        } catch (...) {
        }
    }
    return S_OK;
}
