/*
 * Sets up a graph that holds one audio writer, connects a source to it and plays samples through
 * to the end. Tests pick either a push source, whose samples they supply themselves, or a WAV
 * parser output that they connect in a separate step. RunPushed delivers through the source
 * pointer, so AddPushSource must come before it.
 */
#include "AudioWriterGraph.h"

#include "support/DShowTestGraph.h"

using testsupport::PinOf;

WriterGraph::WriterGraph()
{
    EXPECT_EQ(S_OK, graph.AddFilterByClsid(CLSID_PwAudioWriter, writer.Put(), L"PW Audio Writer"));
    EXPECT_HRESULT_SUCCEEDED(writer.As(IID_IAudioWriterControl, control));
}

HRESULT WriterGraph::SetFile(LPCSTR path)
{
    ComPtr<IFileSinkFilter> sink;
    HRESULT hr = writer.As(IID_IFileSinkFilter, sink);
    if (FAILED(hr))
        return hr;
    wchar_t wide[MAX_PATH];
    // The length -1 converts the terminating null too, so an empty path arrives as an empty wide
    // string.
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
    return sink->SetFileName(wide, nullptr);
}

HRESULT WriterGraph::AddPushSource(const AM_MEDIA_TYPE& type, int input)
{
    // A later call replaces source even if its connection then fails, so RunPushed feeds the
    // filter made last.
    ComPtr<IBaseFilter> filter = MakeTestPushSource(type, &source);
    HRESULT hr = graph.GraphBuilder()->AddFilter(filter.Get(), L"Push Source");
    if (SUCCEEDED(hr))
        hr = graph.GraphBuilder()->ConnectDirect(PinOf(filter.Get(), PINDIR_OUTPUT).Get(),
                                                 PinOf(writer.Get(), PINDIR_INPUT, input).Get(), nullptr);
    return hr;
}

HRESULT WriterGraph::AddWaveSource(LPCSTR path, ComPtr<IPin>& parsed)
{
    IGraphBuilder* builder = graph.GraphBuilder();
    ComPtr<IBaseFilter> file = testsupport::AddFileSource(builder, path);
    ComPtr<IBaseFilter> parser = testsupport::AddSystemFilter(builder, testsupport::kClsidWaveParser, L"Parser");
    const HRESULT hr = testsupport::ConnectFirstPins(builder, file.Get(), parser.Get());
    if (FAILED(hr))
        return hr;
    parsed = PinOf(parser.Get(), PINDIR_OUTPUT);
    return parsed ? S_OK : E_FAIL;
}

HRESULT WriterGraph::ConnectToWriter(IPin* output, const AM_MEDIA_TYPE* type)
{
    return graph.GraphBuilder()->ConnectDirect(output, PinOf(writer.Get(), PINDIR_INPUT).Get(), type);
}

long WriterGraph::RunPushed(const std::vector<std::string>& samples)
{
    HRESULT hr = graph.MediaControl()->Run();
    for (size_t i = 0; SUCCEEDED(hr) && i < samples.size(); ++i)
        hr = source->Deliver(samples[i]);
    if (SUCCEEDED(hr))
        hr = source->DeliverEndOfStream();
    // Starting from hr makes a failed run or delivery the return value; a wait that fails or takes
    // over 30 seconds gives E_ABORT instead.
    long code = hr;
    if (SUCCEEDED(hr) && FAILED(graph.MediaEvent()->WaitForCompletion(30000, &code)))
        code = E_ABORT;
    graph.MediaControl()->Stop();
    return code;
}

LONGLONG WriterGraph::OutputSize()
{
    LONGLONG bytes = -1;
    EXPECT_EQ(S_OK, control->GetOutputSize(&bytes));
    return bytes;
}
