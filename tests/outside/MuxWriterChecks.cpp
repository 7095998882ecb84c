/*
 * Puts a source filter and a writer into one graph, links their pins and runs the clip into a
 * file. Build must come first, as it adds both filters and names the output; Connect then joins
 * them, and Run starts the flow. Writer options can be set between Build and Connect.
 */
#include "MuxWriterChecks.h"

#include "support/DShowTestGraph.h"
#include "support/NativeTool.h"

#include "OutsideFilterClsids.h"

HRESULT MuxWriterGraph::Build(bool mp4Source, LPCSTR clip, REFCLSID writerClsid, LPCSTR output)
{
    HRESULT hr = mp4Source ? source.AddFileSource(CLSID_PwMp4Source, clip)
                           : source.AddDemuxer(CLSID_FlashDemuxer, clip);
    if (SUCCEEDED(hr))
        hr = source.graph.AddFilterByClsid(writerClsid, writer.Put(), L"Writer");
    if (FAILED(hr))
        return hr;
    ComPtr<IFileSinkFilter> sink;
    hr = writer.As(IID_IFileSinkFilter, sink);
    if (FAILED(hr))
        return hr;
    wchar_t wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, output, -1, wide, MAX_PATH);
    return sink->SetFileName(wide, nullptr);
}

HRESULT MuxWriterGraph::Connect()
{
    IGraphBuilder* builder = source.graph.GraphBuilder();
    ComPtr<IPin> video = OutputPinOf(source.demuxer.Get(), 0,
                                     [](const AM_MEDIA_TYPE& type) { return type.majortype == MEDIATYPE_Video; });
    ComPtr<IPin> audio = AudioPinOf(source.demuxer.Get(), 0);
    // Both pins are looked up before either is connected, so a clip without audio fails here with
    // the writer still unconnected.
    if (!video || !audio)
        return VFW_E_NOT_FOUND;
    HRESULT hr = builder->ConnectDirect(video.Get(), testsupport::PinOf(writer.Get(), PINDIR_INPUT, 0).Get(), nullptr);
    if (SUCCEEDED(hr))
        hr = builder->ConnectDirect(audio.Get(), testsupport::PinOf(writer.Get(), PINDIR_INPUT, 1).Get(), nullptr);
    return hr;
}

long MuxWriterGraph::Run()
{
    return source.Run();
}
