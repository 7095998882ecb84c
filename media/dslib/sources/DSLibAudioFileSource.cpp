/*
 * Opens an audio file as a short DirectShow chain and remembers the pin where its sound comes out.
 * Open picks one of three builders by the file's kind; each adds a reader, fills m_record with the
 * stream's format and leaves EndChain to decide whether a decoder is needed. DescribeStream then
 * adds the duration, from the graph if it knows one, else from the media detector. Filters are
 * listed by comparing the graph before and after the build, which is why the builders don't list
 * their own. Open holds m_sourceLock throughout, and the private helpers rely on that.
 */
#include "DShowMediaType.h"
#include "DSLibAudioFileSource.h"

#include "DSLibEnumerate.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DSLibMediaFileAnalysis.h"

#include <dmodshow.h>
#include <dmoreg.h>
#include <mmreg.h>

namespace {

// DirectShow counts time in units of 100 ns: 25,000,000 units are 2.5 seconds.
constexpr double kUnitsPerSecond = 10000000.0;

constexpr CLSID kWaveParser = {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};
constexpr CLSID kAcmWrapper = {0x6A08CF80, 0x0E18, 0x11CF, {0xA2, 0x4D, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x67}};
constexpr CLSID kMpeg1Splitter = {0x336475D0, 0x942A, 0x11CE, {0xA8, 0x70, 0x00, 0xAA, 0x00, 0x2F, 0xEA, 0xB5}};
constexpr CLSID kMp3Decoder = {0x38BE3000, 0xDBF4, 0x11D0, {0x86, 0x0E, 0x00, 0xA0, 0x24, 0xCF, 0xEF, 0x6D}};
constexpr CLSID kMpegAudioDecoder = {0x4A2286E0, 0x7BEF, 0x11CE, {0x9B, 0xD9, 0x00, 0x00, 0xE2, 0x02, 0x59, 0x9C}};
constexpr CLSID kWmAsfReader = {0x187463A0, 0x5BB7, 0x11D3, {0xAC, 0xBE, 0x00, 0x80, 0xC7, 0x5E, 0x24, 0x6E}};
constexpr CLSID kWmaDecoderDmo = {0x2EEB4ADF, 0x4578, 0x4D10, {0xBC, 0xA7, 0xBB, 0x95, 0x5F, 0x56, 0x32, 0x0A}};

// {6B6D0801-9ADA-11D0-A520-00A0D10129C0}: the other Windows Media kind.
constexpr GUID kWindowsMediaKind = {0x6B6D0801, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};
// {D2855FA9-61A7-4DB0-B979-71F297C17A04}: Ogg streams, for which no chain is built.
constexpr GUID kOggKind = {0xD2855FA9, 0x61A7, 0x4DB0, {0xB9, 0x79, 0x71, 0xF2, 0x97, 0xC1, 0x7A, 0x04}};
constexpr WORD kVorbisTag = 0x674F;

}  // namespace

CDSLibAudioFileSource::CDSLibAudioFileSource(CDSLibGraph* graph)
    : CDSLibBaseFileSource(graph), m_record(DSLibEmptyAudioStreamInfo())
{
}

CDSLibAudioFileSource::~CDSLibAudioFileSource()
{
    CAutoLock lock(m_sourceLock);
    RemoveChain();
}

// Clears only the pin, the tag interface and the filters. The record and the own texts stay until
// Open resets them.
void CDSLibAudioFileSource::RemoveChain()
{
    // The pin goes before its filter: Wine's parsers drop their output pins
    // when they leave the graph.
    m_outputPin.Reset();
    m_mediaContent.Reset();
    if (m_graph)
        m_filters.RemoveAllFromGraph(m_graph->FilterGraph2());
}

