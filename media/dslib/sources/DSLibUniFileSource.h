// The universal file source: turns a media file, or the folder of an audio
// CD, into decoded output pins inside its owner's graph. The source kind
// picks a recipe for the container; when none fits or the recipe fails, the
// discovery graph of the system's filters is the fall-back.
#pragma once

#include "DSLibBaseFileSource.h"

#include <vector>

class CDSLibUniFileSource : public CDSLibBaseFileSource
{
public:
    explicit CDSLibUniFileSource(CDSLibGraph* graph);
    // Takes the source's filters out of the graph.
    ~CDSLibUniFileSource() override;

    // S_OK when the graph was built; VFW_S_PARTIAL_RENDER when a stream was
    // left out for want of a decoder; else the failure of the base's open or
    // of the discovery graph. A failed build leaves nothing in the graph.
    HRESULT Open(LPCWSTR path, int flag) override;

private:
    // Wine's MPEG-1 splitter with the system's MPEG-1 decoder, or the
    // library's demultiplexer and video decoder.
    enum class MpegSplitter { System, Library };
    struct AviStreams;

    HRESULT BuildAviGraph(LPCWSTR path);
    HRESULT BuildWindowsMediaGraph(LPCWSTR path);
    HRESULT BuildMpegGraph(LPCWSTR path, MpegSplitter splitter);
    HRESULT BuildMp4Graph(LPCWSTR path);
    HRESULT BuildFlvGraph(LPCWSTR path);
    HRESULT BuildAudioCdGraph(LPCWSTR path);
    // The MPEG and FLV recipes: reader, splitter, one decoder per stream.
    HRESULT BuildSplitterGraph(LPCWSTR path, REFCLSID splitterClsid, LPCWSTR splitterName, REFCLSID videoClsid,
                               LPCWSTR videoName, bool takeMediaContent);
    // The recipe for a kind; S_FALSE when no recipe fits it.
    HRESULT BuildRecipe(REFGUID kind, LPCWSTR path);

    // The AVI recipe's steps: the file reader with the AVI splitter; its
    // video and audio streams (through the DV splitter for interleaved DV);
    // the video decoder; the audio decoder, where one is needed and found
    // (else leftOut).
    HRESULT AddAviSplitter(LPCWSTR path, ComPtr<IBaseFilter>& splitter);
    HRESULT PickAviStreams(IBaseFilter* splitter, AviStreams& streams);
    HRESULT DecodeAviVideo(const AviStreams& streams, ComPtr<IPin>& decoded);
    // The decoder that the video's compression asks for, when it can be added.
    void AddCompressedVideoDecoder(const AviStreams& streams, ComPtr<IBaseFilter>& decoder);
    // Connects with the first media type; the AVI decompressor in place of a
    // decoder that is missing or does not connect.
    HRESULT ConnectAviVideoDecoder(IPin* video, ComPtr<IBaseFilter>& decoder);
    HRESULT DecodeAviAudio(IPin* audio, ComPtr<IPin>& decoded, bool& leftOut);
    // S_OK with the decoder added; S_FALSE when the stream needs none.
    HRESULT AddAviAudioDecoder(IPin* audio, ComPtr<IBaseFilter>& decoder);

    // Takes out everything that a failed attempt added: the listed filters,
    // the filters that connections inserted, and the pins registered.
    void DiscardAttempt();

    // Steps that the recipes share; every filter added goes into the list.
    HRESULT AddFilter(REFCLSID clsid, LPCWSTR name, ComPtr<IBaseFilter>& filter);
    HRESULT AddCreatedFilter(IBaseFilter* filter, LPCWSTR name);
    HRESULT AddFilterThroughTable(REFCLSID clsid, LPCWSTR name, ComPtr<IBaseFilter>& filter);
    HRESULT AddFileReader(LPCWSTR path, ComPtr<IPin>& output);
    HRESULT Connect(IPin* output, IBaseFilter* filter);
    HRESULT ConnectDirect(IPin* output, IBaseFilter* filter, const AM_MEDIA_TYPE* type);
    // Connects the output to the decoder and hands out the decoder's output pin 0.
    HRESULT ConnectDecoder(IPin* output, IBaseFilter* decoder, ComPtr<IPin>& decoded);
    HRESULT RemoveListed(IBaseFilter* filter);
    void RegisterStreamPin(IPin* pin);
    void RegisterDecodedPin(IPin* pin);
    // The first output pin of the filter that offers the major type, or null.
    static ComPtr<IPin> FirstOutputOfType(IBaseFilter* filter, REFGUID major);

    // The filters in the graph when the open began.
    std::vector<ComPtr<IBaseFilter>> m_graphBeforeOpen;
};
