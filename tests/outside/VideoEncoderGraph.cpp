/*
 * Drives a video encoder with a clip of raw samples and returns what comes out, either as encoded
 * payloads or decoded again into pictures. The four functions at the end share one path: Build
 * puts a push source before the encoder, then a collecting sink or a decoder goes behind it, and
 * Run, where samples are wanted, sends the clip through. A set-up or connection that fails ends
 * the path early, and the caller then gets an error code or an empty result, depending on the
 * function.
 */
#include "VideoEncoderGraph.h"

#include "GraphRun.h"
#include "support/DShowTestGraph.h"

using testsupport::PinOf;

namespace {

struct PushedEncoder
{
    HRESULT Build(REFCLSID encoderClsid, const EncoderSetUp& setUp, const RawClip& clip)
    {
        ComPtr<IBaseFilter> push = MakeTestPushSource(clip.type, &source);
        IGraphBuilder* builder = graph.source.graph.GraphBuilder();
        HRESULT hr = builder->AddFilter(push.Get(), L"Push Source");
        if (SUCCEEDED(hr))
            hr = graph.source.graph.AddFilterByClsid(encoderClsid, encoder.Put(), L"Video Encoder");
        // The caller's settings go in before any pin connects, so that the types agreed on can
        // follow them.
        if (SUCCEEDED(hr))
            hr = setUp(encoder.Get());
        if (SUCCEEDED(hr))
            hr = builder->ConnectDirect(PinOf(push.Get(), PINDIR_OUTPUT).Get(),
                                        PinOf(encoder.Get(), PINDIR_INPUT).Get(), nullptr);
        return hr;
    }

    HRESULT ConnectSink()
    {
        graph.source.sinkFilter = MakeCollectingSink(&graph.source.sink, true, MEDIATYPE_Video);
        HRESULT hr = graph.source.graph.GraphBuilder()->AddFilter(graph.source.sinkFilter.Get(), L"Sink");
        if (SUCCEEDED(hr))
            hr = graph.source.graph.GraphBuilder()->ConnectDirect(
                PinOf(encoder.Get(), PINDIR_OUTPUT).Get(), PinOf(graph.source.sinkFilter.Get(), PINDIR_INPUT).Get(),
                nullptr);
        return hr;
    }

    long Run(const RawClip& clip)
    {
        if (!graph.source.Start())
            return E_FAIL;
        HRESULT hr = S_OK;
        for (size_t index = 0; SUCCEEDED(hr) && index < clip.samples.size(); ++index)
            hr = source->Deliver(clip.samples[index], -1, static_cast<REFERENCE_TIME>(index) * kRawFrameTime);
        if (SUCCEEDED(hr))
            hr = source->DeliverEndOfStream();
        const long code = graph.WaitForEnd();
        // A delivery error takes precedence over the event that ended the graph.
        return FAILED(hr) ? hr : code;
    }

    VideoTestGraph graph;
    CTestPushSource* source = nullptr;
    ComPtr<IBaseFilter> encoder;
};

// One run into the connected sink, which forgets what came before.
EncodedClip RunIntoSink(PushedEncoder& graph, const RawClip& clip)
{
    EncodedClip encoded;
    CCollectingSink& sink = *graph.graph.source.sink;
    // In a second run the sink still holds the samples of the first.
    sink.Clear();
    encoded.type = ConnectionTypeOf(graph.encoder.Get());
    encoded.code = graph.Run(clip);
    encoded.samples = sink.Samples();
    const std::string bytes = sink.Bytes();
    // Bytes joins the samples in order, so their sizes cut it up again: sizes 500 and 300 give the
    // pieces at 0 and 500.
    size_t at = 0;
    for (const CollectedSample& sample : encoded.samples) {
        encoded.payloads.push_back(bytes.substr(at, sample.size));
        at += sample.size;
    }
    return encoded;
}

}  // namespace

EncodedClip EncodeClip(REFCLSID encoder, const EncoderSetUp& setUp, const RawClip& clip)
{
    PushedEncoder graph;
    HRESULT hr = graph.Build(encoder, setUp, clip);
    if (SUCCEEDED(hr))
        hr = graph.ConnectSink();
    if (FAILED(hr)) {
        EncodedClip failed;
        failed.code = hr;
        return failed;
    }
    return RunIntoSink(graph, clip);
}

std::vector<EncodedClip> EncodeClipTwice(REFCLSID encoder, const EncoderSetUp& first, const EncoderSetUp& second,
                                         const RawClip& clip)
{
    PushedEncoder graph;
    if (FAILED(graph.Build(encoder, first, clip)) || FAILED(graph.ConnectSink()))
        return {};
    std::vector<EncodedClip> runs;
    runs.push_back(RunIntoSink(graph, clip));
    // The second settings meet an encoder that is still connected and has already been through one
    // run. When they are refused, the first run's result is dropped as well.
    if (FAILED(second(graph.encoder.Get())))
        return {};
    runs.push_back(RunIntoSink(graph, clip));
    return runs;
}

std::vector<GrabbedPicture> EncodeAndDecode(REFCLSID encoder, const EncoderSetUp& setUp, REFCLSID decoder,
                                            const RawClip& clip)
{
    PushedEncoder graph;
    HRESULT hr = graph.Build(encoder, setUp, clip);
    if (SUCCEEDED(hr))
        hr = graph.graph.ConnectDecoder(decoder, PinOf(graph.encoder.Get(), PINDIR_OUTPUT).Get());
    // A refused connection and a run that ends otherwise than with EC_COMPLETE both give an empty
    // list.
    if (FAILED(hr) || graph.Run(clip) != EC_COMPLETE)
        return {};
    return graph.graph.pictures.Pictures();
}

CMediaType EncoderOutputType(REFCLSID encoder, const EncoderSetUp& setUp, const RawClip& clip)
{
    PushedEncoder graph;
    // No sample has to run: the sink's connection already settles the type.
    if (FAILED(graph.Build(encoder, setUp, clip)) || FAILED(graph.ConnectSink()))
        return CMediaType();
    return ConnectionTypeOf(graph.encoder.Get());
}