HRESULT CDSLibAudioFileSource::Open(LPCWSTR path, int flag)
{
    if (!path)
        return E_POINTER;
    CAutoLock lock(m_sourceLock);
    // Must come before the base's Open, which already removes the old chain's filters from the
    // graph.
    m_outputPin.Reset();
    HRESULT hr = CDSLibBaseFileSource::Open(path, flag);
    if (FAILED(hr))
        return hr;
    m_mediaContent.Reset();
    m_record = DSLibEmptyAudioStreamInfo();
    for (std::wstring& text : m_ownTexts)
        text.clear();

    const GUID kind = m_summary.kind;
    // No filters are added for this kind: the result is that of DescribeStream, and OutputPin
    // stays null even on success.
    if (kind == kOggKind) {
        m_record.formatTag = kVorbisTag;
        return DescribeStream();
    }
    // The builder is chosen first and called later, so that one pair of graph snapshots serves all
    // three. A kind of GUID_NULL, for which the base returned S_FALSE, matches no branch and ends
    // in E_FAIL.
    HRESULT (CDSLibAudioFileSource::*build)() = nullptr;
    if (kind == MEDIASUBTYPE_WAVE || kind == MEDIASUBTYPE_AU || kind == MEDIASUBTYPE_AIFF)
        build = &CDSLibAudioFileSource::BuildWaveChain;
    else if (kind == MEDIASUBTYPE_MPEG1Audio)
        build = &CDSLibAudioFileSource::BuildMpegChain;
    else if (kind == MEDIASUBTYPE_Asf || kind == kWindowsMediaKind)
        build = &CDSLibAudioFileSource::BuildWindowsMediaChain;
    else
        return E_FAIL;
    // The builders and ConnectBehind use m_graph without checking it again.
    if (!m_graph || !m_graph->FilterGraph2())
        return E_POINTER;

    IFilterGraph2* graph = m_graph->FilterGraph2();
    // The owner's graph may already hold other filters; the snapshot keeps them out of this
    // source's list. With two there before and a reader, parser and decoder added, three are
    // listed, or four if Connect inserted one.
    const std::vector<ComPtr<IBaseFilter>> before = DSLibFiltersOf(graph);
    hr = (this->*build)();
    // Every filter of the chain is listed, also those that a connection
    // inserted, so that the next open and the destructor take them out.
    for (ComPtr<IBaseFilter>& added : DSLibFiltersAddedSince(graph, before))
        m_filters.Add(added.Detach());
    // The result is ignored: a file whose duration can't be found still opens. It runs before a
    // failed chain is removed, while the graph can still be asked.
    DescribeStream();
    if (FAILED(hr))
        RemoveChain();
    return hr;
}

// The file is loaded before the pin is requested, because a reader such as the ASF reader creates
// its outputs from the file's content.
HRESULT CDSLibAudioFileSource::AddReader(REFCLSID clsid, LPCWSTR name, ComPtr<IBaseFilter>& reader,
                                         ComPtr<IPin>& output)
{
    if (!m_graph || !m_graph->GraphBuilder())
        return E_POINTER;
    if (!m_path[0])
        return E_FAIL;
    HRESULT hr = m_graph->AddFilterByClsid(clsid, reader.Put(), name);
    if (SUCCEEDED(hr))
        hr = DSLibLoadSourceFile(reader.Get(), m_path);
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(reader.Get(), 0, output.Put());
    return hr;
}

// The output pin is fetched after the connection, since parsers and splitters create their outputs
// only once they have seen the input. On failure next isn't filled.
HRESULT CDSLibAudioFileSource::ConnectBehind(IPin* output, IBaseFilter* filter, ComPtr<IPin>& next)
{
    ComPtr<IPin> input;
    HRESULT hr = DSLibGetInputPin(filter, 0, input.Put());
    if (SUCCEEDED(hr))
        hr = m_graph->GraphBuilder()->Connect(output, input.Get());
    if (SUCCEEDED(hr))
        hr = DSLibGetOutputPin(filter, 0, next.Put());
    return hr;
}

HRESULT CDSLibAudioFileSource::AddParser(LPCWSTR readerName, REFCLSID clsid, LPCWSTR name, ComPtr<IPin>& output)
{
    ComPtr<IBaseFilter> reader, parser;
    ComPtr<IPin> readerOutput;
    HRESULT hr = AddReader(CLSID_AsyncReader, readerName, reader, readerOutput);
    if (SUCCEEDED(hr))
        hr = m_graph->AddFilterByClsid(clsid, parser.Put(), name);
    if (SUCCEEDED(hr))
        hr = ConnectBehind(readerOutput.Get(), parser.Get(), output);
    // A parser without this interface is no error: m_mediaContent stays null and the tag getters
    // fall back to the own texts.
    if (SUCCEEDED(hr))
        parser.As(IID_DSLibAMMediaContentSystem, m_mediaContent);
    return hr;
}

