/*
 * Joins a WAV source, an encoder filter and the audio writer in one graph, runs it, and measures
 * the tone decoded from a finished file. The encoder's input is connected before its output.
 * Replacing the source takes out only the filters ahead of the encoder, so its link to the writer
 * stays as it was.
 */
#include "EncoderGraph.h"

#include "support/DShowTestGraph.h"

using testsupport::PinOf;

EncoderGraph::EncoderGraph(REFCLSID clsid, LPCWSTR name, REFGUID fileType)
{
    EXPECT_EQ(S_OK, writer.graph.AddFilterByClsid(clsid, encoder.Put(), name));
    EXPECT_EQ(S_OK, writer.control->SetOutputFormat(fileType));
}

HRESULT EncoderGraph::Connect(LPCSTR source, LPCSTR output)
{
    // Empty when the constructor could not add the filter, which a constructor can report but not
    // return.
    if (!encoder)
        return E_POINTER;
    HRESULT hr = writer.SetFile(output);
    if (SUCCEEDED(hr))
        hr = ConnectSource(source);
    if (SUCCEEDED(hr))
        hr = writer.ConnectToWriter(PinOf(encoder.Get(), PINDIR_OUTPUT).Get());
    return hr;
}

HRESULT EncoderGraph::ReplaceSource(LPCSTR source)
{
    IGraphBuilder* builder = writer.graph.GraphBuilder();
    // The lookup goes by name, so the source's filters must carry exactly these names; removing
    // them also frees the encoder's input pin.
    for (LPCWSTR name : {L"File Source", L"Parser"}) {
        ComPtr<IBaseFilter> filter;
        HRESULT hr = builder->FindFilterByName(name, filter.Put());
        if (SUCCEEDED(hr))
            hr = builder->RemoveFilter(filter.Get());
        if (FAILED(hr))
            return hr;
    }
    return ConnectSource(source);
}

HRESULT EncoderGraph::ConnectSource(LPCSTR source)
{
    ComPtr<IPin> parsed;
    const HRESULT hr = writer.AddWaveSource(source, parsed);
    return FAILED(hr) ? hr
                      : writer.graph.GraphBuilder()->ConnectDirect(parsed.Get(),
                                                                   PinOf(encoder.Get(), PINDIR_INPUT).Get(), nullptr);
}

long EncoderGraph::RunOnce()
{
    return testsupport::RunToCompletion(writer.graph.GraphBuilder(), 30000);
}

double DecodedFrequency(LPCSTR path, LPCSTR wavePath, WORD channels, DWORD sampleRate, size_t& frames,
                        audiocheck::Decoder decoder)
{
    const std::string pcm = audiocheck::DecodedPcm16(path, wavePath, decoder);
    PcmFormat format;
    format.channels = channels;
    format.sampleRate = sampleRate;
    format.bitsPerSample = 16;
    // Two channels make 4 bytes a frame, so 176400 bytes give 44100 frames.
    frames = pcm.size() / format.BlockAlign();
    return audiocheck::SineFrequency(pcm, format);
}