// The caller must have filled m_record first, as its format tag decides. PCM makes the given pin
// the chain's end; with MP3, say, makeDecoder runs and the decoder's output becomes the end. The
// decoder must be in the graph when makeDecoder returns, because ConnectBehind connects it at
// once.
template <class MakeDecoder>
HRESULT CDSLibAudioFileSource::EndChain(IPin* output, MakeDecoder makeDecoder)
{
    if (m_record.formatTag == 0)
        return E_FAIL;
    if (m_record.formatTag == WAVE_FORMAT_PCM) {
        m_outputPin = output;
        return S_OK;
    }
    ComPtr<IBaseFilter> decoder;
    HRESULT hr = makeDecoder(decoder);
    if (SUCCEEDED(hr))
        hr = ConnectBehind(output, decoder.Get(), m_outputPin);
    return hr;
}

// A PCM file ends at the parser; a compressed one, such as ADPCM, gets the ACM wrapper behind it.
HRESULT CDSLibAudioFileSource::BuildWaveChain()
{
    ComPtr<IPin> parserOutput;
    HRESULT hr = AddParser(L"Wave reader", kWaveParser, L"Wave parser", parserOutput);
    if (SUCCEEDED(hr))
        hr = DSLibGetAudioStreamInfo(parserOutput.Get(), &m_record);
    if (FAILED(hr))
        return hr;
    return EndChain(parserOutput.Get(), [&](ComPtr<IBaseFilter>& wrapper) {
        return m_graph->AddFilterByClsid(kAcmWrapper, wrapper.Put(), L"ACM Wrapper");
    });
}

// Looks through the types the splitter offers for an MPEG audio one, since the tag selects the
// decoder: WAVE_FORMAT_MPEGLAYER3 takes the MP3 decoder, any other tag that reaches the decoder
// step takes the MPEG audio decoder.
HRESULT CDSLibAudioFileSource::BuildMpegChain()
{
    ComPtr<IPin> splitterOutput;
    HRESULT hr = AddParser(L"Mpeg reader", kMpeg1Splitter, L"Mpeg Splitter", splitterOutput);
    if (FAILED(hr))
        return hr;
    // Layer 3 has its own tag; layers 1 and 2 share WAVE_FORMAT_MPEG.
    hr = DSLibForEachMediaType(splitterOutput.Get(), [&](const AM_MEDIA_TYPE& type) {
        const auto* wave = FormatBlockAs<WAVEFORMATEX>(type, FORMAT_WaveFormatEx);
        if (type.majortype != MEDIATYPE_Audio || !wave ||
            (wave->wFormatTag != WAVE_FORMAT_MPEGLAYER3 && wave->wFormatTag != WAVE_FORMAT_MPEG))
            return false;
        DSLibSetAudioFormat(m_record, *wave);
        return true;
    });
    // Without a usable MPEG type the pin's general description is taken, and only its failure ends
    // the build.
    if (FAILED(hr)) {
        hr = DSLibGetAudioStreamInfo(splitterOutput.Get(), &m_record);
        if (FAILED(hr))
            return hr;
    }
    return EndChain(splitterOutput.Get(), [&](ComPtr<IBaseFilter>& decoder) {
        return m_record.formatTag == WAVE_FORMAT_MPEGLAYER3
                   ? m_graph->AddFilterByClsid(kMp3Decoder, decoder.Put(), L"MP3 Decoder")
                   : m_graph->AddFilterByClsid(kMpegAudioDecoder, decoder.Put(), L"MPeg1/2 Decoder");
    });
}

// The reader parses the file itself, so there is no separate parser and m_mediaContent stays null;
// the texts come from ReadWindowsMediaTags instead.
HRESULT CDSLibAudioFileSource::BuildWindowsMediaChain()
{
    ComPtr<IBaseFilter> reader;
    ComPtr<IPin> readerOutput;
    HRESULT hr = AddReader(kWmAsfReader, L"WMAsfReader", reader, readerOutput);
    if (SUCCEEDED(hr))
        hr = DSLibGetAudioStreamInfo(readerOutput.Get(), &m_record);
    if (FAILED(hr))
        return hr;
    const bool compressed = m_record.formatTag != WAVE_FORMAT_PCM;
    hr = EndChain(readerOutput.Get(), [&](ComPtr<IBaseFilter>& decoder) {
        // Unlike the other decoders this one is a DMO in a wrapper filter, created outside the
        // graph and then added by hand.
        HRESULT made = DSLibCreateDmoFilter(decoder.Put(), kWmaDecoderDmo, DMOCATEGORY_AUDIO_DECODER);
        if (SUCCEEDED(made))
            made = m_graph->GraphBuilder()->AddFilter(decoder.Get(), L"WMF Audio Decoder");
        return made;
    });
    // The header's tags are read for a compressed stream only.
    if (SUCCEEDED(hr) && compressed)
        ReadWindowsMediaTags(reader.Get());
    return hr;
}

// Tries three graph sources in turn and takes the first positive duration; zero counts as unknown.
// When the graph answers, the format in m_record is left as the builder set it.
HRESULT CDSLibAudioFileSource::DescribeStream()
{
    // The graph knows the duration only when a renderer or writer ends the
    // chain; the media detector reads the file on its own.
    IMediaSeeking* seeking = m_graph ? m_graph->GetMediaSeeking() : nullptr;
    LONGLONG duration = 0, current = 0;
    if (seeking && SUCCEEDED(seeking->GetDuration(&duration)) && duration > 0) {
        m_record.durationSeconds = static_cast<double>(duration) / kUnitsPerSecond;
        return S_OK;
    }
    REFTIME seconds = 0;
    IMediaPosition* position = m_graph ? m_graph->MediaPosition() : nullptr;
    if (position && SUCCEEDED(position->get_Duration(&seconds)) && seconds > 0) {
        m_record.durationSeconds = seconds;
        return S_OK;
    }
    // The second value of GetPositions is the stop position, which stands in for the duration when
    // neither earlier query gave one.
    if (seeking && SUCCEEDED(seeking->GetPositions(&current, &duration)) && duration > 0) {
        m_record.durationSeconds = static_cast<double>(duration) / kUnitsPerSecond;
        return S_OK;
    }

    // Reached when the graph has no duration. A failure here leaves the record unchanged.
    DSLibStreamLists streams;
    CLSID detectorSource = GUID_NULL;
    const HRESULT hr = DSLibAnalyseWithMediaDet(m_path, streams, &detectorSource);
    if (FAILED(hr))
        return hr;
    if (streams.audio.empty())
        return E_FAIL;
    // A detector that decodes reports the decoded format: the chain's pins
    // know the file's own, so the detector's fills only a record without one.
    const DSLibAudioStreamInfo& found = streams.audio.front();
    if (m_record.channels == 0) {
        m_record.formatTag = found.formatTag;
        m_record.channels = found.channels;
        m_record.samplesPerSec = found.samplesPerSec;
        m_record.avgBytesPerSec = found.avgBytesPerSec;
        m_record.bitsPerSample = found.bitsPerSample;
    }
    m_record.durationSeconds = found.durationSeconds;
    return S_OK;
}

HRESULT CDSLibAudioFileSource::DiscReserved9()
{
    return S_OK;
}

// Answers from m_record instead of the base's pin list, because the chains built here keep their
// end in m_outputPin and list no pins.
HRESULT STDMETHODCALLTYPE CDSLibAudioFileSource::GetAudioStreamInfo(LONG index, DSLibAudioStreamInfo* info)
{
    if (!info)
        return E_POINTER;
    if (index != 0)
        return E_FAIL;
    CAutoLock lock(m_sourceLock);
    *info = m_record;
    return S_OK;
}
